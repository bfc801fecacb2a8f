// The desktop stand-ins for the Java classes: ads, analytics, remote configuration, consent
// and the platform functions, each method registered under its class, name and signature.
#include "desktop/DesktopJavaHost.h"

#include "desktop/ConsentDialog.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/catalogue/SongDataManager.h"
#include "game/sdk/SdkNativeCallbacks.h"

#include <rapidjson/document.h>

#include <cstdlib>

namespace desktop {

using melodrift::JavaArg;
using melodrift::JavaValue;

namespace {

// The paths use slashes, as JNI does, and form the front of every lookup key, so they must match
// character for character what the game passes to the bridge.
const char* const kAdClass = "com/qorv/gamesdk/core/ad/AdSdk";
const char* const kFirebaseClass = "com/qorv/gamesdk/core/firebase/FirebaseSdk";
const char* const kConsentClass = "com/qorv/gamesdk/core/cmp/CMPSdk";
const char* const kFunctionsClass = "Tools/FunctionLibrary";
// The first-run song, whose title the game takes from here.
const int kFirstSongId = 10001;
// Remote configuration arrives a little before the ad SDK is ready, as it usually does.
const float kRemoteConfigDelay = 0.5f;

// Neither the index nor the type is checked here: handlers rely on callStaticMethod having matched
// the arguments to the signature, and std::get throws if the argument holds another type.
const std::string& text(const std::vector<JavaArg>& args, size_t i) { return std::get<std::string>(args[i]); }

// The match is exact and case-sensitive: "yes" counts, "YES" and "on" do not.
bool isTrue(const char* value)
{
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    if (!value) return false;
    const std::string v = value;
    return v == "1" || v == "true" || v == "yes";
}

} // namespace

// The parameter is moved from first, so the later initialisers read m_settings, not settings. That
// works because the header declares m_settings ahead of m_analytics and m_ads, and members are
// initialised in declaration order.
DesktopJavaHost::DesktopJavaHost(JavaHostSettings settings)
    : m_settings(std::move(settings)), m_analytics(m_settings.writablePath + "analytics.jsonl"),
      m_ads(m_settings.ads == "failing", m_settings.headless)
{
    // A device without ad support has no ad SDK at all: its calls fail the look-up.
    if (m_settings.ads != "none") addAdMethods();
    // The registered handlers capture this, so the host must stay at one address for as long as it
    // can be called.
    addAnalyticsMethods();
    addConsentMethods();
    addPlatformMethods();
}

JavaHostSettings DesktopJavaHost::settingsFromEnvironment(const std::string& ads, bool headless, int notch,
                                                          const std::string& writablePath)
{
    JavaHostSettings settings;
    settings.ads = ads;
    settings.headless = headless;
    settings.notch = notch;
    settings.consentRegion = isTrue(std::getenv("MELODRIFT_CONSENT_REGION"));
    settings.writablePath = writablePath;
    return settings;
}

// The three parts are joined into one key, such as "Tools/FunctionLibrary.doRate()V". Registering
// the same key again replaces the earlier handler.
void DesktopJavaHost::addMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                                Method method)
{
    m_methods[classPath + "." + name + signature] = std::move(method);
}

// False means the call was not answered, either for a mismatch or for an unregistered method, and
// result is then left as it was.
bool DesktopJavaHost::callStaticMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                                       const std::vector<JavaArg>& args, JavaValue& result)
{
    std::string returns;
    // This comes before the lookup because the handlers unpack their arguments by position and
    // type without checking them again.
    if (!fitsSignature(signature, args, returns)) {
        engine::logError("Java: %s.%s%s does not fit its %zu arguments", classPath.c_str(), method.c_str(), signature.c_str(),
                         args.size());
        return false;
    }
    // The signature is part of the key, which keeps the two logEvent overloads apart.
    const auto found = m_methods.find(classPath + "." + method + signature);
    if (found == m_methods.end()) return false;
    result = found->second(args);
    return true;
}

void DesktopJavaHost::start()
{
    // The callback uses nothing of the host; this and "remoteConfig" only identify the timer. The
    // delay is counted in scheduler time, so at 1/60 s a frame it lasts about 30 frames.
    engine::Director::getInstance().getScheduler().scheduleOnce([](float) { melodrift::onRemoteConfigLoadedNative(true); }, this,
                                                                kRemoteConfigDelay, "remoteConfig");
    if (m_settings.ads != "none") m_ads.start();
}

void DesktopJavaHost::addAdMethods()
{
    // Each of these three factories builds a handler for one ad kind. The inner lambda copies
    // kind, since the factory's parameter is gone by the time the game calls.
    auto loader = [this](AdKind kind) {
        return [this, kind](const Args&) -> JavaValue {
            m_ads.load(kind);
            return {};
        };
    };
    auto loaded = [this](AdKind kind) { return [this, kind](const Args&) -> JavaValue { return m_ads.isLoaded(kind); }; };
    auto shower = [this](AdKind kind) {
        return [this, kind](const Args&) -> JavaValue {
            m_ads.show(kind);
            return {};
        };
    };
    addMethod(kAdClass, "loadRewardAd", "()V", loader(AdKind::Reward));
    addMethod(kAdClass, "isRewardAdLoaded", "()Z", loaded(AdKind::Reward));
    addMethod(kAdClass, "showRewardAd", "()V", shower(AdKind::Reward));
    addMethod(kAdClass, "loadFullAd", "()V", loader(AdKind::Full));
    addMethod(kAdClass, "isFullAdLoaded", "()Z", loaded(AdKind::Full));
    addMethod(kAdClass, "showFullAd", "()V", shower(AdKind::Full));
    // Open ads get no load method, so a call to load one fails the lookup even when ads are
    // supported.
    addMethod(kAdClass, "isOpenAdLoaded", "()Z", loaded(AdKind::Open));
    addMethod(kAdClass, "showOpenAd", "()V", shower(AdKind::Open));
    addMethod(kAdClass, "loadBannerAd", "()V", loader(AdKind::Banner));
    addMethod(kAdClass, "isBannerLoaded", "()Z", loaded(AdKind::Banner));
    addMethod(kAdClass, "showBannerAd", "(Z)V", [this](const Args& args) -> JavaValue {
        m_ads.showBanner(std::get<bool>(args[0]));
        return {};
    });
    addMethod(kAdClass, "isBannerAdVisible", "()Z", [this](const Args&) -> JavaValue { return m_ads.isBannerVisible(); });
    addMethod(kAdClass, "getBannerAdHeightWithScale", "()F",
              [this](const Args&) -> JavaValue { return m_ads.getBannerHeight(); });
}

