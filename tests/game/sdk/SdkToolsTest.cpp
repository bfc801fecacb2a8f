// The SDK facade over a Java half that records: the ad load order, the full-screen ad
// protocol, the app-open ad on return, the consent dialog and the banner height.
#include "game/sdk/SdkTools.h"

#include "engine/base/Log.h"
#include "engine/input/NotificationCenter.h"
#include "engine/platform/Preferences.h"
#include "game/core/GDataManager.h"
#include "game/sdk/AdSdk.h"
#include "game/sdk/SdkNativeCallbacks.h"
#include "game/ui/UIHelper.h"
#include "tests/game/sdk/RecordingBridge.h"
#include "tests/game/sdk/SdkTestSupport.h"

#include <cmath>

namespace {

using melodrift::AppResumeTypeEnum;
using melodrift::SdkTools;

class SdkToolsTest : public tests::SdkTest {
protected:
    void SetUp() override
    {
        tests::SdkTest::SetUp();
        auto bridge = std::make_unique<tests::RecordingBridge>();
        m_bridge = bridge.get();
        melodrift::JavaBridge::setInstance(std::move(bridge));
        m_start = engine::Clock::getInstance().now();
    }

    static SdkTools& sdk() { return SdkTools::getInstance(); }

    // Buttons off and the blocker over the running scene, as the UI helper does it.
    static bool touchesBlocked()
    {
        const bool buttonsOff = !melodrift::GDataManager::getInstance().getBtnClickEnable();
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        EXPECT_EQ(buttonsOff, scene && scene->getChildByTag(melodrift::UIHelper::TouchBlockerTag) != nullptr);
        return buttonsOff;
    }

    // Seconds after the test's start at which `method` was called.
    std::vector<long> callTimes(const std::string& method) const
    {
        std::vector<long> times;
        for (const auto& call : m_bridge->calls)
            if (call.method == method) times.push_back(std::lround(call.time - m_start));
        return times;
    }

