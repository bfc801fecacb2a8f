// Analytics events and remote configuration through the Java bridge.
#include "game/sdk/FirebaseSdk.h"

#include "game/sdk/JavaBridge.h"

namespace melodrift {

namespace {
// Forwards analytics events and boolean configuration look-ups to static Java methods, keeping no
// state of its own.
const char* const kFirebaseClass = "com/qorv/gamesdk/core/firebase/FirebaseSdk";
}

FirebaseSdk& FirebaseSdk::getInstance()
{
    static FirebaseSdk instance;
    return instance;
}

void FirebaseSdk::logEvent(const std::string& name)
{
    // Java has two methods named logEvent; the signature text picks the one without a bundle.
    JavaBridge::callVoid(kFirebaseClass, "logEvent", "(Ljava/lang/String;)V", {name});
}

void FirebaseSdk::logEvent(const std::string& name, const std::vector<FirebaseEventParam>& params)
{
    // The whole list travels as one JavaBundle argument, so the call has two arguments however
    // many parameters there are.
    JavaBridge::callVoid(kFirebaseClass, "logEvent", "(Ljava/lang/String;Landroid/os/Bundle;)V", {name, JavaBundle(params)});
}

bool FirebaseSdk::getBoolRemoteConfig(const std::string& key)
{
    return JavaBridge::callBool(kFirebaseClass, "getBooleanRemoteConfig", "(Ljava/lang/String;)Z", {key});
}

} // namespace melodrift