void DesktopJavaHost::addAnalyticsMethods()
{
    addMethod(kFirebaseClass, "logEvent", "(Ljava/lang/String;)V", [this](const Args& args) -> JavaValue {
        // The stamp comes from the engine clock, so a run on virtual time logs virtual times. This
        // overload passes an empty bundle.
        m_analytics.append(engine::Clock::getInstance().now(), text(args, 0), {});
        return {};
    });
    addMethod(kFirebaseClass, "logEvent", "(Ljava/lang/String;Landroid/os/Bundle;)V", [this](const Args& args) -> JavaValue {
        m_analytics.append(engine::Clock::getInstance().now(), text(args, 0), std::get<melodrift::JavaBundle>(args[1]));
        return {};
    });
    addMethod(kFirebaseClass, "getBooleanRemoteConfig", "(Ljava/lang/String;)Z",
              [this](const Args& args) -> JavaValue { return readRemoteBool(text(args, 0)); });
}

// The file is read and parsed on every call, so an edit shows at the next query. A missing key or
// a value that is not a JSON boolean gives false: {"x": 1} answers false for x.
bool DesktopJavaHost::readRemoteBool(const std::string& key) const
{
    const std::string path = m_settings.writablePath + "remote_config.json";
    const std::string json = engine::FileUtils::getInstance().getStringFromFile(path);
    if (json.empty()) return false;
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    // The object check must precede FindMember, which rapidjson allows only on objects.
    if (document.HasParseError() || !document.IsObject()) {
        engine::logWarning("remote config: %s is not a JSON object", path.c_str());
        return false;
    }
    // Read through a const view: rapidjson's mutable iterators compare ambiguously in C++20.
    const rapidjson::Value& settings = document;
    const auto member = settings.FindMember(key.c_str());
    // The order matters: the end iterator must not be dereferenced, and GetBool is valid only on a
    // boolean.
    return member != settings.MemberEnd() && member->value.IsBool() && member->value.GetBool();
}

void DesktopJavaHost::addConsentMethods()
{
    addMethod(kConsentClass, "isGDPRCountry", "()Z", [this](const Args&) -> JavaValue { return m_settings.consentRegion; });
    // The level, 3 or 0, reaches the game through the native callback once a button is pressed,
    // not as a result of this call.
    addMethod(kConsentClass, "startGDPR", "()V", [](const Args&) -> JavaValue {
        ConsentDialog::show([](int level) { melodrift::onGDPRShowedNative(true, level); });
        return {};
    });
}

void DesktopJavaHost::addPlatformMethods()
{
    addMethod(kFunctionsClass, "initAndroidData", "(II)V", [this](const Args& args) -> JavaValue {
        engine::log("device: window %dx%d, notch %d", std::get<int>(args[0]), std::get<int>(args[1]), m_settings.notch);
        // The notch comes from the settings; the window size passed in is only logged.
        melodrift::setTopNotchHeight(m_settings.notch);
        return {};
    });
    // This must stay the same test as the one in the constructor that registers the ad methods.
    // With "failing" it still answers true.
    addMethod(kFunctionsClass, "isSupportAdDevice", "()Z", [this](const Args&) -> JavaValue { return m_settings.ads != "none"; });
    addMethod(kFunctionsClass, "getVersionName", "()Ljava/lang/String;",
              [](const Args&) -> JavaValue { return std::string(MELODRIFT_VERSION); });
    addMethod(kFunctionsClass, "getFirstSongName", "()Ljava/lang/String;", [](const Args&) -> JavaValue {
        // The title is looked up at each call, not when the host is built, which happens in setUp
        // before the game launches.
        return melodrift::SongDataManager::getInstance().getSongDataById(kFirstSongId).SongName;
    });
    addMethod(kFunctionsClass, "doRate", "()V", [this](const Args&) -> JavaValue {
        // Headless runs are tests and automation: they never start a browser.
        if (m_settings.headless) engine::log("store page: %s (not opened in a headless run)", MELODRIFT_STORE_URL);
        else engine::Device::getInstance().openURL(MELODRIFT_STORE_URL);
        return {};
    });
    addMethod(kFunctionsClass, "doShareText", "(Ljava/lang/String;)V", [](const Args& args) -> JavaValue {
        // No share sheet on a desktop: the text goes to the clipboard, ready to paste.
        engine::Device::getInstance().setClipboardText(text(args, 0));
        engine::log("share: %s", text(args, 0).c_str());
        return {};
    });
}

} // namespace desktop
