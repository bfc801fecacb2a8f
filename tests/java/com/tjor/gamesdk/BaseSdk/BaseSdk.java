// Stand-in for the SDK base class that hands work to the engine's main thread.
package com.tjor.gamesdk.BaseSdk;

import java.lang.ref.WeakReference;
import melodrift.test.Recorder;

public final class BaseSdk {
    static { System.loadLibrary("melodrift"); }

    private static WeakReference<Runnable> lastPosted = new WeakReference<>(null);

    private BaseSdk() {}

    public static native void nativeRunOnGLThread(Runnable work);

    // Posts from another Java thread, as the SDK's callbacks arrive.
    public static void postFromWorker(String label) throws InterruptedException {
        Thread worker = new Thread(() -> {
            Runnable work = () -> Recorder.record("ran " + label + " on " + Thread.currentThread().getName());
            lastPosted = new WeakReference<>(work);
            nativeRunOnGLThread(work);
        }, "sdk-worker");
        worker.start();
        worker.join();
    }

    // True once nothing holds the last posted runnable any more.
    public static boolean lastPostedWasReleased() {
        for (int i = 0; i < 5 && lastPosted.get() != null; ++i) System.gc();
        return lastPosted.get() == null;
    }
}
