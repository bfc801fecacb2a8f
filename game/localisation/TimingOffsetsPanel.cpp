// Labels in every language: the rows have no captions drawn as pictures.
#include "game/localisation/TimingOffsetsPanel.h"

#include "engine/layout/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/core/TimingOffsets.h"
#include "game/ui/UIHelper.h"

namespace melodrift {

using engine::Ref;

namespace {

UIHelper& ui() { return UIHelper::getInstance(); }

// A name the layout does not have is skipped, so one missing label leaves the other rows working.
void setLabel(engine::Node* root, const char* name, const std::string& text)
{
    if (engine::Text* label = ui().initText(root, name)) label->setString(text);
}

} // namespace

TimingOffsetsPanel* TimingOffsetsPanel::create() { return createAndInit(new TimingOffsetsPanel()); }

bool TimingOffsetsPanel::init()
{
    if (!Node::init()) return false;
    // A part of the settings layout, placed by it: no screen fit of its own.
    m_root = engine::LayoutReader::createNode(LayoutFile);
    // Stops before any binding, since the buttons, the labels and showValues all work on m_root.
    if (!m_root) return false;
    addChild(m_root);
    // The handlers capture the panel without holding it; the nodes they belong to hang under the
    // panel.
    ui().initBtnImageView(m_root, "ImgBtn_AudioMinus", [this](Ref* sender) { onAudioMinusBtnClick(sender); });
    ui().initBtnImageView(m_root, "ImgBtn_AudioPlus", [this](Ref* sender) { onAudioPlusBtnClick(sender); });
    ui().initBtnImageView(m_root, "ImgBtn_VisualMinus", [this](Ref* sender) { onVisualMinusBtnClick(sender); });
    ui().initBtnImageView(m_root, "ImgBtn_VisualPlus", [this](Ref* sender) { onVisualPlusBtnClick(sender); });
    ui().initBtnImageView(m_root, "ImgBtn_Calibrate", [this](Ref* sender) { onCalibrateBtnClick(sender); });
    const JsonManager& strings = JsonManager::getInstance();
    setLabel(m_root, "Text_AudioTitle", strings.getMultyLanString("timing_audio"));
    setLabel(m_root, "Text_VisualTitle", strings.getMultyLanString("timing_visual"));
    setLabel(m_root, "Text_CalibrateTitle", strings.getMultyLanString("timing_calibrate"));
    showValues();
    return true;
}

// The panel keeps no copy of either offset: both are read from TimingOffsets on each call, so a
// value changed in another scene appears as soon as this runs again.
void TimingOffsetsPanel::showValues()
{
    setLabel(m_root, "Text_AudioValue", TimingOffsets::describeMs(TimingOffsets::getAudioMs()));
    setLabel(m_root, "Text_VisualValue", TimingOffsets::describeMs(TimingOffsets::getVisualMs()));
}

void TimingOffsetsPanel::onAudioMinusBtnClick(Ref*)
{
    // The new value starts from the stored one, and showValues then reads it back, so the label
    // shows what was kept rather than what was asked for. If Step were 5, a stored 20 would be
    // sent on as 15.
    TimingOffsets::setAudioMs(TimingOffsets::getAudioMs() - TimingOffsets::Step);
    showValues();
}

void TimingOffsetsPanel::onAudioPlusBtnClick(Ref*)
{
    TimingOffsets::setAudioMs(TimingOffsets::getAudioMs() + TimingOffsets::Step);
    showValues();
}

void TimingOffsetsPanel::onVisualMinusBtnClick(Ref*)
{
    TimingOffsets::setVisualMs(TimingOffsets::getVisualMs() - TimingOffsets::Step);
    showValues();
}

void TimingOffsetsPanel::onVisualPlusBtnClick(Ref*)
{
    TimingOffsets::setVisualMs(TimingOffsets::getVisualMs() + TimingOffsets::Step);
    showValues();
}

// Pushed, not replaced, so the settings screen stays underneath; the rows need showValues again on
// return.
void TimingOffsetsPanel::onCalibrateBtnClick(Ref*) { Navigation::getInstance().pushScene(Destination::Calibration); }

} // namespace melodrift
