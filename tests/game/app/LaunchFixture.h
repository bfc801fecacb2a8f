// The whole game launched in this process the way the program starts it: the desktop runner on
// a fresh writable folder with the virtual clock, the game's application object, a script to
// get somewhere, and then frames and taps driven by the test.
#pragma once

#include "desktop/DesktopRunner.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeSearch.h"
#include "game/app/AppDelegate.h"
#include "game/core/GDataManager.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/UIHelper.h"
#include "tests/game/sdk/SdkSession.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace tests {

class LaunchFixture : public ::testing::Test {
protected:
    static constexpr double Now = 1798761600.0; // 2027-01-01 00:00 UTC

    void SetUp() override
    {
        m_options.headless = true;
        m_options.noRender = true;
        m_options.now = Now;
        freshData("data");
    }

    // A new writable folder, past the tutorial, for the next launch.
    void freshData(const std::string& name)
    {
        m_options.dataDir = m_dir.path() + "/" + name;
        engine::FileUtils::getInstance().createDirectory(m_options.dataDir);
        preferences(R"({"novice_step": 2})");
        melodrift::GDataManager::getInstance().init();
    }

    void TearDown() override
    {
        m_runner.reset();
        m_app.reset();
        // The next launch in this process must start its ads loading again, with touches on
        // even if this one ended in the middle of an ad.
        resetSdkSession();
        auto& ui = melodrift::UIHelper::getInstance();
        while (ui.getDisabledTouchCount() > 0) ui.setTouchEnable(true);
        melodrift::GDataManager::getInstance().init();
    }

    // Replaces the preference file the run starts with.
    void preferences(const std::string& json) const
    {
        engine::FileUtils::getInstance().writeStringToFile(json, m_options.dataDir + "/preferences.json");
    }

    // Launches and runs the script to its end; seed runs first, with the writable folder (and so
    // the database) in place. The exit status; the stage stays up for the test.
    int launch(const std::string& script, const std::function<void()>& seed = {})
    {
        const std::string path = m_dir.path() + "/script.txt";
        engine::FileUtils::getInstance().writeStringToFile(script, path);
        m_options.scriptFile = path;
        m_runner = std::make_unique<desktop::DesktopRunner>(m_options);
        if (const auto failed = m_runner->setUp()) return *failed;
        if (seed) seed();
        m_app = std::make_unique<melodrift::AppDelegate>();
        if (!m_runner->launch()) return -1;
        return m_runner->run();
    }

    static void frames(int count)
    {
        for (int i = 0; i < count; ++i) engine::Director::getInstance().mainLoop(desktop::DesktopRunner::kHeadlessFrameTime);
    }

    // A finger on the node's centre and off again, as a player's tap.
    static void tap(const engine::Node* node)
    {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        engine::InputQueue::getInstance().push(engine::TouchEvent{engine::TouchPhase::Began, 7, at, 0.0});
        engine::InputQueue::getInstance().push(engine::TouchEvent{engine::TouchPhase::Ended, 7, at, 0.0});
        frames(2);
    }

    template <typename T> static T* running() { return dynamic_cast<T*>(engine::Director::getInstance().getRunningScene()); }

    // The first node of that name, breadth-first, in the running scene or under root (none
    // when root is null: a missing parent must not find a namesake elsewhere).
    static engine::Node* find(const std::string& name) { return find(name, engine::Director::getInstance().getRunningScene()); }
    static engine::Node* find(const std::string& name, engine::Node* root)
    {
        return root ? engine::seekNodeByName(root, name) : nullptr;
    }

    // The node exists and it and all its ancestors are visible.
    static bool shown(const engine::Node* node)
    {
        if (!node) return false;
        for (; node; node = node->getParent())
            if (!node->isVisible()) return false;
        return true;
    }

    // What a label shows, or "<no NAME>" when there is no such node.
    static std::string textOf(const std::string& name) { return describe(find(name), name); }
    static std::string textOf(const std::string& name, engine::Node* root) { return describe(find(name, root), name); }

    // Runs frames until done() holds; false after maxSeconds of clock time.
    static bool runUntil(const std::function<bool()>& done, float maxSeconds)
    {
        const int limit = static_cast<int>(maxSeconds / desktop::DesktopRunner::kHeadlessFrameTime);
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    std::string dataFile(const std::string& name) const
    {
        return engine::FileUtils::getInstance().getStringFromFile(m_options.dataDir + "/" + name);
    }

    static std::string describe(const engine::Node* node, const std::string& name)
    {
        return node ? node->getAutomationText() : "<no " + name + ">";
    }

    TempDir m_dir;
    desktop::CommandLine m_options;
    std::unique_ptr<desktop::DesktopRunner> m_runner;
    std::unique_ptr<melodrift::AppDelegate> m_app;
};

} // namespace tests
