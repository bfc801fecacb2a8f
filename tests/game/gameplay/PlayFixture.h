// A play scene on a 720 x 1280 stage with the build's pictures and layouts, one song of our own
// (a small chart and a sine mp3), the virtual audio sink moving with the frames, and a player
// record in a fresh writable folder.
#pragma once

#include "game/gameplay/GameScene.h"
#include "tests/game/ScreenSandbox.h"
#include "tests/support/StageFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tests {

class PlayFixture : public testsupport::StageFixture {
protected:
    // Tempo 60: 640 design pixels a second, two rows a second.
    static constexpr float Speed = 640.f;
    static constexpr float Row = 320.f;

    void SetUp() override;
    void TearDown() override;

    // Chart rows "time_ms,sub,hold_ms,l1,l2,l3,l4" and music of that many seconds for song 1.
    void makeSong(const std::vector<std::string>& rows, double musicSeconds, int songId = 10001);
    // The user record the run reads: colour and head 1, the tutorial done.
    static void setUser(int coins, bool soundOn = true) { ScreenSandbox::setUser(coins, soundOn); }
    // Runs the play scene for song 1 and lets it enter.
    melodrift::GameScene* startScene();
    // Taps the centre of the first shown node of that name.
    void tapNode(const std::string& name);
    // stamp: when the tap happened on the monotonic clock; 0 when it is queued.
    void tap(engine::Vec2 at, double stamp = 0.0);
    // Frames until pred holds (true) or maxFrames ran (false).
    bool runUntil(const std::function<bool()>& pred, int maxFrames, float dt = Frame);
    // Where a row's bottom stands when its time has come.
    static float dueY();
    // The field's time read from a tile's height, and the music's time.
    static double fieldTime(const melodrift::TileNode& tile);
    double musicTime() const;

    std::unique_ptr<ScreenSandbox> m_sandbox;
    engine::RefPtr<melodrift::GameScene> m_scene;
    int m_nextTouch = 1;
};

} // namespace tests
