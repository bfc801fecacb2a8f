// Native face of the Java analytics and remote-configuration SDK.
#pragma once

#include "game/sdk/FirebaseEventParam.h"

#include <string>
#include <vector>

namespace melodrift {

class FirebaseSdk {
public:
    static FirebaseSdk& getInstance();
    FirebaseSdk(const FirebaseSdk&) = delete;
    FirebaseSdk& operator=(const FirebaseSdk&) = delete;

    void logEvent(const std::string& name);
    // Always sends a bundle, an empty one for an empty list.
    void logEvent(const std::string& name, const std::vector<FirebaseEventParam>& params);
    // False when the Java side cannot answer.
    bool getBoolRemoteConfig(const std::string& key);

private:
    FirebaseSdk() = default;
};

} // namespace melodrift
