// Ad load order, the full-screen ad protocol, the app-open ad on return, analytics and the
// consent dialog, over AdSdk, FirebaseSdk and GDPRSdk.
#include "game/sdk/SdkTools.h"

#include "engine/base/Log.h"
#include "engine/input/NotificationCenter.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Director.h"
#include "game/sdk/AdSdk.h"
#include "game/sdk/FirebaseSdk.h"
#include "game/sdk/GDPRSdk.h"
#include "game/sdk/PlatformFunc.h"

#include <algorithm>

namespace melodrift {

namespace {
// Coordinates ads, the consent dialog and app switching on top of the SDK singletons. Showing a
// full-screen ad disables touches and records its kind in m_appResumeType; the end report undoes
// both after a short delay and then fires the caller's callback. That same field decides whether a
// return to the foreground counts as a new visit. Ad loading starts once, when the ad SDK is
// initialized and the device supports ads, and then proceeds in timed steps. Remote configuration
// decides whether the consent dialog may appear.
const char* const kGdprShownKey = "key_is_cmp_shown";
// A return after this long away counts as a new visit.
const int64_t kAppOpenAdAwaySeconds = 5;
const float kAdEndDelay = 0.1f;
const float kLoadOrderInterval = 5.f;

engine::Scheduler& scheduler() { return engine::Director::getInstance().getScheduler(); }
} // namespace

SdkTools& SdkTools::getInstance()
{
    static SdkTools* instance = new SdkTools();
    return *instance;
}

SdkTools::SdkTools()
{
    auto& preferences = engine::Preferences::getInstance();
    m_isGdprShown = preferences.getBoolForKey(kGdprShownKey, false);
    // Writing the value back makes the key exist from the first run on, with false as its initial
    // value.
    preferences.setBoolForKey(kGdprShownKey, m_isGdprShown);
}

void SdkTools::setIsGdprShown(bool value)
{
    m_isGdprShown = value;
    engine::Preferences::getInstance().setBoolForKey(kGdprShownKey, value);
}

bool SdkTools::isRewardAdLoaded() { return m_isSupportAdDevice && AdSdk::getInstance().isRewardAdLoaded(); }

// On an unsupported device neither callback runs, so a caller waiting for one should check
// isRewardAdLoaded first.
void SdkTools::showRewardAd(Callback viewed, Callback cancelled)
{
    if (!m_isSupportAdDevice) return;
    enableTouches(false);
    // Set before the ad appears, so that a return from it to the foreground is not taken for a new
    // visit and answered with an app-open ad.
    m_appResumeType = AppResumeTypeEnum::RewardAd;
    AdSdk::getInstance().showRewardAdVideo(std::move(viewed), std::move(cancelled), nullptr, nullptr);
}

bool SdkTools::isFullAdLoaded() { return m_isSupportAdDevice && AdSdk::getInstance().isFullAdLoaded(); }

void SdkTools::showFullAd(CodeCallback closed)
{
    if (!m_isSupportAdDevice) return;
    enableTouches(false);
    m_appResumeType = AppResumeTypeEnum::FullAd;
    AdSdk::getInstance().showFullAdVideo(std::move(closed), nullptr, nullptr);
}

bool SdkTools::isOpenAdLoaded() { return m_isSupportAdDevice && AdSdk::getInstance().isOpenAdLoaded(); }

void SdkTools::showOpenAd(Callback closed)
{
    if (!m_isSupportAdDevice) return;
    enableTouches(false);
    m_appResumeType = AppResumeTypeEnum::OpenAd;
    AdSdk::getInstance().showOpenAdVideo(std::move(closed), nullptr, nullptr);
}

bool SdkTools::isBannerAdLoaded() { return m_isSupportAdDevice && AdSdk::getInstance().isBannerAdLoaded(); }

bool SdkTools::isBannerAdVisible() { return m_isSupportAdDevice && AdSdk::getInstance().isBannerAdVisible(); }

void SdkTools::setBannerAdVisible(bool visible, Callback shown)
{
    if (!m_isSupportAdDevice) return;
    AdSdk::getInstance().showBannerAd(visible, nullptr, std::move(shown), nullptr);
}

bool SdkTools::showBannerIfLoaded(const std::string& position)
{
    if (!isBannerAdLoaded()) return false;
    // Shown with null callbacks, so this replaces any click, shown or impression callback stored
    // by an earlier banner call.
    setBannerAdVisible(true);
    logFBParamsEvent("banner_show_success", {FirebaseEventParam("Position", position)});
    return true;
}

float SdkTools::getBannerAdHeight()
{
    if (!m_isSupportAdDevice) {
        m_bannerHeight = 0.f;
        return 0.f;
    }
    // The height never shrinks on a supported device: with 50 remembered, a Java answer of 0 still
    // returns 50. This also covers a failed call, which answers 0.
    m_bannerHeight = std::max(AdSdk::getInstance().getBannerAdHeightWithScale(), m_bannerHeight);
    return m_bannerHeight;
}

// Common end of the full-screen ads. Until the delay has passed, touches stay off and the resume
// type stays that of the ad, so a foreground event in that time is still not a new visit.
void SdkTools::endAdLater(const char* name, std::function<void()> report)
{
    scheduler().scheduleOnce(
        [this, report = std::move(report)](float) {
            // State is restored before reporting because the callback may show another ad;
            // restoring afterwards would enable touches and reset the type under that new ad.
            enableTouches(true);
            m_appResumeType = AppResumeTypeEnum::Normal;
            report();
        },
        this, kAdEndDelay, name);
}

void SdkTools::defaultRewardAdViewed()
{
    endAdLater("rewardAdViewed", [] { AdSdk::getInstance().onRewardAdViewed(); });
}

void SdkTools::defaultRewardAdCanceled()
{
    endAdLater("rewardAdCanceled", [] { AdSdk::getInstance().onRewardAdCanceled(); });
}

void SdkTools::defaultFullAdClosed(int)
{
    // Callers are told 0, whatever the Java half reported.
    endAdLater("fullAdClosed", [] { AdSdk::getInstance().onFullAdClosed(0); });
}

void SdkTools::defaultOpenAdClosed()
{
    endAdLater("openAdClosed", [] { AdSdk::getInstance().onOpenAdClosed(); });
}

void SdkTools::logFBNullParamEvent(const std::string& name) { FirebaseSdk::getInstance().logEvent(name); }

void SdkTools::logFBParamsEvent(const std::string& name, const std::vector<FirebaseEventParam>& params)
{
    FirebaseSdk::getInstance().logEvent(name, params);
}

void SdkTools::onAppEnterBackground()
{
    engine::NotificationCenter::getInstance().postNotification("msg_enter_background");
    // Remains true until the delayed foreground step, not just until the app is back.
    m_isInBackground = true;
    engine::Director::getInstance().stopAnimation();
    // Taken from the engine clock in whole seconds and compared on return.
    m_backgroundTime = PlatformFunc::getUnixTimeSecond();
}

void SdkTools::onAppEnterForeground()
{
    engine::Director::getInstance().startAnimation();
    scheduler().scheduleOnce(
        [this](float) {
            engine::NotificationCenter::getInstance().postNotification("msg_enter_foreground");
            m_isInBackground = false;
        },
        this, 0.1f, "enterForeground");
    const int64_t away = PlatformFunc::getUnixTimeSecond() - m_backgroundTime;
    // Leaving at 100 and returning at 105 gives 5, which counts; returning at 104 does not. An ad
    // or the consent dialog being open rules it out however long the absence was.
    if (away >= kAppOpenAdAwaySeconds && m_appResumeType == AppResumeTypeEnum::Normal) {
        logFBParamsEvent("e_game_start", {FirebaseEventParam("start_type", 0)});
        if (isOpenAdLoaded()) showOpenAd(nullptr);
    }
    // Cleared after the test above, so these two types excuse one return and the next is judged
    // normally. Ad types are left alone, as endAdLater resets them.
    if (m_appResumeType == AppResumeTypeEnum::Other || m_appResumeType == AppResumeTypeEnum::Gdpr)
        m_appResumeType = AppResumeTypeEnum::Normal;
}

void SdkTools::onAdSdkInitialized()
{
    m_isAdInited = true;
    loadAllAds();
}

// The success flag is ignored: a failed update continues the same way, with whatever value Java
// then gives.
void SdkTools::onRemoteConfigUpdated(bool)
{
    m_isRemoteUpdated = true;
    // Has to be read before showGdprDialog below, which tests it.
    m_isShowGDPR = FirebaseSdk::getInstance().getBoolRemoteConfig("is_show_gdpr");
    loadAllAds();
    showGdprDialog(nullptr);
}

void SdkTools::loadAllAds()
{
    // Called from both the initialization and the configuration report, in either order; the last
    // flag keeps the second call from starting the sequence again.
    if (!m_isAdInited || !m_isSupportAdDevice || m_isAdStartLoaded) return;
    m_isAdStartLoaded = true;
    AdSdk::getInstance().loadFullAd(nullptr, nullptr);
    // The full ad is requested right above, so the timer begins at step 1: reward, then banner,
    // then the step that removes the timer.
    m_loadStep = 1;
    scheduler().schedule([this](float) { loadAllAdsInOrder(); }, this, kLoadOrderInterval, false, "loadAllAdsInOrder");
}

void SdkTools::loadAllAdsInOrder()
{
    engine::log("Vantor loadAllAdsInOrder: %d", m_loadStep);
    switch (m_loadStep) {
    case 0: AdSdk::getInstance().loadFullAd(nullptr, nullptr); break;
    case 1: AdSdk::getInstance().loadRewardAd(nullptr, nullptr); break;
    case 2:
        AdSdk::getInstance().loadBannerAd(nullptr, nullptr);
        // Asks Java to keep the banner hidden after the load request; showBannerIfLoaded reveals
        // it later.
        setBannerAdVisible(false, nullptr);
        break;
    default: scheduler().unschedule("loadAllAdsInOrder", this); break;
    }
    ++m_loadStep;
}

void SdkTools::showGdprDialog(Callback done)
{
    // The region test comes last, so Java is asked only when the local flags already allow the
    // dialog. When any condition fails, done runs before this returns.
    if (!m_isGdprShown && !m_isInGameScene && m_isShowGDPR && GDPRSdk::getInstance().isGDPRCountry()) {
        // Saved before the dialog starts, so it is not offered again even if the app ends before
        // an answer.
        setIsGdprShown(true);
        m_appResumeType = AppResumeTypeEnum::Gdpr;
        // The result is ignored: done means that the dialog step is over, not that consent was
        // given.
        GDPRSdk::getInstance().startGDPR([done = std::move(done)](bool, int) {
            if (done) done();
        });
        return;
    }
    if (done) done();
}

} // namespace melodrift
