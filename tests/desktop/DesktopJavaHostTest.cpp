// The desktop host as the game meets it through the SDK facade: analytics lines on disk,
// remote configuration from a file, simulated ads on the virtual clock with their overlays,
// the consent dialog and the platform functions.
#include "desktop/DesktopJavaHost.h"

#include "desktop/AdOverlay.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/GDataManager.h"
#include "game/sdk/AdSdk.h"
#include "game/sdk/FirebaseSdk.h"
#include "game/sdk/PlatformFunc.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/DataDecode.h"
#include "tests/game/sdk/SdkTestSupport.h"

#include <rapidjson/document.h>

#include <fstream>
#include <sstream>

namespace {

using desktop::DesktopJavaHost;
using desktop::JavaHostSettings;
using melodrift::SdkTools;

// Puts a DesktopJavaHost behind the JavaBridge, after which the tests talk to it through the
// game's SDK classes and look at the overlay node for what the player would see. Time passes by
// calls of advance(). Tests that need ads or the consent dialog call start() on the host after
// install().
class DesktopHost : public tests::SdkTest {
protected:
    DesktopJavaHost& install(const std::string& ads = "simulated", bool headless = true, bool consentRegion = false)
    {
        JavaHostSettings settings;
        settings.ads = ads;
        settings.headless = headless;
        settings.notch = 64;
        settings.consentRegion = consentRegion;
        settings.writablePath = sandbox().writable();
        auto host = std::make_unique<DesktopJavaHost>(settings);
        // Taken before the move, since the bridge owns the host from the next line on. The
        // reference holds until another host is installed.
        DesktopJavaHost& installed = *host;
        melodrift::JavaBridge::setInstance(std::move(host));
        // Asked again for each host, because the answer depends on the ads setting: false for
        // "none", true for "failing".
        SdkTools::getInstance().setIsSupportAdDevice(melodrift::PlatformFunc::isSupportAdDevice());
        return installed;
    }

    static SdkTools& sdk() { return SdkTools::getInstance(); }

    // Null both without an overlay node and without such a child, so one comparison tells that an
    // overlay is gone.
    static engine::Node* overlayChild(const std::string& name)
    {
        engine::Node* root = engine::Director::getInstance().getOverlayNode();
        return root ? root->getChildByName(name) : nullptr;
    }

    static void tap(const engine::Node* node)
    {
        // The box is in the parent's coordinates, so the centre is converted through the parent;
        // the node must exist and have one. Both events are queued before the single frame that
        // delivers them.
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 centre =
            node->getParent()->convertToWorldSpace({box.origin.x + box.size.width * 0.5f, box.origin.y + box.size.height * 0.5f});
        auto& input = engine::InputQueue::getInstance();
        input.push(engine::TouchEvent{engine::TouchPhase::Began, 1, centre, 0.0});
        input.push(engine::TouchEvent{engine::TouchPhase::Ended, 1, centre, 0.0});
        advance(Frame);
    }

