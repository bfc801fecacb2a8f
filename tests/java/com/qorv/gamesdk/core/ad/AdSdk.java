// Stand-in for the ad SDK: records each call and reports back at once, as a fast network would.
package com.qorv.gamesdk.core.ad;

import com.qorv.gamesdk.core.engine.EngineAdapter;
import melodrift.test.Recorder;

public final class AdSdk {
    private static boolean rewardLoaded;
    private static boolean fullLoaded;
    private static boolean bannerLoaded;
    private static boolean bannerVisible;
    // The next interstitial request fails with this code when it is not 0.
    public static int failNextFullLoad;

    private AdSdk() {}

    public static void loadRewardAd() {
        Recorder.record("loadRewardAd");
        rewardLoaded = true;
        EngineAdapter.onRewardAdLoadedNative();
    }

    public static boolean isRewardAdLoaded() { return rewardLoaded; }

    public static void showRewardAd() {
        Recorder.record("showRewardAd");
        rewardLoaded = false;
        EngineAdapter.onRewardAdImpressionNative("reward impression \uD83C\uDFB5");
        EngineAdapter.onRewardAdViewedNative();
    }

    public static void loadFullAd() {
        Recorder.record("loadFullAd");
        if (failNextFullLoad != 0) {
            int code = failNextFullLoad;
            failNextFullLoad = 0;
            EngineAdapter.onFullAdLoadFailedNative(code);
            return;
        }
        fullLoaded = true;
        EngineAdapter.onFullAdLoadedNative();
    }

    public static boolean isFullAdLoaded() { return fullLoaded; }

    public static void showFullAd() {
        Recorder.record("showFullAd");
        fullLoaded = false;
        EngineAdapter.onFullAdClosedNative(7);
    }

    public static boolean isOpenAdLoaded() { return false; }

    public static void showOpenAd() { Recorder.record("showOpenAd"); }

    public static void loadBannerAd() {
        Recorder.record("loadBannerAd");
        bannerLoaded = true;
        EngineAdapter.onBannerAdLoadedNative();
    }

    public static boolean isBannerLoaded() { return bannerLoaded; }

    public static void showBannerAd(boolean visible) {
        Recorder.record("showBannerAd " + visible);
        bannerVisible = visible;
        if (visible) EngineAdapter.onBannerAdShownNative();
    }

    public static boolean isBannerAdVisible() { return bannerVisible; }

    public static float getBannerAdHeightWithScale() { return 96.5f; }
}
