// Stand-in for the app's platform-functions class.
package Tools;

import melodrift.test.Recorder;

public final class FunctionLibrary {
    static { System.loadLibrary("melodrift"); }

    private FunctionLibrary() {}

    public static native void setTopNotchHeight(int height);

    // Measures the cut-out while setting up, as a device would.
    public static void initAndroidData(int width, int height) {
        Recorder.record("initAndroidData " + width + "x" + height);
        setTopNotchHeight(88);
    }

    public static boolean isSupportAdDevice() { return true; }

    public static String getVersionName() { return "2.4.1"; }

    // Outside the Basic Multilingual Plane on purpose: the bridge must keep the surrogate pair.
    public static String getFirstSongName() { return "Twinkle \u2728 Star \uD83C\uDFB5"; }

    public static void doRate() { Recorder.record("doRate"); }

    public static void doShareText(String text) { Recorder.record("doShareText " + text); }
}
