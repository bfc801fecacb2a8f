// The Java bridge over real JNI: every call finds its class and static method at the moment of
// the call and deletes the local references it made before it returns.
#pragma once

#include "game/sdk/JavaBridge.h"

#include <jni.h>

namespace melodrift {

class JniBridge : public JavaBridge {
public:
    explicit JniBridge(JavaVM* vm) : m_vm(vm) {}

    bool callStaticMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                          const std::vector<JavaArg>& args, JavaValue& result) override;

    // The calling thread's environment, attaching the thread if it is new to the JVM.
    static JNIEnv* getEnv(JavaVM* vm);

private:
    JavaVM* m_vm;
};

// Logs and clears a pending Java exception; true if there was one.
bool clearJavaException(JNIEnv* env, const char* what);

} // namespace melodrift
