// The timing calibration, reached from the settings: the player taps along to a click track
// (a touch anywhere or any key), and the median of how late the taps came, against the clicks
// as the device says they are heard, is offered as the audio offset. A run with too few taps or
// too wide a spread is refused.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "game/core/GameClock.h"
#include "game/core/TimingStats.h"
#include "game/ui/BaseScene.h"

namespace melodrift {

class CalibrationScene : public BaseScene {
public:
    static constexpr const char* LayoutFile = "CalibrationScene.csb";
    // The click track (made by songgen): a click every half second from the first second on,
    // the first four to catch the beat.
    static constexpr const char* TrackFile = "calibration_clicks.mp3";
    static constexpr double FirstClick = 1.0;
    static constexpr double ClickGap = 0.5;
    static constexpr int Clicks = 68;
    static constexpr int CountIn = 4;
    // A tap further than this from every click belongs to none.
    static constexpr double MatchWindow = 0.2;
    static constexpr int LeastTaps = 50;
    static constexpr double MostSpread = 0.030;

    static CalibrationScene* createScene();

    void initRes() override;
    void onExitTransitionDidStart() override;

    void onReturnBtnClick(engine::Ref* sender);
    void onStartBtnClick(engine::Ref* sender);
    void onSaveBtnClick(engine::Ref* sender);
    // A tap at its time stamp, from a touch or a key.
    void onTap(double eventTime);

    bool isRunning() const { return m_running; }
    // The click track's clock: the clicks are heard at FirstClick + k × ClickGap on it.
    const GameClock& getClock() const { return m_clock; }
    const TimingStats& getTaps() const { return m_taps; }
    // The offset a good run found, in milliseconds; nothing before one.
    int getFoundMs() const { return m_foundMs; }
    bool hasFound() const { return m_found; }
    engine::Node* getRoot() const { return m_root; }

private:
    CalibrationScene() = default;
    void update(float dt) override;
    void finish();
    void setLabel(const char* name, const std::string& text) const;
    void showCurrent() const;

    engine::Node* m_root = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_touches;
    engine::RefPtr<engine::EventListenerKeyboard> m_keys;
    GameClock m_clock;
    TimingStats m_taps;
    int m_musicId = -1;
    bool m_running = false;
    bool m_found = false;
    int m_foundMs = 0;
};

} // namespace melodrift
