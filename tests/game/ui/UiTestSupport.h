// A clean stage for the game's UI tests: the game's content folder on the search paths with its
// decoding, the session values at their start, an English player with sound off, no touch
// blocks left over, and touches by design point.
#pragma once

#include "engine/input/InputQueue.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "game/core/GDataManager.h"
#include "game/storage/DataDecode.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/UIHelper.h"
#include "tests/support/GameSandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace tests {

// Test fixture that brings the engine and game singletons to a known state before each test and
// puts the session values back after it. Those singletons outlive a test, so SetUp and TearDown
// both go through resetSession. Time moves only when a test asks: touches are queued and then a
// frame is run, and stage also runs one frame after handing over its scene.
class GameUiTest : public ::testing::Test {
protected:
    // Seconds per frame. advance divides by this and rounds to the nearest whole frame, so 0.5 s
    // runs 30 frames and 0.005 s runs none.
    static constexpr float Frame = 1.f / 60.f;

    void SetUp() override
    {
        engine::Director::getInstance().reset();
        const std::string content = std::string(MELODRIFT_BUILD_DIR) + "/content";
        m_sandbox = std::make_unique<GameSandbox>(
            std::vector<std::string>{content, content + "/Layouts", content + "/atlas", content + "/Images"});
        melodrift::installDataDecodeHook();
        engine::Director::getInstance().setFrameSize({720.f, 1280.f});
        resetSession();
        setLanguage(0);
    }

    void TearDown() override
    {
        // The director is reset first, while the decode hook and the sandbox are still in place;
        // the sandbox goes last.
        engine::Director::getInstance().reset();
        resetSession();
        engine::FileUtils::getInstance().clearDecodeHook();
        m_sandbox.reset();
    }

    static void resetSession()
    {
        // Disabling is counted, so one enable may not be enough; the loop repeats until the count
        // is down to zero.
        auto& ui = melodrift::UIHelper::getInstance();
        while (ui.getDisabledTouchCount() > 0) ui.setTouchEnable(true);
        auto& data = melodrift::GDataManager::getInstance();
        data.setOffset(0.f);
        data.setTopNotchHeight(0);
        data.setTopOffset(0.f);
        data.setBtnClickEnable(true);
        data.setIsScrollviewScroll(false);
        data.setAdLimitCount(5);
        data.setStringFile("Strings_en.json");
    }

    static void setLanguage(int languageId)
    {
        auto& store = melodrift::LocalDataManager::getInstance();
        // The whole record is read and written back, so fields other than these two keep their
        // values.
        melodrift::UserData user = store.getCurUserData();
        user.LanguageId = languageId;
        user.EffectEnable = 0;
        store.setCurUserData(user);
    }

    static void frames(int count)
    {
        for (int i = 0; i < count; ++i) engine::Director::getInstance().mainLoop(Frame);
    }
    // Whole frames covering the time.
    static void advance(float seconds) { frames(static_cast<int>(std::lround(seconds / Frame))); }

    static void touch(engine::TouchPhase phase, float x, float y)
    {
        engine::InputQueue::getInstance().push(engine::TouchEvent{phase, 1, {x, y}, 0.0});
        frames(1);
    }
    static void press(float x, float y) { touch(engine::TouchPhase::Began, x, y); }
    static void release(float x, float y) { touch(engine::TouchPhase::Ended, x, y); }
    // Takes two frames, since press and release each run their own.
    static void tap(float x, float y)
    {
        press(x, y);
        release(x, y);
    }

    // A running scene of the given kind, entered.
    template <typename SceneType> static SceneType* stage(SceneType* scene)
    {
        engine::Director::getInstance().runWithScene(scene);
        frames(1);
        return scene;
    }

private:
    std::unique_ptr<GameSandbox> m_sandbox;
};

} // namespace tests
