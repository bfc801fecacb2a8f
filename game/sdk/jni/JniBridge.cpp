// Argument conversion (ints, floats, bools, texts, analytics bundles), the static call picked
// by the signature's return type, and the clean-up of local references.
#include "game/sdk/jni/JniBridge.h"

#include "engine/base/Log.h"
#include "game/sdk/jni/JniText.h"

namespace melodrift {

namespace {

// Deletes the local reference when the call is over.
class LocalRef {
public:
    // Takes over a local reference the caller already holds; no new reference is made, so the same
    // object must not be given to two LocalRefs or deleted by hand.
    LocalRef(JNIEnv* env, jobject object) : m_env(env), m_object(object) {}
    ~LocalRef()
    {
        // DeleteLocalRef is among the few JNI calls allowed while an exception is pending, so a
        // LocalRef may go out of scope before the exception is cleared.
        if (m_object) m_env->DeleteLocalRef(m_object);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    // Lets a std::vector hold LocalRefs; the source is set to null so that only the new owner
    // deletes the reference.
    LocalRef(LocalRef&& other) noexcept : m_env(other.m_env), m_object(other.m_object) { other.m_object = nullptr; }
    jobject get() const { return m_object; }

private:
    JNIEnv* m_env;
    jobject m_object;
};

// An android.os.Bundle with each parameter put by its type, in order; other types are skipped.
jobject newBundle(JNIEnv* env, const JavaBundle& params)
{
    LocalRef bundleClass(env, env->FindClass("android/os/Bundle"));
    if (clearJavaException(env, "android/os/Bundle") || !bundleClass.get()) return nullptr;
    auto cls = static_cast<jclass>(bundleClass.get());
    const jmethodID create = env->GetMethodID(cls, "<init>", "()V");
    const jmethodID putInt = env->GetMethodID(cls, "putInt", "(Ljava/lang/String;I)V");
    const jmethodID putString = env->GetMethodID(cls, "putString", "(Ljava/lang/String;Ljava/lang/String;)V");
    const jmethodID putBoolean = env->GetMethodID(cls, "putBoolean", "(Ljava/lang/String;Z)V");
    const jmethodID putDouble = env->GetMethodID(cls, "putDouble", "(Ljava/lang/String;D)V");
    if (clearJavaException(env, "android/os/Bundle methods") || !create || !putInt || !putString || !putBoolean || !putDouble)
        return nullptr;
    // Held as a plain reference because it is the return value: the caller owns it and must delete
    // it, as callStaticMethod does by wrapping it in a LocalRef.
    jobject bundle = env->NewObject(cls, create);
    if (clearJavaException(env, "new android/os/Bundle") || !bundle) return nullptr;
    for (const auto& param : params) {
        // Scoped to one pass of the loop, so the number of live local references does not grow
        // with the number of parameters.
        LocalRef key(env, newJavaString(env, param.name));
        switch (param.type) {
        case FirebaseEventParam::TypeInt:
            // The variadic call carries no type information, so each cast must match the letter in
            // the method's descriptor: jint for I, jboolean for Z, jdouble for D.
            env->CallVoidMethod(bundle, putInt, key.get(), static_cast<jint>(param.intValue));
            break;
        case FirebaseEventParam::TypeString: {
            LocalRef value(env, newJavaString(env, param.stringValue));
            env->CallVoidMethod(bundle, putString, key.get(), value.get());
            break;
        }
        case FirebaseEventParam::TypeBool:
            env->CallVoidMethod(bundle, putBoolean, key.get(), static_cast<jboolean>(param.boolValue));
            break;
        case FirebaseEventParam::TypeDouble:
            env->CallVoidMethod(bundle, putDouble, key.get(), static_cast<jdouble>(param.doubleValue));
            break;
        default: break;
        }
        // An exception from one put is logged and cleared here, so the next pass can make JNI
        // calls again and the remaining parameters are still added.
        clearJavaException(env, "android/os/Bundle put");
    }
    return bundle;
}

} // namespace

bool clearJavaException(JNIEnv* env, const char* what)
{
    if (!env->ExceptionCheck()) return false;
    // The throwable has to be fetched before ExceptionClear, which drops it, and the clear has to
    // come before toString, because ordinary JNI calls are not allowed with an exception pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string description;
    if (thrown) {
        LocalRef throwable(env, thrown);
        LocalRef throwableClass(env, env->GetObjectClass(thrown));
        const jmethodID toString =
            env->GetMethodID(static_cast<jclass>(throwableClass.get()), "toString", "()Ljava/lang/String;");
        if (toString) {
            LocalRef text(env, env->CallObjectMethod(thrown, toString));
            if (!env->ExceptionCheck()) description = toUtf8(env, static_cast<jstring>(text.get()));
        }
        // Looking up or running toString can itself throw; this drops that second exception, and
        // the log line then has an empty description.
        env->ExceptionClear();
    }
    engine::log("Java: %s: %s", what, description.c_str());
    return true;
}

JNIEnv* JniBridge::getEnv(JavaVM* vm)
{
    JNIEnv* env = nullptr;
    // Succeeds when the thread is already attached; otherwise the next line attaches it. A JNIEnv
    // belongs to one thread, so callers fetch it here for each use instead of storing it, and must
    // check for null.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) return env;
    engine::logError("Java: cannot attach the thread to the JVM");
    return nullptr;
}

bool JniBridge::callStaticMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                                 const std::vector<JavaArg>& args, JavaValue& result)
{
    std::string returns;
    // Checked before any JNI work, since the JVM does not verify that the jvalue array agrees with
    // the signature. The switch below reads returns[0], so a successful check must leave returns
    // non-empty.
    if (!fitsSignature(signature, args, returns)) {
        engine::logError("Java: %s.%s%s does not fit its %zu arguments", classPath.c_str(), method.c_str(), signature.c_str(),
                         args.size());
        return false;
    }
    JNIEnv* env = getEnv(m_vm);
    if (!env) return false;

    LocalRef classRef(env, env->FindClass(classPath.c_str()));
    if (clearJavaException(env, classPath.c_str()) || !classRef.get()) return false;
    auto cls = static_cast<jclass>(classRef.get());
    const jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    // An unknown method leaves a Java exception pending, which is cleared here. The logged text
    // joins all three parts: "a/B", "f" and "(I)V" give "a/B.f(I)V". Up to this point a failure
    // leaves result untouched.
    if (clearJavaException(env, (classPath + "." + method + signature).c_str()) || !id) return false;

    std::vector<jvalue> values(args.size());
    // Owns the strings and bundles whose raw references sit in values, so it must live until the
    // Java call has returned.
    std::vector<LocalRef> objects;
    objects.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const JavaArg& arg = args[i];
        if (const int* v = std::get_if<int>(&arg)) {
            // jvalue is a union, and the JVM reads the member named by the signature, so each
            // branch must fill the one for its type: i, f, z or l.
            values[i].i = *v;
        } else if (const float* f = std::get_if<float>(&arg)) {
            values[i].f = *f;
        } else if (const bool* b = std::get_if<bool>(&arg)) {
            values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        } else if (const std::string* text = std::get_if<std::string>(&arg)) {
            objects.emplace_back(env, newJavaString(env, *text));
            values[i].l = objects.back().get();
        } else {
            objects.emplace_back(env, newBundle(env, std::get<JavaBundle>(arg)));
            // Gives up before the Java method is called; newBundle has already logged and cleared
            // any exception behind the null.
            if (!objects.back().get()) return false;
            values[i].l = objects.back().get();
        }
    }

    const std::string what = classPath + "." + method;
    switch (returns[0]) {
    case 'V':
        // The "A" variants take their arguments as an array, which suits a count known only at run
        // time.
        env->CallStaticVoidMethodA(cls, id, values.data());
        result = std::monostate{};
        break;
    case 'Z': result = env->CallStaticBooleanMethodA(cls, id, values.data()) == JNI_TRUE; break;
    case 'I': result = static_cast<int>(env->CallStaticIntMethodA(cls, id, values.data())); break;
    case 'F': result = static_cast<float>(env->CallStaticFloatMethodA(cls, id, values.data())); break;
    default: {
        // Every other return type is handled as a Java string, so the cast holds only for methods
        // that return String. With an exception pending the text is not read, because string
        // functions may not be called then.
        LocalRef text(env, env->CallStaticObjectMethodA(cls, id, values.data()));
        if (!env->ExceptionCheck()) result = toUtf8(env, static_cast<jstring>(text.get()));
        break;
    }
    }
    // A primitive call that threw still returns some value, already stored in result above, so it
    // is wiped and the caller sees false with an empty result.
    if (clearJavaException(env, what.c_str())) {
        result = std::monostate{};
        return false;
    }
    return true;
}

} // namespace melodrift
