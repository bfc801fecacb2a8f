// Text between the game's UTF-8 and Java strings, through UTF-16 so that characters outside
// the Basic Multilingual Plane survive (JNI's own "UTF" is a modified encoding).
#pragma once

#include <jni.h>

#include <string>

namespace melodrift {

// A new local reference, or null when the JVM is out of memory.
jstring newJavaString(JNIEnv* env, const std::string& utf8);
// Empty for a null reference.
std::string toUtf8(JNIEnv* env, jstring text);

} // namespace melodrift
