// Stand-in for the SDK's engine adapter: the native methods the SDK reports through.
package com.qorv.gamesdk.core.engine;

public final class EngineAdapter {
    static { System.loadLibrary("melodrift"); }

    private EngineAdapter() {}

    public static native void onAdInitializedNative();
    public static native void onRewardAdLoadedNative();
    public static native void onRewardAdLoadFailedNative(int code);
    public static native void onRewardAdViewedNative();
    public static native void onRewardAdCanceledNative();
    public static native void onRewardAdClickedNative(String info);
    public static native void onRewardAdImpressionNative(String info);
    public static native void onFullAdLoadedNative();
    public static native void onFullAdLoadFailedNative(int code);
    public static native void onFullAdClosedNative(int code);
    public static native void onFullAdClickedNative(String info);
    public static native void onFullAdImpressionNative(String info);
    public static native void onOpenAdLoadedNative();
    public static native void onOpenAdLoadFailedNative(int code);
    public static native void onOpenAdClosedNative();
    public static native void onOpenAdClickedNative(String info);
    public static native void onOpenAdImpressionNative(String info);
    public static native void onBannerAdLoadedNative();
    public static native void onBannerAdLoadFailedNative(int code);
    public static native void onBannerAdShownNative();
    public static native void onBannerAdClickedNative(String info);
    public static native void onBannerAdImpressionNative(String info);
    public static native void onPaidEventNative(String adUnit, String network, String format, String placement,
                                                String currency, double value, String precision);
    public static native void onRemoteConfigLoadedNative(boolean success);
    public static native void onGDPRShowedNative(boolean shown, int level);
}
