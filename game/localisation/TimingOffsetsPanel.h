// The timing rows of the settings screen: the audio offset and the visual offset, each moved a
// step per press of its buttons and saved at once, and the row that opens the calibration.
#pragma once

#include "engine/scene/Node.h"

namespace melodrift {

class TimingOffsetsPanel : public engine::Node {
public:
    static constexpr const char* LayoutFile = "TimingOffsets.csb";

    // Null without its layout.
    static TimingOffsetsPanel* create();

    // Shows the stored values, as again when coming back from the calibration.
    void showValues();

    void onAudioMinusBtnClick(engine::Ref* sender);
    void onAudioPlusBtnClick(engine::Ref* sender);
    void onVisualMinusBtnClick(engine::Ref* sender);
    void onVisualPlusBtnClick(engine::Ref* sender);
    void onCalibrateBtnClick(engine::Ref* sender);

private:
    TimingOffsetsPanel() = default;
    bool init() override;

    engine::Node* m_root = nullptr;
};

} // namespace melodrift
