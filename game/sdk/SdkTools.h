// The one object the game talks to for ads, analytics, remote configuration, the consent
// dialog and leaving or returning to the foreground. It sits on the Java bridge.
#pragma once

#include "game/sdk/FirebaseEventParam.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace melodrift {

// Why the app may leave the foreground next.
enum class AppResumeTypeEnum {
    Normal = 1,
    Other = 2,
    Gdpr = 3,
    RewardAd = 21,
    FullAd = 31,
    OpenAd = 41,
};

class SdkTools {
public:
    using Callback = std::function<void()>;
    using CodeCallback = std::function<void(int)>;

    static SdkTools& getInstance();
    SdkTools(const SdkTools&) = delete;
    SdkTools& operator=(const SdkTools&) = delete;

    // Full-screen ads turn touches off while they show; the UI layer installs how.
    void setTouchBlocker(std::function<void(bool enable)> blocker) { m_touchBlocker = std::move(blocker); }

    // Ads: without ad support every operation does nothing and queries answer false or 0.
    bool isRewardAdLoaded();
    // Touches stay off from here until 0.1 s after the Java half reports the end.
    void showRewardAd(Callback viewed, Callback cancelled);
    bool isFullAdLoaded();
    void showFullAd(CodeCallback closed);
    bool isOpenAdLoaded();
    void showOpenAd(Callback closed);
    bool isBannerAdLoaded();
    bool isBannerAdVisible();
    void setBannerAdVisible(bool visible, Callback shown = nullptr);
    // Shows a loaded banner and logs "banner_show_success" at position; false when none is loaded.
    bool showBannerIfLoaded(const std::string& position);
    // Never smaller than an earlier answer while ads are supported.
    float getBannerAdHeight();

    // Ends of full-screen ads as the Java half reports them; each is passed on 0.1 s later.
    void defaultRewardAdViewed();
    void defaultRewardAdCanceled();
    void defaultFullAdClosed(int code);
    void defaultOpenAdClosed();

    // Analytics, whatever the device or consent.
    void logFBNullParamEvent(const std::string& name);
    void logFBParamsEvent(const std::string& name, const std::vector<FirebaseEventParam>& params);

    void onAppEnterBackground();
    void onAppEnterForeground();
    void onAdSdkInitialized();
    void onRemoteConfigUpdated(bool success);
    void loadAllAds();
    void showGdprDialog(Callback done);

    int64_t getBackgroundTime() const { return m_backgroundTime; }
    void setBackgroundTime(int64_t value) { m_backgroundTime = value; }
    int getLoadStep() const { return m_loadStep; }
    void setLoadStep(int value) { m_loadStep = value; }
    bool getIsAdInited() const { return m_isAdInited; }
    void setIsAdInited(bool value) { m_isAdInited = value; }
    bool getIsSupportAdDevice() const { return m_isSupportAdDevice; }
    void setIsSupportAdDevice(bool value) { m_isSupportAdDevice = value; }
    bool getIsRemoteUpdated() const { return m_isRemoteUpdated; }
    void setIsRemoteUpdated(bool value) { m_isRemoteUpdated = value; }
    bool getIsShowGDPR() const { return m_isShowGDPR; }
    void setIsShowGDPR(bool value) { m_isShowGDPR = value; }
    bool getIsAdStartLoaded() const { return m_isAdStartLoaded; }
    void setIsAdStartLoaded(bool value) { m_isAdStartLoaded = value; }
    bool getIsInBackground() const { return m_isInBackground; }
    void setIsInBackground(bool value) { m_isInBackground = value; }
    bool getIsInGameScene() const { return m_isInGameScene; }
    void setIsInGameScene(bool value) { m_isInGameScene = value; }
    AppResumeTypeEnum getAppResumeType() const { return m_appResumeType; }
    void setAppResumeType(AppResumeTypeEnum value) { m_appResumeType = value; }
    float getBannerHeight() const { return m_bannerHeight; }
    void setBannerHeight(float value) { m_bannerHeight = value; }
    bool getIsGdprShown() const { return m_isGdprShown; }
    // Also stored in the preferences, so the dialog is offered once per installation.
    void setIsGdprShown(bool value);

private:
    SdkTools();
    void loadAllAdsInOrder();
    // Touches on and the resume type back to normal, then `report`, 0.1 s after an ad ends.
    void endAdLater(const char* name, std::function<void()> report);
    void enableTouches(bool enable) const
    {
        if (m_touchBlocker) m_touchBlocker(enable);
    }

    int64_t m_backgroundTime = 0;
    int m_loadStep = 0;
    bool m_isAdInited = false;
    bool m_isSupportAdDevice = false;
    bool m_isRemoteUpdated = false;
    bool m_isShowGDPR = false;
    bool m_isAdStartLoaded = false;
    bool m_isInBackground = false;
    bool m_isInGameScene = false;
    std::function<void(bool)> m_touchBlocker;
    AppResumeTypeEnum m_appResumeType = AppResumeTypeEnum::Normal;
    float m_bannerHeight = 0.f;
    bool m_isGdprShown = false;
};

} // namespace melodrift
