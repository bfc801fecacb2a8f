// Native face of the Java ad SDK: rewarded videos, interstitials, app-open ads and the banner.
// Every ad event has one stored, one-shot callback that a new request replaces.
#pragma once

#include <functional>
#include <string>

namespace melodrift {

class AdSdk {
public:
    using Callback = std::function<void()>;
    using CodeCallback = std::function<void(int)>;
    using TextCallback = std::function<void(const std::string&)>;

    static AdSdk& getInstance();
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    void loadRewardAd(Callback loaded, CodeCallback failed);
    bool isRewardAdLoaded();
    // Shows 0.1 s later on the main thread, after the callbacks are stored.
    void showRewardAdVideo(Callback viewed, Callback cancelled, TextCallback clicked, TextCallback impression);

    void loadFullAd(Callback loaded, CodeCallback failed);
    bool isFullAdLoaded();
    void showFullAdVideo(CodeCallback closed, TextCallback clicked, TextCallback impression);

    bool isOpenAdLoaded();
    void showOpenAdVideo(Callback closed, TextCallback clicked, TextCallback impression);

    void loadBannerAd(Callback loaded, CodeCallback failed);
    bool isBannerAdLoaded();
    // Passed on at once.
    void showBannerAd(bool visible, TextCallback clicked, Callback shown, TextCallback impression);
    bool isBannerAdVisible();
    float getBannerAdHeightWithScale();

    // Reports from the Java half: each fires its stored callback once and clears what the
    // report ends.
    void onRewardAdLoaded();
    void onRewardAdLoadFailed(int code);
    void onRewardAdViewed();
    void onRewardAdCanceled();
    void onRewardAdClicked(const std::string& info);
    void onRewardAdImpression(const std::string& info);
    void onFullAdLoaded();
    void onFullAdLoadFailed(int code);
    void onFullAdClosed(int code);
    void onFullAdClicked(const std::string& info);
    void onFullAdImpression(const std::string& info);
    void onOpenAdLoaded();
    void onOpenAdLoadFailed(int code);
    void onOpenAdClosed();
    void onOpenAdClicked(const std::string& info);
    void onOpenAdImpression(const std::string& info);
    void onBannerAdLoaded();
    void onBannerAdLoadFailed(int code);
    void onBannerAdShown();
    void onBannerAdClicked(const std::string& info);
    void onBannerAdImpression(const std::string& info);

private:
    AdSdk() = default;
    void showLater(const char* javaMethod);

    struct RewardCallbacks {
        Callback loaded;
        CodeCallback loadFailed;
        Callback viewed;
        Callback cancelled;
        TextCallback clicked;
        TextCallback impression;
    } m_reward;
    struct FullCallbacks {
        Callback loaded;
        CodeCallback loadFailed;
        CodeCallback closed;
        TextCallback clicked;
        TextCallback impression;
    } m_full;
    struct OpenCallbacks {
        Callback loaded;
        CodeCallback loadFailed;
        Callback closed;
        TextCallback clicked;
        TextCallback impression;
    } m_open;
    struct BannerCallbacks {
        Callback loaded;
        CodeCallback loadFailed;
        Callback shown;
        TextCallback clicked;
        TextCallback impression;
    } m_banner;
};

} // namespace melodrift
