// Late taps mean the picture reaches the eye late: the field is drawn that much further ahead.
#include "game/gameplay/TimingResultPanel.h"

#include "engine/layout/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/core/JsonManager.h"
#include "game/core/TimingOffsets.h"
#include "game/ui/UIHelper.h"

#include <cmath>
#include <cstdlib>

namespace melodrift {

namespace {

// Turns the tap statistics of a run into one line of text and, when the mean is off, a button that
// adds that mean to the stored visual offset. Creation turns away short runs, building rounds the
// mean to whole milliseconds once, and the click handler later adds that same rounded value, so
// the number the player reads is the number that is added.
UIHelper& ui() { return UIHelper::getInstance(); }

void setLabel(engine::Node* root, const char* name, const std::string& text)
{
    if (engine::Text* label = ui().initText(root, name)) label->setString(text);
}

} // namespace

TimingResultPanel* TimingResultPanel::create(const TimingStats& run)
{
    if (run.count() < LeastTaps) return nullptr;
    auto* panel = new TimingResultPanel();
    if (panel->build(run)) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

bool TimingResultPanel::build(const TimingStats& run)
{
    if (!Node::init()) return false;
    m_root = engine::LayoutReader::createNode(LayoutFile);
    if (!m_root) return false;
    addChild(m_root);
    m_meanMs = static_cast<int>(std::lround(run.mean() * 1000.0));
    const JsonManager& strings = JsonManager::getInstance();
    engine::Node* apply = ui().initBtnImageView(m_root, "ImgBtn_Apply", [this](engine::Ref* sender) { onApplyBtnClick(sender); });
    setLabel(m_root, "Text_Apply", strings.getMultyLanString("timing_apply"));
    // Tested on the rounded mean, whichever its sign: 2.4 ms rounds to 2 and is on time, 2.6 ms
    // rounds to 3 and gets the offer.
    if (std::abs(m_meanMs) < OnTimeMs) {
        setLabel(m_root, "Text_Timing", strings.getMultyLanString("timing_on_time"));
        centreText();
        if (apply) apply->setVisible(false);
        return true;
    }
    // The wording carries the direction, so the count is passed as a positive number: a mean of
    // -12 is shown as 12 in the early text.
    setLabel(m_root, "Text_Timing",
             m_meanMs > 0 ? strings.getCountString("timing_late", m_meanMs) : strings.getCountString("timing_early", -m_meanMs));
    return true;
}

void TimingResultPanel::onApplyBtnClick(engine::Ref*)
{
    // Added to the stored offset rather than replacing it: 20 with a mean of -5 asks for 15.
    // Another click would add it again, so the button is hidden below.
    TimingOffsets::setVisualMs(TimingOffsets::getVisualMs() + m_meanMs);
    setLabel(m_root, "Text_Timing",
             JsonManager::getInstance().getMultyLanString("timing_applied") + ": " +
                 TimingOffsets::describeMs(TimingOffsets::getVisualMs()));
    if (engine::Node* apply = ui().seekNodeByName(m_root, "ImgBtn_Apply")) apply->setVisible(false);
    centreText();
}

void TimingResultPanel::centreText()
{
    // Alone on its line once there is no button beside it.
    if (engine::Node* text = ui().seekNodeByName(m_root, "Text_Timing")) text->setPositionX(0.f);
}

} // namespace melodrift
