// A clean Director for each test: nothing running before, everything torn down after, and a
// helper that runs frames at a fixed 60 fps.
#pragma once

#include "engine/scene/Director.h"

#include <gtest/gtest.h>

namespace testsupport {

class StageFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.f / 60.f;

    void SetUp() override { engine::Director::getInstance().reset(); }
    void TearDown() override { engine::Director::getInstance().reset(); }

    static void frames(int count, float dt = Frame)
    {
        for (int i = 0; i < count; ++i) engine::Director::getInstance().mainLoop(dt);
    }

    // Runs a fresh scene and enters it; returns it.
    static engine::Scene* stage()
    {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        frames(1);
        return scene;
    }
};

} // namespace testsupport
