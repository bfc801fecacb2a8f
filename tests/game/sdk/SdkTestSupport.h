// A clean stage and SDK facade for each test of the SDK layer: own writable folder and
// preferences, virtual clock, no bridge installed unless the test installs one, and frames
// that move the clock with them.
#pragma once

#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "game/sdk/JavaBridge.h"
#include "game/sdk/SdkTools.h"
#include "game/ui/UIHelper.h"
#include "tests/game/sdk/SdkSession.h"
#include "tests/support/GameSandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tests {

class SdkTest : public ::testing::Test {
protected:
    static constexpr float Frame = 1.f / 60.f;

    void SetUp() override
    {
        engine::Director::getInstance().reset();
        m_sandbox = std::make_unique<GameSandbox>(std::vector<std::string>{dataFixtures()});
        resetSdkSession();
        auto& ui = melodrift::UIHelper::getInstance();
        while (ui.getDisabledTouchCount() > 0) ui.setTouchEnable(true);
        ui.setTouchEnable(true);
    }

    void TearDown() override
    {
        engine::Director::getInstance().reset();
        melodrift::JavaBridge::setInstance(nullptr);
        m_sandbox.reset();
    }

    // Runs whole frames covering `seconds`, the virtual clock moving with each one.
    static void advance(float seconds)
    {
        const int count = static_cast<int>(std::lround(seconds / Frame));
        for (int i = 0; i < count; ++i) {
            engine::Clock::getInstance().advance(Frame);
            engine::Director::getInstance().mainLoop(Frame);
        }
    }

    const GameSandbox& sandbox() const { return *m_sandbox; }

private:
    std::unique_ptr<GameSandbox> m_sandbox;
};

} // namespace tests