    std::vector<std::string> analyticsLines() const
    {
        // Opened anew on each call, so it shows what is on disk at that moment; a missing file
        // gives an empty list.
        std::ifstream in(sandbox().writable() + "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(DesktopHost, EventsAreAppendedAsJsonLinesWithTimeNameAndTypedParameters)
{
    install();
    const auto now = static_cast<int64_t>(engine::Clock::getInstance().now());
    sdk().logFBNullParamEvent("app_start");
    advance(2.5f);
    sdk().logFBParamsEvent("app_end", {melodrift::FirebaseEventParam("duration", 12),
                                       melodrift::FirebaseEventParam("Position", "Main \"list\""),
                                       melodrift::FirebaseEventParam("ok", false), melodrift::FirebaseEventParam("ratio", 0.25)});
    const auto lines = analyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    // Compared as text, which fixes the order of the members and the absence of blanks. The second
    // line is parsed instead, to check that numbers and booleans keep their types and that the
    // quotes survive the escaping.
    EXPECT_EQ(lines[0], "{\"time\":" + std::to_string(now) + ",\"event\":\"app_start\",\"params\":{}}");
    rapidjson::Document second;
    second.Parse(lines[1].c_str());
    ASSERT_FALSE(second.HasParseError()) << lines[1];
    // Times are cut to whole seconds: an event 2.5 s after 1000.0 is logged as 1002.
    EXPECT_EQ(second["time"].GetInt64(), now + 2);
    EXPECT_STREQ(second["event"].GetString(), "app_end");
    EXPECT_EQ(second["params"]["duration"].GetInt(), 12);
    EXPECT_STREQ(second["params"]["Position"].GetString(), "Main \"list\"");
    EXPECT_FALSE(second["params"]["ok"].GetBool());
    EXPECT_DOUBLE_EQ(second["params"]["ratio"].GetDouble(), 0.25);
}

TEST_F(DesktopHost, RemoteSwitchComesFromTheFileInTheWritableFolderElseFalse)
{
    install();
    struct Case {
        const char* file;
        bool expected;
    };
    // Just a JSON true under the key counts. The string "yes", a document cut short and an array
    // all give false.
    const Case cases[] = {
        {nullptr, false},
        {"{\"is_show_gdpr\": true}", true},
        {"{\"is_show_gdpr\": false}", false},
        {"{\"is_show_gdpr\": \"yes\"}", false},
        {"{\"is_show_gdpr\": tru", false},
        {"[true]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // The case without a file has to come first, as nothing removes the file afterwards. The
        // host stays the same while the file changes, so each answer must come from the file's
        // present content.
        if (c.file) sandbox().write("remote_config.json", c.file);
        EXPECT_EQ(melodrift::FirebaseSdk::getInstance().getBoolRemoteConfig("is_show_gdpr"), c.expected);
    }
}

TEST_F(DesktopHost, AdsBecomeReadyLoadInTurnAndAnInterstitialClosesItselfInHeadlessRuns)
{
    DesktopJavaHost& host = install();
    host.start();
    // The steps add up to either side of two moments: the SDK is ready between 0.9 and 1.1 s after
    // start(), and the first ads are loaded between 3.9 and 4.1 s. Changing one step shifts the
    // checks after it.
    advance(0.9f);
    EXPECT_FALSE(sdk().getIsAdInited());
    advance(0.2f);
    EXPECT_TRUE(sdk().getIsAdInited());
    // Requested at once when the SDK was ready, loaded a few seconds later.
    advance(2.8f);
    EXPECT_FALSE(sdk().isFullAdLoaded());
    advance(0.2f);
    EXPECT_TRUE(sdk().isFullAdLoaded());
    EXPECT_TRUE(sdk().isOpenAdLoaded());

    // A list rather than a flag, so that a second call of the callback would show.
    std::vector<int> closed;
    sdk().showFullAd([&](int code) { closed.push_back(code); });
    advance(0.2f);
    auto* overlay = dynamic_cast<desktop::AdOverlay*>(overlayChild("Layer_AdOverlay"));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getChildByName("Text_AdCountdown")->getAutomationText(), "3");
    // Showing an ad uses it up, so none is loaded while it is on screen.
    EXPECT_FALSE(sdk().isFullAdLoaded());
    advance(2.9f);
    EXPECT_TRUE(closed.empty());
    // The ad is still up 3.1 s after the request and gone after 3.4 s, without a tap on its close
    // button.
    advance(0.3f);
    EXPECT_EQ(overlayChild("Layer_AdOverlay"), nullptr);
    EXPECT_EQ(closed, std::vector<int>{0});
    EXPECT_EQ(sdk().getAppResumeType(), melodrift::AppResumeTypeEnum::Normal);
    // The SDK fetches the next one by itself.
    advance(3.1f);
    EXPECT_TRUE(sdk().isFullAdLoaded());
}

TEST_F(DesktopHost, RewardedVideoIsCancelledWhenClosedEarlyAndViewedWhenClosedAfterTheCountdown)
{
    // Not headless, so the overlay stays until its close button is tapped.
    DesktopJavaHost& host = install("simulated", false);
    host.start();
    advance(10.f);
    ASSERT_TRUE(sdk().isRewardAdLoaded());
    std::vector<std::string> results;
    // Requests the video and lets 0.2 s pass for the overlay to open. Which of the two callbacks
    // ran can then be read from results.
    auto show = [&] {
        sdk().showRewardAd([&] { results.push_back("viewed"); }, [&] { results.push_back("cancelled"); });
        advance(0.2f);
    };

    show();
    ASSERT_NE(overlayChild("Layer_AdOverlay"), nullptr);
    // Together with the 0.2 s in show() this closes the video after 2.2 s, before its countdown
    // ends, so no reward is due.
    advance(2.f);
    tap(overlayChild("Layer_AdOverlay")->getChildByName("ImgBtn_AdClose"));
    advance(0.2f);
    EXPECT_EQ(results, std::vector<std::string>{"cancelled"});

    // Time for the next video to load by itself; without one, the second show() would have nothing
    // to play.
    advance(3.5f);
    ASSERT_TRUE(sdk().isRewardAdLoaded());
    show();
    // With a window the overlay waits for the player after the countdown.
    advance(desktop::SimulatedAds::kRewardLength + 1.f);
    ASSERT_NE(overlayChild("Layer_AdOverlay"), nullptr);
    EXPECT_EQ(overlayChild("Layer_AdOverlay")->getChildByName("Text_AdCountdown")->getAutomationText(), "0");
    tap(overlayChild("Layer_AdOverlay")->getChildByName("ImgBtn_AdClose"));
    advance(0.2f);
    EXPECT_EQ(results, (std::vector<std::string>{"cancelled", "viewed"}));
}

TEST_F(DesktopHost, TouchesOutsideTheCloseButtonNeverReachTheGameWhileAnAdIsUp)
{
    DesktopJavaHost& host = install("simulated", false);
    host.start();
    advance(5.f);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    int gameTouches = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Claims and counts whatever reaches the running scene, so the count stays 0 just as long as
    // the overlay keeps touches to itself.
    listener->onTouchBegan = [&](engine::Touch*) {
        ++gameTouches;
        return true;
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, scene);
    advance(Frame);
    sdk().showFullAd(nullptr);
    advance(0.2f);
    // Hits the picture, not the close button: the touch must neither reach the scene nor end the
    // ad.
    tap(overlayChild("Layer_AdOverlay")->getChildByName("Img_AdPicture"));
    EXPECT_EQ(gameTouches, 0);
    EXPECT_NE(overlayChild("Layer_AdOverlay"), nullptr);
}

TEST_F(DesktopHost, OverlayDrawsTheAdItsShrinkingCountdownAndTheCloseButtonAboveTheBanner)
{
    // Half the design size, so one pixel is two design points.
    engine::Renderer& renderer = engine::Renderer::getInstance();
    ASSERT_TRUE(renderer.start("offscreen", {360, 640}));
    engine::Director::getInstance().setFrameSize({360, 640});
    engine::Director::getInstance().runWithScene(engine::Scene::create());
    DesktopJavaHost& host = install();
    host.start();
    // Only the frames that are looked at are drawn.
    renderer.setDrawingEnabled(false);
    advance(15.f);
    sdk().setBannerAdVisible(true);
    sdk().showFullAd(nullptr);
    // Stops half way through the ad, when the countdown bar still covers x = 100 but no longer x =
    // 600.
    advance(0.1f + desktop::SimulatedAds::kFullLength / 2);
    renderer.setDrawingEnabled(true);
    advance(Frame);
    auto pixel = [&](float designX, float designY) {
        // Design points count up from the bottom and pixel rows down from the top, at two points
        // to a pixel: (600, 1160) reads pixel (300, 60).
        return renderer.readPixel(static_cast<int>(designX / 2), static_cast<int>((1280.f - designY) / 2));
    };
    // The overlay's backdrop, expected wherever nothing else of the ad is drawn.
    const engine::Color4B dim(10, 10, 14, 255);
    EXPECT_EQ(pixel(200, 400), engine::Color4B(180, 80, 160, 255)) << "the ad";
    EXPECT_EQ(pixel(600, 1160), engine::Color4B(200, 200, 200, 255)) << "close button";
    EXPECT_EQ(pixel(636, 1196), engine::Color4B(30, 30, 30, 255)) << "its cross";
    EXPECT_EQ(pixel(100, 232), engine::Color4B(240, 240, 240, 255)) << "countdown left";
    EXPECT_EQ(pixel(600, 232), dim) << "countdown gone past half way";
    EXPECT_EQ(pixel(10, 50), dim) << "banner hidden under the ad";
    renderer.setDrawingEnabled(false);
    // Half the ad has already run, so another full length takes it well past its end, where a
    // headless run has closed it.
    advance(desktop::SimulatedAds::kFullLength);
    renderer.setDrawingEnabled(true);
    advance(Frame);
    EXPECT_EQ(pixel(10, 50), engine::Color4B(250, 196, 60, 255)) << "banner after the ad";
    renderer.shutdown();
    // The renderer is shared by the process, so the switch goes back on for the tests that follow.
    renderer.setDrawingEnabled(true);
}

TEST_F(DesktopHost, WithTheContentsPicturesTheOverlaysAreDrawnFromTheAtlas)
{
    // The build's content, read as the game reads it.
    engine::FileUtils::getInstance().addSearchPath(std::string(MELODRIFT_BUILD_DIR) + "/content");
    // Has to be in place before the first picture is read, and is taken out again at the end so
    // that other tests read files without it.
    melodrift::installDataDecodeHook();
    sandbox().write("remote_config.json", "{\"is_show_gdpr\": true}");
    DesktopJavaHost& host = install("simulated", true, true);
    host.start();
    advance(15.f);
    // With the remote switch and the region both set, the dialog is open by now. Rejecting does
    // not stop the simulated ads: the rewarded one below still opens.
    tap(overlayChild("Layer_Consent")->getChildByName("ImgBtn_ConsentReject"));
    sdk().setBannerAdVisible(true);
    sdk().showRewardAd(nullptr, nullptr);
    advance(0.2f);
    engine::Node* overlay = overlayChild("Layer_AdOverlay");
    ASSERT_NE(overlay, nullptr);
    for (const char* name : {"Img_AdPicture", "ImgBtn_AdClose", "Node_AdCountdown", "Img_AdReward"}) {
        ASSERT_NE(overlay->getChildByName(name), nullptr) << name;
        // The class shows how a part was made: a Sprite comes from a picture.
        EXPECT_EQ(overlay->getChildByName(name)->getClassName(), "Sprite") << name;
    }
    EXPECT_NE(overlayChild("Img_Banner")->getChildByName("Img_BannerPicture"), nullptr);
    // The picture's close button still closes the ad.
    tap(overlay->getChildByName("ImgBtn_AdClose"));
    EXPECT_EQ(overlayChild("Layer_AdOverlay"), nullptr);
    engine::FileUtils::getInstance().clearDecodeHook();
}

TEST_F(DesktopHost, ADeviceWithoutAdsOrWithFailingAdsNeverHasOneLoaded)
{
    {
        // Used just within these braces: installing the second host replaces this one in the
        // bridge.
        DesktopJavaHost& host = install("none");
        EXPECT_FALSE(sdk().getIsSupportAdDevice());
        host.start();
        advance(20.f);
        EXPECT_FALSE(sdk().getIsAdInited());
        // The ad class is missing altogether: the bridge reports a failed look-up.
        melodrift::JavaValue result;
        // The return value tells whether the call could be made, not whether an ad is loaded; that
        // answer would be in result.
        EXPECT_FALSE(melodrift::JavaBridge::getInstance()->callStaticMethod("com/qorv/gamesdk/core/ad/AdSdk", "isFullAdLoaded",
                                                                            "()Z", {}, result));
    }
    DesktopJavaHost& host = install("failing");
    EXPECT_TRUE(sdk().getIsSupportAdDevice());
    host.start();
    // Waits until the SDK is ready, so that the request below is taken up; 3.1 s later it has
    // failed, once and with the no-fill code.
    advance(1.1f);
    std::vector<int> failures;
    melodrift::AdSdk::getInstance().loadRewardAd(nullptr, [&](int code) { failures.push_back(code); });
    advance(3.1f);
    EXPECT_EQ(failures, std::vector<int>{desktop::SimulatedAds::kNoFillError});
    // Leaves time for further loading, after which there must still be no ad of the three kinds.
    advance(15.f);
    EXPECT_FALSE(sdk().isRewardAdLoaded());
    EXPECT_FALSE(sdk().isFullAdLoaded());
    EXPECT_FALSE(sdk().isBannerAdLoaded());
}

TEST_F(DesktopHost, BannerStripShowsAtTheBottomOnceLoadedAndHides)
{
    DesktopJavaHost& host = install();
    host.start();
    // Requested hidden by the load order about ten seconds after the SDK is ready.
    advance(15.f);
    ASSERT_TRUE(sdk().isBannerAdLoaded());
    EXPECT_FALSE(sdk().isBannerAdVisible());
    int shown = 0;
    // No time passes before the checks, so the strip must be up and the callback must have run by
    // the time this call returns.
    sdk().setBannerAdVisible(true, [&] { ++shown; });
    engine::Node* banner = overlayChild("Img_Banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(banner->getPositionY(), 0.f);
    EXPECT_EQ(banner->getContentSize().height, desktop::SimulatedAds::kBannerHeight);
    EXPECT_EQ(sdk().getBannerAdHeight(), desktop::SimulatedAds::kBannerHeight);
    sdk().setBannerAdVisible(false);
    // Hiding takes the strip out of the overlay altogether instead of leaving an invisible node.
    EXPECT_EQ(overlayChild("Img_Banner"), nullptr);
    EXPECT_FALSE(sdk().isBannerAdVisible());
}

TEST_F(DesktopHost, ConsentDialogOpensWhenRemoteConfigAllowsItInTheRegionAndReportsTheChoice)
{
    sandbox().write("remote_config.json", "{\"is_show_gdpr\": true}");
    // The last argument puts the device in the consent region; together with the switch in the
    // file, it makes the dialog open within 0.6 s of start().
    DesktopJavaHost& host = install("simulated", true, true);
    host.start();
    advance(0.6f);
    engine::Node* dialog = overlayChild("Layer_Consent");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(sdk().getIsGdprShown());
    // While the dialog is open the resume type is Gdpr, not Normal.
    EXPECT_EQ(sdk().getAppResumeType(), melodrift::AppResumeTypeEnum::Gdpr);
    tap(dialog->getChildByName("ImgBtn_ConsentAccept"));
    EXPECT_EQ(overlayChild("Layer_Consent"), nullptr);
}

TEST_F(DesktopHost, PlatformFunctionsAnswerFromTheBuildTheCatalogueAndTheSettings)
{
    install();
    EXPECT_EQ(melodrift::PlatformFunc::getVersionName(), MELODRIFT_VERSION);
    // Carries the notch height from the host's settings, 64 in install(), over to GDataManager.
    melodrift::PlatformFunc::initAndroidData(720, 1280);
    EXPECT_EQ(melodrift::GDataManager::getInstance().getTopNotchHeight(), 64);
    // On the desktop, sharing puts the text on the clipboard, and the star outside ASCII must
    // arrive unchanged.
    melodrift::PlatformFunc::shareText("I got 3 stars \u2B50");
    EXPECT_EQ(engine::Device::getInstance().getClipboardText(), "I got 3 stars \u2B50");
    // The name comes from the catalogue, which therefore has to be loaded before the question.
    melodrift::SongDataManager::getInstance().loadAllSongs();
    EXPECT_EQ(melodrift::PlatformFunc::getFirstSongName(), "Morning Steps");
    std::vector<std::string> logged;
    // Refers to a local list, so it must be removed before the test returns. Taking it out right
    // after rateGame() also keeps lines from other calls out of the comparison.
    engine::Log::setObserver([&](engine::LogLevel, const std::string& line) { logged.push_back(line); });
    melodrift::PlatformFunc::rateGame();
    engine::Log::setObserver(nullptr);
    EXPECT_EQ(logged,
              std::vector<std::string>{std::string("store page: ") + MELODRIFT_STORE_URL + " (not opened in a headless run)"});
}

} // namespace
