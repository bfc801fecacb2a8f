// The shared library's entry: the JVM calls it when the Java half loads libmelodrift.so, and the
// game's calls into Java go through that JVM from then on.
#include "game/sdk/jni/JniBridge.h"

#include <jni.h>

#include <memory>

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*)
{
    melodrift::JavaBridge::setInstance(std::make_unique<melodrift::JniBridge>(vm));
    return JNI_VERSION_1_8;
}
