// The result screen's timing line: how early or late the run's taps were on average, and a
// button that moves the visual offset by it, so the next run's tiles reach the line when the
// player's taps do.
#pragma once

#include "engine/scene/Node.h"
#include "game/core/TimingStats.h"

namespace melodrift {

class TimingResultPanel : public engine::Node {
public:
    static constexpr const char* LayoutFile = "TimingResult.csb";
    // Fewer taps than this say nothing worth showing.
    static constexpr int LeastTaps = 10;
    // A mean this small (in milliseconds) is on time: no offer.
    static constexpr int OnTimeMs = 3;

    // Null when the run had too few taps, or without the layout.
    static TimingResultPanel* create(const TimingStats& run);

    void onApplyBtnClick(engine::Ref* sender);
    int getMeanMs() const { return m_meanMs; }

private:
    TimingResultPanel() = default;
    bool build(const TimingStats& run);
    void centreText();

    engine::Node* m_root = nullptr;
    int m_meanMs = 0;
};

} // namespace melodrift
