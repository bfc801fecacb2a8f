// The native methods the Java half calls, exported under their JNI names: the SDK's engine
// adapter class com.qorv.gamesdk.core.engine.EngineAdapter, the platform-functions class
// Tools.FunctionLibrary and com.tjor.gamesdk.BaseSdk.BaseSdk.
#include "engine/base/MainThreadQueue.h"
#include "game/sdk/SdkNativeCallbacks.h"
#include "game/sdk/jni/JniBridge.h"
#include "game/sdk/jni/JniText.h"

#include <jni.h>

#include <memory>

// Builds the symbol under which the JVM looks up a native method: onFullAdClosedNative becomes
// Java_com_qorv_gamesdk_core_engine_EngineAdapter_onFullAdClosedNative. The package, class and
// method names must match the Java side exactly, or the first call there fails with
// UnsatisfiedLinkError. The exported functions only convert their arguments and forward them,
// except the last one, which queues a Java Runnable for the main thread.
#define MELODRIFT_ADAPTER(name) Java_com_qorv_gamesdk_core_engine_EngineAdapter_##name

using namespace melodrift;

namespace {

// Keeps a Java object alive across the hop to the main thread; the last copy of the task
// releases it.
class GlobalRef {
public:
    // The reference passed to a native method is valid only on that thread and until the method
    // returns, so a global one is taken. The JavaVM is kept instead of env because env cannot be
    // used on another thread.
    GlobalRef(JNIEnv* env, jobject object) : m_object(env->NewGlobalRef(object)) { env->GetJavaVM(&m_vm); }
    ~GlobalRef()
    {
        if (!m_object) return;
        // The last owner may let go on either the posting or the main thread, so the environment
        // is fetched for whichever thread this runs on.
        if (JNIEnv* env = JniBridge::getEnv(m_vm)) env->DeleteGlobalRef(m_object);
    }
    // A copy would delete the same global reference twice; sharing goes through the shared_ptr in
    // nativeRunOnGLThread instead.
    GlobalRef(const GlobalRef&) = delete;
    GlobalRef& operator=(const GlobalRef&) = delete;
    JavaVM* vm() const { return m_vm; }
    jobject get() const { return m_object; }

private:
    JavaVM* m_vm = nullptr;
    jobject m_object;
};

void runRunnable(const GlobalRef& runnable)
{
    JNIEnv* env = JniBridge::getEnv(runnable.vm());
    if (!env || !runnable.get()) return;
    // Runnable is a core Java class, so FindClass can resolve it even on a thread attached from
    // native code, where application classes may not be visible.
    jclass runnableClass = env->FindClass("java/lang/Runnable");
    if (clearJavaException(env, "java/lang/Runnable") || !runnableClass) return;
    const jmethodID run = env->GetMethodID(runnableClass, "run", "()V");
    // The exception check comes first so that a failed lookup is cleared even though run is then
    // null.
    if (!clearJavaException(env, "java/lang/Runnable.run") && run) {
        env->CallVoidMethod(runnable.get(), run);
        // An exception thrown by the Runnable ends here; left pending, it would upset the next JNI
        // call made on this thread.
        clearJavaException(env, "java/lang/Runnable.run");
    }
    // On a thread attached from native code there is no return to Java that would free local
    // references, so each task has to delete its own.
    env->DeleteLocalRef(runnableClass);
}

} // namespace

