// Stand-in for the consent SDK: the dialog "shows" and reports at once.
package com.qorv.gamesdk.core.cmp;

import com.qorv.gamesdk.core.engine.EngineAdapter;
import melodrift.test.Recorder;

public final class CMPSdk {
    public static boolean inConsentRegion = true;

    private CMPSdk() {}

    public static boolean isGDPRCountry() { return inConsentRegion; }

    public static void startGDPR() {
        Recorder.record("startGDPR");
        EngineAdapter.onGDPRShowedNative(true, 2);
    }
}
