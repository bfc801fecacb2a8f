// Stand-in for the analytics and remote-configuration SDK.
package com.qorv.gamesdk.core.firebase;

import android.os.Bundle;
import melodrift.test.Recorder;

public final class FirebaseSdk {
    private FirebaseSdk() {}

    public static void logEvent(String name) { Recorder.record("logEvent " + name); }

    public static void logEvent(String name, Bundle params) { Recorder.record("logEvent " + name + " " + params); }

    public static boolean getBooleanRemoteConfig(String key) {
        Recorder.record("getBooleanRemoteConfig " + key);
        return key.equals("is_show_gdpr");
    }
}
