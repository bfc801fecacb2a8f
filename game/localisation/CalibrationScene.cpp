// The click track plays through the same clock as a song, without the player's audio offset:
// a tap's time on it is when the tapped click was heard by the device's own account, so the
// taps' median lateness is the offset the player needs. Nothing on the screen moves with the
// clicks, so the taps follow the ear alone.
#include "game/localisation/CalibrationScene.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/core/TimingOffsets.h"
#include "game/ui/UIHelper.h"

#include <cmath>

namespace melodrift {

using engine::Ref;

namespace {

// Runs a tap test against a click track and turns the median error of the taps into an audio
// offset. Starting a run plays the track, resets the clock and schedules an update that feeds the
// clock from the audio; touches and keys both end in one tap handler, which matches each time
// stamp to its nearest click. When the track is over the taps are judged, and only a run that
// passes shows the save button. The running flag gates the taps, and the found flag gates saving.
constexpr char kUpdateKey[] = "CalibrationScene.update";

UIHelper& ui() { return UIHelper::getInstance(); }
const JsonManager& strings() { return JsonManager::getInstance(); }
// Rounds to the nearest millisecond, on either side of zero: 0.0126 s gives 13, where a plain cast
// would give 12.
int toMs(double seconds) { return static_cast<int>(std::lround(seconds * 1000.0)); }

} // namespace

CalibrationScene* CalibrationScene::createScene() { return createAndInit(new CalibrationScene()); }

void CalibrationScene::initRes()
{
    m_root = ui().getUIRootNode(LayoutFile);
    if (!m_root) return;
    addChild(m_root);
    ui().initBtnImageView(m_root, "ImgBtn_Return", [this](Ref* sender) { onReturnBtnClick(sender); });
    ui().initBtnImageView(m_root, "ImgBtn_Start", [this](Ref* sender) { onStartBtnClick(sender); });
    ui().initBtnImageView(m_root, "ImgBtn_Save", [this](Ref* sender) { onSaveBtnClick(sender); });
    setLabel("Text_Title", strings().getMultyLanString("timing_title"));
    setLabel("Text_Tip", strings().getMultyLanString("timing_tip"));
    setLabel("Text_Start", strings().getMultyLanString("timing_start"));
    setLabel("Text_Save", strings().getMultyLanString("timing_use"));
    setLabel("Text_Count", "");
    setLabel("Text_Result", "");
    setLabel("Text_Value", "");
    if (engine::Node* save = ui().seekNodeByName(m_root, "ImgBtn_Save")) save->setVisible(false);
    showCurrent();

    // Taps anywhere; the buttons above take theirs first.
    m_touches = engine::EventListenerTouchOneByOne::create();
    m_touches->onTouchBegan = [this](engine::Touch* touch) {
        // Returning false leaves the touch unclaimed while no run is on.
        if (!m_running) return false;
        onTap(touch->getTimestamp());
        return true;
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(m_touches.get(), this);
    m_keys = engine::EventListenerKeyboard::create();
    m_keys->onKey = [this](const engine::KeyEvent& event) {
        // Back and Escape are left out so that leaving the screen is not taken as a tap. No
        // running test is needed here, since onTap makes its own.
        if (event.pressed && event.code != engine::KeyCode::Back && event.code != engine::KeyCode::Escape) onTap(event.timestamp);
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(m_keys.get(), this);
}

void CalibrationScene::onExitTransitionDidStart()
{
    // Leaving in the middle of a run drops it: the update and the track stop, but the taps are not
    // judged and nothing is offered.
    unschedule(kUpdateKey);
    AudioManager::getInstance().stopAudio(m_musicId);
    m_musicId = -1;
    m_running = false;
    BaseScene::onExitTransitionDidStart();
}

void CalibrationScene::setLabel(const char* name, const std::string& text) const
{
    if (engine::Text* label = ui().initText(m_root, name)) label->setString(text);
}

void CalibrationScene::showCurrent() const
{
    setLabel("Text_Current",
             strings().getMultyLanString("timing_current") + ": " + TimingOffsets::describeMs(TimingOffsets::getAudioMs()));
}

void CalibrationScene::onReturnBtnClick(Ref*) { Navigation::getInstance().popScene(); }

void CalibrationScene::onStartBtnClick(Ref*)
{
    AudioManager& audio = AudioManager::getInstance();
    // Stops whatever an earlier start left playing before its id is overwritten, as the id is the
    // only handle this scene keeps on the track.
    audio.stopAudio(m_musicId);
    m_musicId = audio.playAudio(TrackFile, false, -1);
    m_taps.clear();
    // An earlier result is forgotten as soon as a new run is asked for, even if the track then
    // fails to play, so it can no longer be saved.
    m_found = false;
    setLabel("Text_Value", "");
    if (engine::Node* save = ui().seekNodeByName(m_root, "ImgBtn_Save")) save->setVisible(false);
    if (m_musicId == -1) {
        // Sound off, or no track: nothing to tap along to.
        setLabel("Text_Result", strings().getMultyLanString("timing_sound_off"));
        return;
    }
    if (engine::Node* start = ui().seekNodeByName(m_root, "ImgBtn_Start")) start->setVisible(false);
    setLabel("Text_Result", "");
    setLabel("Text_Count", strings().getCountString("timing_count", 0));
    // Heard as the device says, without the offset being measured.
    m_clock.reset();
    // The delay is set after the reset and before the clock starts, so the whole run is timed with
    // it.
    m_clock.setHeardDelay(audio.audioOutputLatency());
    m_clock.start(engine::Clock::getInstance().monotonic());
    m_running = true;
    schedule([this](float dt) { update(dt); }, kUpdateKey);
}

// Ends the run when the audio gives no reading, or once the clock passes 1.0 + 0.5 × 68 = 35.0 s,
// half a second after the last click at 34.5 s.
void CalibrationScene::update(float)
{
    const auto reading = AudioManager::getInstance().audioPlaybackReading(m_musicId);
    m_clock.update(engine::Clock::getInstance().monotonic(), reading);
    // Over when the track has ended, or a moment after its last click.
    if (!reading || m_clock.getTime() > FirstClick + ClickGap * Clicks) finish();
}

void CalibrationScene::onTap(double eventTime)
{
    if (!m_running) return;
    // The tap is placed on the clock by its own time stamp, not by the moment it is handled, so
    // the wait for a frame does not count as lateness.
    const double heard = m_clock.timeAt(eventTime);
    // Picks the nearest click, counted from 0: a tap heard at 3.08 s gives 2.08 / 0.5 = 4.16, so
    // click 4, which sounds at 3.0 s, and an error of +0.08 s. An early tap gives a negative
    // error.
    const long click = std::lround((heard - FirstClick) / ClickGap);
    // Clicks 0 to 3 are the count-in, so 4 to 67 are scored, 64 in all.
    if (click < CountIn || click >= Clicks) return;
    const double error = heard - (FirstClick + ClickGap * static_cast<double>(click));
    // Clicks are 0.5 s apart, so the nearest is at most 0.25 s away; a tap between 0.2 and 0.25 s
    // off is dropped as belonging to neither neighbour.
    if (std::fabs(error) > MatchWindow) return;
    m_taps.add(error);
    setLabel("Text_Count", strings().getCountString("timing_count", m_taps.count()));
}

void CalibrationScene::finish()
{
    unschedule(kUpdateKey);
    m_running = false;
    AudioManager::getInstance().stopAudio(m_musicId);
    m_musicId = -1;
    if (engine::Node* start = ui().seekNodeByName(m_root, "ImgBtn_Start")) start->setVisible(true);
    setLabel("Text_Start", strings().getMultyLanString("timing_again"));
    // The count is checked before the spread and the median, so those are only used on a run with
    // at least 50 matched taps.
    if (m_taps.count() < LeastTaps) {
        setLabel("Text_Result", strings().getCountString("timing_short", m_taps.count()));
        return;
    }
    // Rounded as shown: a spread that reads 30 ms is still good.
    if (toMs(m_taps.spread()) > toMs(MostSpread)) {
        setLabel("Text_Result", strings().getCountString("timing_uneven", toMs(m_taps.spread())));
        return;
    }
    m_found = true;
    // Clamped before it is shown, so the value on the screen is the one that saving stores.
    m_foundMs = TimingOffsets::clampMs(toMs(m_taps.median()));
    setLabel("Text_Result", strings().getMultyLanString("timing_found"));
    setLabel("Text_Value", TimingOffsets::describeMs(m_foundMs));
    if (engine::Node* save = ui().seekNodeByName(m_root, "ImgBtn_Save")) save->setVisible(true);
}

void CalibrationScene::onSaveBtnClick(Ref*)
{
    if (!m_found) return;
    // Replaces the stored offset instead of adding to it: the run was timed without that offset,
    // so the median is the whole amount.
    TimingOffsets::setAudioMs(m_foundMs);
    showCurrent();
    setLabel("Text_Result", strings().getMultyLanString("timing_saved"));
    if (engine::Node* save = ui().seekNodeByName(m_root, "ImgBtn_Save")) save->setVisible(false);
}

} // namespace melodrift
