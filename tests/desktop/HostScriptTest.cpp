// The desktop host inside a real headless run: the program installs it, scripts find its ad
// overlay's close button with tap-node, and an ad left alone closes itself as watched.
#include "desktop/DesktopRunner.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/DataDecode.h"
#include "tests/game/sdk/SdkSession.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using melodrift::SdkTools;

struct Outcome {
    int status = -1;
    std::vector<std::string> rewards;
    std::string analytics;
    std::string log;
};

// Runs `script` headless; once the ads have loaded (at 10 s) a rewarded video is shown.
Outcome runWithRewardedVideo(const std::string& script)
{
    tests::TempDir dir;
    const std::string path = dir.path() + "/script.txt";
    engine::FileUtils::getInstance().writeStringToFile(script, path);
    desktop::CommandLine options;
    options.headless = true;
    options.noRender = true;
    options.scriptFile = path;
    options.dataDir = dir.path() + "/data";
    options.now = 1000.0;
    Outcome outcome;
    {
        desktop::DesktopRunner runner(options);
        if (const auto failed = runner.setUp()) {
            outcome.status = *failed;
            return outcome;
        }
        EXPECT_TRUE(runner.launch());
        // What the game does before any ad: its pictures are encoded, and its screens load the
        // common atlas (the touch blocker is in it).
        melodrift::installDataDecodeHook();
        // As any screen's layout would: the touch blocker shown during an ad is a common frame.
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas/common.plist");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas/common.plist");
        auto& sdk = SdkTools::getInstance();
        sdk.setIsAdInited(false);
        sdk.setIsAdStartLoaded(false);
        sdk.setIsSupportAdDevice(true);
        sdk.logFBNullParamEvent("app_start");
        static const int timerOwner = 0;
        engine::Director::getInstance().getScheduler().scheduleOnce(
            [&outcome](float) {
                ASSERT_TRUE(SdkTools::getInstance().isRewardAdLoaded());
                SdkTools::getInstance().showRewardAd([&outcome] { outcome.rewards.push_back("viewed"); },
                                                     [&outcome] { outcome.rewards.push_back("cancelled"); });
            },
            &timerOwner, 10.f, "show");
        outcome.status = runner.run();
        // Later runs in this process must start their ads loading again.
        tests::resetSdkSession();
        engine::FileUtils::getInstance().clearDecodeHook();
    }
    outcome.analytics = engine::FileUtils::getInstance().getStringFromFile(options.dataDir + "/analytics.jsonl");
    outcome.log = engine::FileUtils::getInstance().getStringFromFile(options.dataDir + "/melodrift.log");
    return outcome;
}

TEST(HostScript, ScriptClosesTheAdEarlyOrTheAdClosesItselfAsWatched)
{
    struct Case {
        const char* script;
        std::vector<std::string> rewards;
    };
    const Case cases[] = {
        {"wait 10\nwait-node ImgBtn_AdClose 1\nwait 1\ntap-node ImgBtn_AdClose\nwait 0.5\nquit\n", {"cancelled"}},
        {"wait 10\nwait-node ImgBtn_AdClose 1\nwait 6\nquit\n", {"viewed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome outcome = runWithRewardedVideo(c.script);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.rewards, c.rewards);
        EXPECT_EQ(outcome.analytics, "{\"time\":1000,\"event\":\"app_start\",\"params\":{}}\n");
        EXPECT_NE(outcome.log.find("ads: showing reward ad"), std::string::npos) << outcome.log;
        EXPECT_EQ(outcome.log.find("warning"), std::string::npos) << outcome.log;
    }
}

} // namespace
