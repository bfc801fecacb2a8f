// What the Java half reports, as plain functions: the JNI exports and the desktop host both
// call these, always on the main thread.
#pragma once

#include <functional>
#include <string>

namespace melodrift {

void onAdInitializedNative();
void onRewardAdLoadedNative();
void onRewardAdLoadFailedNative(int code);
void onRewardAdViewedNative();
void onRewardAdCanceledNative();
void onRewardAdClickedNative(const std::string& info);
void onRewardAdImpressionNative(const std::string& info);
void onFullAdLoadedNative();
void onFullAdLoadFailedNative(int code);
void onFullAdClosedNative(int code);
void onFullAdClickedNative(const std::string& info);
void onFullAdImpressionNative(const std::string& info);
void onOpenAdLoadedNative();
void onOpenAdLoadFailedNative(int code);
void onOpenAdClosedNative();
void onOpenAdClickedNative(const std::string& info);
void onOpenAdImpressionNative(const std::string& info);
void onBannerAdLoadedNative();
void onBannerAdLoadFailedNative(int code);
void onBannerAdShownNative();
void onBannerAdClickedNative(const std::string& info);
void onBannerAdImpressionNative(const std::string& info);
// Revenue reports are accepted; nothing in the game listens to them.
void onPaidEventNative(const std::string& adUnit, const std::string& network, const std::string& format,
                       const std::string& placement, const std::string& currency, double value, const std::string& precision);
void onRemoteConfigLoadedNative(bool success);
void onGDPRShowedNative(bool shown, int level);
// Height of the screen's top cut-out in pixels. The session state above the bridge installs the
// handler; a height reported before that is kept and handed over when it is installed.
void setTopNotchHeight(int height);
void setTopNotchHeightHandler(std::function<void(int)> handler);

} // namespace melodrift
