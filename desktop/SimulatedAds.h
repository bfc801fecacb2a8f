// Ads that behave like a real ad SDK without a network: ready about a second after start,
// each request loaded a few seconds later (or failing), full-screen ads shown as an overlay
// with a countdown and a close button, and a banner strip at the bottom.
#pragma once

#include "engine/base/RefPtr.h"

#include <string>

namespace desktop {

class AdOverlay;
class BannerStrip;

enum class AdKind { Reward, Full, Open, Banner };

class SimulatedAds {
public:
    // How long each full-screen ad runs before it counts as watched.
    static constexpr float kRewardLength = 5.f;
    static constexpr float kFullLength = 3.f;
    static constexpr float kOpenLength = 3.f;
    static constexpr float kReadyDelay = 1.f;
    static constexpr float kLoadDelay = 3.f;
    // The banner picture's height.
    static constexpr float kBannerHeight = 112.f;
    static constexpr int kNoFillError = 3;

    // `failing`: every request fails after the load delay. `headless`: a shown ad closes
    // itself as watched at the end of its length.
    SimulatedAds(bool failing, bool headless);
    ~SimulatedAds();
    SimulatedAds(const SimulatedAds&) = delete;
    SimulatedAds& operator=(const SimulatedAds&) = delete;

    // The SDK initialises itself and preloads an app-open ad.
    void start();
    void load(AdKind kind);
    bool isLoaded(AdKind kind) const;
    // Full-screen kinds only; a show without a loaded ad reports its end at once.
    void show(AdKind kind);
    bool isShowing() const { return m_overlay.get() != nullptr; }
    // Ends the shown ad as the close button does: early is cancelled, after the countdown watched.
    void closeShownAd();

    void showBanner(bool visible);
    bool isBannerVisible() const;
    // Zero until a banner has loaded.
    float getBannerHeight() const;

private:
    struct Slot {
        bool loaded = false;
        bool loading = false;
    };
    Slot& slot(AdKind kind) { return m_slots[static_cast<int>(kind)]; }
    const Slot& slot(AdKind kind) const { return m_slots[static_cast<int>(kind)]; }
    void finishLoad(AdKind kind);
    void reportEnd(AdKind kind, bool watched);
    void updateBanner();

    bool m_failing;
    bool m_headless;
    Slot m_slots[4];
    bool m_bannerWanted = false;
    unsigned m_shown = 0;
    engine::RefPtr<AdOverlay> m_overlay;
    engine::RefPtr<BannerStrip> m_banner;
};

} // namespace desktop