    tests::RecordingBridge* m_bridge = nullptr;
    double m_start = 0.0;
};

TEST_F(SdkToolsTest, LoadOrderRequestsInterstitialRewardedAndBannerFiveSecondsApartThenStops)
{
    sdk().setIsSupportAdDevice(true);
    std::vector<std::string> logged;
    engine::Log::setObserver([&](engine::LogLevel, const std::string& line) { logged.push_back(line); });
    melodrift::onAdInitializedNative();
    advance(20.f);
    engine::Log::setObserver(nullptr);

    EXPECT_EQ(callTimes("loadFullAd"), std::vector<long>{0});
    EXPECT_EQ(callTimes("loadRewardAd"), std::vector<long>{5});
    EXPECT_EQ(callTimes("loadBannerAd"), std::vector<long>{10});
    // The banner is requested hidden.
    ASSERT_EQ(callTimes("showBannerAd"), std::vector<long>{10});
    EXPECT_EQ(std::get<bool>(m_bridge->calls.back().args[0]), false);
    EXPECT_EQ(logged, (std::vector<std::string>{"Vantor loadAllAdsInOrder: 1", "Vantor loadAllAdsInOrder: 2",
                                                "Vantor loadAllAdsInOrder: 3"}));
    EXPECT_FALSE(engine::Director::getInstance().getScheduler().isScheduled("loadAllAdsInOrder", &sdk()));
    EXPECT_EQ(sdk().getLoadStep(), 4);
}

TEST_F(SdkToolsTest, RemoteConfigBeforeTheAdSdkIsReadyWaitsAndASecondArrivalDoesNotRestart)
{
    sdk().setIsSupportAdDevice(true);
    melodrift::onRemoteConfigLoadedNative(true);
    EXPECT_TRUE(sdk().getIsRemoteUpdated());
    EXPECT_TRUE(callTimes("loadFullAd").empty());
    melodrift::onAdInitializedNative();
    advance(6.f);
    melodrift::onRemoteConfigLoadedNative(false);
    advance(1.f);
    EXPECT_EQ(callTimes("loadFullAd"), std::vector<long>{0});
    EXPECT_EQ(callTimes("loadRewardAd"), std::vector<long>{5});
}

TEST_F(SdkToolsTest, WithoutAdSupportNothingLoadsShowsOrCallsBack)
{
    m_bridge->answers["isRewardAdLoaded"] = true;
    m_bridge->answers["getBannerAdHeightWithScale"] = 80.f;
    melodrift::onAdInitializedNative();
    int called = 0;
    sdk().showRewardAd([&] { ++called; }, [&] { ++called; });
    sdk().showFullAd([&](int) { ++called; });
    sdk().setBannerAdVisible(true, [&] { ++called; });
    advance(16.f);
    EXPECT_FALSE(sdk().isRewardAdLoaded());
    EXPECT_EQ(sdk().getBannerAdHeight(), 0.f);
    EXPECT_TRUE(m_bridge->calls.empty());
    EXPECT_EQ(called, 0);
    EXPECT_EQ(melodrift::UIHelper::getInstance().getDisabledTouchCount(), 0);
}

TEST_F(SdkToolsTest, TouchesStayBlockedFromTheShowUntilATenthOfASecondAfterTheEnd)
{
    sdk().setIsSupportAdDevice(true);
    engine::Director::getInstance().runWithScene(engine::Scene::create());
    advance(Frame);
    int viewed = 0;
    int cancelled = 0;
    sdk().showRewardAd([&] { ++viewed; }, [&] { ++cancelled; });
    EXPECT_TRUE(touchesBlocked());
    EXPECT_EQ(sdk().getAppResumeType(), AppResumeTypeEnum::RewardAd);
    advance(0.1f);
    EXPECT_EQ(m_bridge->names(), std::vector<std::string>{"showRewardAd"});

    melodrift::onRewardAdViewedNative();
    advance(5 * Frame);
    EXPECT_TRUE(touchesBlocked());
    EXPECT_EQ(viewed, 0);
    advance(2 * Frame);
    EXPECT_FALSE(touchesBlocked());
    EXPECT_EQ(sdk().getAppResumeType(), AppResumeTypeEnum::Normal);
    EXPECT_EQ(viewed, 1);
    EXPECT_EQ(cancelled, 0);

    // A later report of either kind finds nothing stored.
    melodrift::onRewardAdViewedNative();
    melodrift::onRewardAdCanceledNative();
    advance(0.2f);
    EXPECT_EQ(viewed, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(SdkToolsTest, ASecondShowReplacesTheStoredCallbacksOfTheFirst)
{
    sdk().setIsSupportAdDevice(true);
    std::vector<std::string> fired;
    sdk().showRewardAd([&] { fired.push_back("viewed 1"); }, [&] { fired.push_back("cancelled 1"); });
    advance(0.05f);
    sdk().showRewardAd([&] { fired.push_back("viewed 2"); }, [&] { fired.push_back("cancelled 2"); });
    advance(0.2f);
    // One show reaches Java: the second request replaced the first's pending timer.
    EXPECT_EQ(m_bridge->names(), std::vector<std::string>{"showRewardAd"});
    melodrift::onRewardAdCanceledNative();
    advance(0.2f);
    EXPECT_EQ(fired, std::vector<std::string>{"cancelled 2"});
}

TEST_F(SdkToolsTest, InterstitialCloseIsReportedAsZeroWhateverJavaSays)
{
    sdk().setIsSupportAdDevice(true);
    std::vector<int> closed;
    sdk().showFullAd([&](int code) { closed.push_back(code); });
    EXPECT_EQ(sdk().getAppResumeType(), AppResumeTypeEnum::FullAd);
    advance(0.2f);
    melodrift::onFullAdClosedNative(9);
    EXPECT_TRUE(closed.empty());
    advance(0.2f);
    EXPECT_EQ(closed, std::vector<int>{0});
    EXPECT_EQ(melodrift::UIHelper::getInstance().getDisabledTouchCount(), 0);
}

TEST_F(SdkToolsTest, ReturningShowsTheAppOpenAdOnlyAfterFiveSecondsAwayAndNotAfterAnAd)
{
    struct Case {
        double away;
        AppResumeTypeEnum leftFor;
        bool expectEvent;
    };
    const Case cases[] = {
        {4.0, AppResumeTypeEnum::Normal, false},     {5.0, AppResumeTypeEnum::Normal, true},
        {600.0, AppResumeTypeEnum::RewardAd, false}, {600.0, AppResumeTypeEnum::FullAd, false},
        {600.0, AppResumeTypeEnum::Gdpr, false},
    };
    sdk().setIsSupportAdDevice(true);
    m_bridge->answers["isOpenAdLoaded"] = true;
    auto& clock = engine::Clock::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        m_bridge->calls.clear();
        sdk().setAppResumeType(c.leftFor);
        sdk().onAppEnterBackground();
        EXPECT_TRUE(engine::Director::getInstance().isAnimationStopped());
        clock.advance(c.away);
        sdk().onAppEnterForeground();
        EXPECT_FALSE(engine::Director::getInstance().isAnimationStopped());
        advance(0.2f);
        const auto names = m_bridge->names({"isOpenAdLoaded"});
        if (c.expectEvent) {
            ASSERT_EQ(names, (std::vector<std::string>{"logEvent", "showOpenAd"}));
            const auto& params = std::get<melodrift::JavaBundle>(m_bridge->calls[0].args[1]);
            EXPECT_EQ(params, (melodrift::JavaBundle{melodrift::FirebaseEventParam("start_type", 0)}));
            melodrift::onOpenAdClosedNative();
            advance(0.2f);
        } else {
            EXPECT_TRUE(names.empty());
        }
    }
    // Leaving for the consent dialog counts only once.
    EXPECT_EQ(sdk().getAppResumeType(), AppResumeTypeEnum::Normal);
}

TEST_F(SdkToolsTest, BackgroundAndForegroundPostTheirNotificationsTheSecondOneLater)
{
    std::vector<std::string> posted;
    auto& centre = engine::NotificationCenter::getInstance();
    for (const char* name : {"msg_enter_background", "msg_enter_foreground"})
        centre.addObserver(this, name, [&](const engine::Notification& n) { posted.push_back(n.name); });
    sdk().onAppEnterBackground();
    EXPECT_TRUE(sdk().getIsInBackground());
    EXPECT_EQ(sdk().getBackgroundTime(), static_cast<int64_t>(engine::Clock::getInstance().now()));
    sdk().onAppEnterForeground();
    EXPECT_EQ(posted, std::vector<std::string>{"msg_enter_background"});
    advance(0.12f);
    EXPECT_EQ(posted, (std::vector<std::string>{"msg_enter_background", "msg_enter_foreground"}));
    EXPECT_FALSE(sdk().getIsInBackground());
    centre.removeAllObservers(this);
}

TEST_F(SdkToolsTest, ConsentDialogIsOfferedOncePerInstallationAndOnlyWhenAllowed)
{
    m_bridge->answers["isGDPRCountry"] = true;
    int done = 0;
    // Remote configuration says no: done at once, no dialog.
    sdk().showGdprDialog([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(m_bridge->names({"isGDPRCountry"}).empty());

    sdk().setIsShowGDPR(true);
    sdk().setIsInGameScene(true);
    sdk().showGdprDialog([&] { ++done; });
    EXPECT_EQ(done, 2);

    sdk().setIsInGameScene(false);
    sdk().showGdprDialog([&] { ++done; });
    EXPECT_EQ(m_bridge->names({"isGDPRCountry"}), std::vector<std::string>{"startGDPR"});
    EXPECT_EQ(sdk().getAppResumeType(), AppResumeTypeEnum::Gdpr);
    EXPECT_TRUE(engine::Preferences::getInstance().getBoolForKey("key_is_cmp_shown"));
    EXPECT_EQ(done, 2);
    melodrift::onGDPRShowedNative(true, 1);
    EXPECT_EQ(done, 3);

    sdk().showGdprDialog([&] { ++done; });
    EXPECT_EQ(done, 4);
    EXPECT_EQ(m_bridge->names({"isGDPRCountry"}).size(), 1u);
}

TEST_F(SdkToolsTest, BannerHeightNeverShrinks)
{
    sdk().setIsSupportAdDevice(true);
    m_bridge->answers["getBannerAdHeightWithScale"] = 96.f;
    EXPECT_EQ(sdk().getBannerAdHeight(), 96.f);
    m_bridge->answers["getBannerAdHeightWithScale"] = 0.f;
    EXPECT_EQ(sdk().getBannerAdHeight(), 96.f);
    m_bridge->answers["getBannerAdHeightWithScale"] = 120.f;
    EXPECT_EQ(sdk().getBannerAdHeight(), 120.f);
    sdk().setIsSupportAdDevice(false);
    EXPECT_EQ(sdk().getBannerAdHeight(), 0.f);
    EXPECT_EQ(sdk().getBannerHeight(), 0.f);
}

TEST(FirebaseEventParam, TypeFollowsTheValueAndACStringIsText)
{
    using melodrift::FirebaseEventParam;
    EXPECT_EQ(FirebaseEventParam("a", 1).type, FirebaseEventParam::TypeInt);
    EXPECT_EQ(FirebaseEventParam("a", int64_t{1798761600} - int64_t{1798761588}).intValue, 12);
    EXPECT_EQ(FirebaseEventParam("a", size_t{3}).type, FirebaseEventParam::TypeInt);
    EXPECT_EQ(FirebaseEventParam("a", "text").type, FirebaseEventParam::TypeString);
    EXPECT_EQ(FirebaseEventParam("a", std::string("text")).type, FirebaseEventParam::TypeString);
    EXPECT_EQ(FirebaseEventParam("a", true).type, FirebaseEventParam::TypeBool);
    EXPECT_EQ(FirebaseEventParam("a", 0.5).type, FirebaseEventParam::TypeDouble);
}

} // namespace