extern "C" {

// The macro gives the exported function a different name, so the call in the body reaches the
// plain onAdInitializedNative and not itself. The same holds for the other adapter functions
// below.
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onAdInitializedNative)(JNIEnv*, jclass) { onAdInitializedNative(); }
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onRewardAdLoadedNative)(JNIEnv*, jclass) { onRewardAdLoadedNative(); }
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onRewardAdLoadFailedNative)(JNIEnv*, jclass, jint code)
{
    onRewardAdLoadFailedNative(code);
}
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onRewardAdViewedNative)(JNIEnv*, jclass) { onRewardAdViewedNative(); }
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onRewardAdCanceledNative)(JNIEnv*, jclass) { onRewardAdCanceledNative(); }
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onRewardAdClickedNative)(JNIEnv* env, jclass, jstring info)
{
    // Converted before forwarding, because the jstring is valid only during this call while the
    // std::string can outlive it. A null info arrives as an empty string.
    onRewardAdClickedNative(toUtf8(env, info));
}
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onRewardAdImpressionNative)(JNIEnv* env, jclass, jstring info)
{
    onRewardAdImpressionNative(toUtf8(env, info));
}
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onFullAdLoadedNative)(JNIEnv*, jclass) { onFullAdLoadedNative(); }
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onFullAdLoadFailedNative)(JNIEnv*, jclass, jint code) { onFullAdLoadFailedNative(code); }
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onFullAdClosedNative)(JNIEnv*, jclass, jint code) { onFullAdClosedNative(code); }
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onFullAdClickedNative)(JNIEnv* env, jclass, jstring info)
{
    onFullAdClickedNative(toUtf8(env, info));
}
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onFullAdImpressionNative)(JNIEnv* env, jclass, jstring info)
{
    onFullAdImpressionNative(toUtf8(env, info));
}
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onOpenAdLoadedNative)(JNIEnv*, jclass) { onOpenAdLoadedNative(); }
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onOpenAdLoadFailedNative)(JNIEnv*, jclass, jint code) { onOpenAdLoadFailedNative(code); }
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onOpenAdClosedNative)(JNIEnv*, jclass) { onOpenAdClosedNative(); }
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onOpenAdClickedNative)(JNIEnv* env, jclass, jstring info)
{
    onOpenAdClickedNative(toUtf8(env, info));
}
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onOpenAdImpressionNative)(JNIEnv* env, jclass, jstring info)
{
    onOpenAdImpressionNative(toUtf8(env, info));
}
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onBannerAdLoadedNative)(JNIEnv*, jclass) { onBannerAdLoadedNative(); }
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onBannerAdLoadFailedNative)(JNIEnv*, jclass, jint code)
{
    onBannerAdLoadFailedNative(code);
}
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onBannerAdShownNative)(JNIEnv*, jclass) { onBannerAdShownNative(); }
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onBannerAdClickedNative)(JNIEnv* env, jclass, jstring info)
{
    onBannerAdClickedNative(toUtf8(env, info));
}
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onBannerAdImpressionNative)(JNIEnv* env, jclass, jstring info)
{
    onBannerAdImpressionNative(toUtf8(env, info));
}
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onPaidEventNative)(JNIEnv* env, jclass, jstring adUnit, jstring network, jstring format,
                                                            jstring placement, jstring currency, jdouble value, jstring precision)
{
    // Six of the seven arguments are texts, so swapping two of them would still compile; the order
    // here has to follow the Java declaration. A null text becomes empty.
    onPaidEventNative(toUtf8(env, adUnit), toUtf8(env, network), toUtf8(env, format), toUtf8(env, placement),
                      toUtf8(env, currency), value, toUtf8(env, precision));
}
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onRemoteConfigLoadedNative)(JNIEnv*, jclass, jboolean success)
{
    // jboolean is an 8-bit integer, and the comparison turns it into a real bool: only the value 1
    // counts as success.
    onRemoteConfigLoadedNative(success == JNI_TRUE);
}
JNIEXPORT void JNICALL MELODRIFT_ADAPTER(onGDPRShowedNative)(JNIEnv*, jclass, jboolean shown, jint level)
{
    onGDPRShowedNative(shown == JNI_TRUE, level);
}

// Written out in full because the macro covers only the adapter class; this method belongs to
// FunctionLibrary in the Java package Tools.
JNIEXPORT void JNICALL Java_Tools_FunctionLibrary_setTopNotchHeight(JNIEnv*, jclass, jint height) { setTopNotchHeight(height); }

JNIEXPORT void JNICALL Java_com_tjor_gamesdk_BaseSdk_BaseSdk_nativeRunOnGLThread(JNIEnv* env, jclass, jobject runnable)
{
    auto holder = std::make_shared<GlobalRef>(env, runnable);
    // The task captures the shared_ptr by value, so copying the task shares one GlobalRef and the
    // Runnable stays alive until the last copy is gone.
    engine::MainThreadQueue::getInstance().post([holder] { runRunnable(*holder); });
}

} // extern "C"
