// The Java half of the desktop game, written in C++: it answers the static calls the game makes
// through the Java bridge and reports back through the same native callbacks JNI would call.
#pragma once

#include "desktop/AnalyticsLog.h"
#include "desktop/SimulatedAds.h"
#include "game/sdk/JavaBridge.h"

#include <functional>
#include <map>
#include <string>

namespace desktop {

struct JavaHostSettings {
    // simulated, none (a device without ad support) or failing (ads never load).
    std::string ads = "simulated";
    bool headless = false;
    // Top cut-out height in pixels, reported when the game sets the device up.
    int notch = 0;
    // Whether the user counts as being in a region that needs the consent dialog.
    bool consentRegion = false;
    // Holds analytics.jsonl and remote_config.json; ends with "/".
    std::string writablePath;
};

class DesktopJavaHost : public melodrift::JavaBridge {
public:
    explicit DesktopJavaHost(JavaHostSettings settings);

    bool callStaticMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                          const std::vector<melodrift::JavaArg>& args, melodrift::JavaValue& result) override;

    // What a device does by itself after launch: remote configuration arrives and the ad SDK
    // reports ready about a second later.
    void start();

    SimulatedAds& getAds() { return m_ads; }
    const JavaHostSettings& getSettings() const { return m_settings; }

    // The settings the desktop program runs with, from its command line and the environment.
    static JavaHostSettings settingsFromEnvironment(const std::string& ads, bool headless, int notch,
                                                    const std::string& writablePath);

private:
    using Args = std::vector<melodrift::JavaArg>;
    using Method = std::function<melodrift::JavaValue(const Args&)>;
    void addMethod(const std::string& classPath, const std::string& name, const std::string& signature, Method method);
    void addAdMethods();
    void addAnalyticsMethods();
    void addConsentMethods();
    void addPlatformMethods();
    bool readRemoteBool(const std::string& key) const;

    JavaHostSettings m_settings;
    AnalyticsLog m_analytics;
    SimulatedAds m_ads;
    // Keyed by class path, method name and signature, as JNI looks methods up.
    std::map<std::string, Method> m_methods;
};

} // namespace desktop
