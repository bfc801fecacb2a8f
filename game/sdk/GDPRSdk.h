// Native face of the Java consent SDK: whether the user is in a consent region, and the
// consent dialog with its one stored result callback.
#pragma once

#include <functional>

namespace melodrift {

class GDPRSdk {
public:
    using DoneCallback = std::function<void(bool shown, int level)>;

    static GDPRSdk& getInstance();
    GDPRSdk(const GDPRSdk&) = delete;
    GDPRSdk& operator=(const GDPRSdk&) = delete;

    bool isGDPRCountry();
    // Outside a consent region `done(true, 3)` runs before this returns.
    void startGDPR(DoneCallback done);
    // The Java half's report: fires the stored callback once.
    void onGDPRShowed(bool shown, int level);

private:
    GDPRSdk() = default;
    DoneCallback m_done;
};

} // namespace melodrift
