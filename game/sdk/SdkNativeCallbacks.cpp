// Routes each report of the Java half to the SDK singleton that handles it.
#include "game/sdk/SdkNativeCallbacks.h"

#include "game/sdk/AdSdk.h"
#include "game/sdk/FirebaseSdk.h"
#include "game/sdk/GDPRSdk.h"
#include "game/sdk/SdkTools.h"

namespace melodrift {

// Passes reports from Java on to the singletons, and keeps the last reported notch height for a
// handler that may be installed later. Load, click and impression reports go straight to AdSdk,
// where the stored callbacks fire. Reports that end a full-screen ad go to SdkTools first, which
// restores the app's state and then informs AdSdk. Initialization and configuration reports also
// go to SdkTools, because they can start the loading of ads.
void onAdInitializedNative() { SdkTools::getInstance().onAdSdkInitialized(); }
void onRewardAdLoadedNative() { AdSdk::getInstance().onRewardAdLoaded(); }
void onRewardAdLoadFailedNative(int code) { AdSdk::getInstance().onRewardAdLoadFailed(code); }
// Calling AdSdk directly here would run the callback but leave touches disabled and the resume
// type at RewardAd.
void onRewardAdViewedNative() { SdkTools::getInstance().defaultRewardAdViewed(); }
void onRewardAdCanceledNative() { SdkTools::getInstance().defaultRewardAdCanceled(); }
void onRewardAdClickedNative(const std::string& info) { AdSdk::getInstance().onRewardAdClicked(info); }
void onRewardAdImpressionNative(const std::string& info) { AdSdk::getInstance().onRewardAdImpression(info); }
void onFullAdLoadedNative() { AdSdk::getInstance().onFullAdLoaded(); }
void onFullAdLoadFailedNative(int code) { AdSdk::getInstance().onFullAdLoadFailed(code); }
// The code goes no further than SdkTools, which passes 0 on to the stored callback.
void onFullAdClosedNative(int code) { SdkTools::getInstance().defaultFullAdClosed(code); }
void onFullAdClickedNative(const std::string& info) { AdSdk::getInstance().onFullAdClicked(info); }
void onFullAdImpressionNative(const std::string& info) { AdSdk::getInstance().onFullAdImpression(info); }
void onOpenAdLoadedNative() { AdSdk::getInstance().onOpenAdLoaded(); }
void onOpenAdLoadFailedNative(int code) { AdSdk::getInstance().onOpenAdLoadFailed(code); }
void onOpenAdClosedNative() { SdkTools::getInstance().defaultOpenAdClosed(); }
void onOpenAdClickedNative(const std::string& info) { AdSdk::getInstance().onOpenAdClicked(info); }
void onOpenAdImpressionNative(const std::string& info) { AdSdk::getInstance().onOpenAdImpression(info); }
void onBannerAdLoadedNative() { AdSdk::getInstance().onBannerAdLoaded(); }
void onBannerAdLoadFailedNative(int code) { AdSdk::getInstance().onBannerAdLoadFailed(code); }
void onBannerAdShownNative() { AdSdk::getInstance().onBannerAdShown(); }
void onBannerAdClickedNative(const std::string& info) { AdSdk::getInstance().onBannerAdClicked(info); }
void onBannerAdImpressionNative(const std::string& info) { AdSdk::getInstance().onBannerAdImpression(info); }

void onPaidEventNative(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, double,
                       const std::string&)
{
}

void onRemoteConfigLoadedNative(bool success)
{
    // Merely makes sure the singleton exists; the configuration value is read in the next call.
    FirebaseSdk::getInstance();
    SdkTools::getInstance().onRemoteConfigUpdated(success);
}

void onGDPRShowedNative(bool shown, int level) { GDPRSdk::getInstance().onGDPRShowed(shown, level); }

namespace {

// Stays 0 until the first report, so a handler installed earlier than that is called with 0.
int g_topNotchHeight = 0;
std::function<void(int)> g_topNotchHeightHandler;

} // namespace

void setTopNotchHeight(int height)
{
    // Stored even when a handler is present, so that a replacement handler can be given the
    // current height.
    g_topNotchHeight = height;
    if (g_topNotchHeightHandler) g_topNotchHeightHandler(height);
}

void setTopNotchHeightHandler(std::function<void(int)> handler)
{
    g_topNotchHeightHandler = std::move(handler);
    // Runs the new handler before returning, so whatever it uses must be ready when it is
    // installed. An empty handler stops the forwarding, while later heights are still remembered.
    if (g_topNotchHeightHandler) g_topNotchHeightHandler(g_topNotchHeight);
}

} // namespace melodrift
