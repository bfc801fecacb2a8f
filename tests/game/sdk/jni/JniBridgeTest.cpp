// The JNI bridge against a real JVM in this process: the stand-in Java classes record what
// they are called with and call the native methods back.
#include "game/sdk/jni/JniBridge.h"
#include "engine/base/MainThreadQueue.h"
#include "game/core/GDataManager.h"
#include "game/sdk/AdSdk.h"
#include "game/sdk/GDPRSdk.h"
#include "game/sdk/PlatformFunc.h"
#include "game/sdk/SdkTools.h"
#include "tests/game/sdk/SdkTestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <sstream>

namespace {

using namespace melodrift;

// A JVM can be created only once per process: every test shares this one.
JavaVM* testJvm()
{
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + MELODRIFT_JAVA_STANDIN_JAR;
        // The stand-ins load libmelodrift.so from here, the library this program is linked with.
        std::string libraryPath = std::string("-Djava.library.path=") + MELODRIFT_NATIVE_LIBRARY_DIR;
        JavaVMOption options[3];
        options[0].optionString = classPath.data();
        options[1].optionString = libraryPath.data();
        options[2].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

class JniBridgeTest : public tests::SdkTest {
protected:
    void SetUp() override
    {
        tests::SdkTest::SetUp();
        m_vm = testJvm();
        ASSERT_NE(m_vm, nullptr);
        JavaBridge::setInstance(std::make_unique<JniBridge>(m_vm));
        m_env = JniBridge::getEnv(m_vm);
        setStaticInt("com/qorv/gamesdk/core/ad/AdSdk", "failNextFullLoad", 0);
        setStaticBool("com/qorv/gamesdk/core/cmp/CMPSdk", "inConsentRegion", true);
        takeCalls();
    }

    std::string takeCalls() { return JavaBridge::callString("melodrift/test/Recorder", "take", "()Ljava/lang/String;"); }

    void setStaticBool(const char* cls, const char* field, bool value)
    {
        jclass c = m_env->FindClass(cls);
        m_env->SetStaticBooleanField(c, m_env->GetStaticFieldID(c, field, "Z"), value);
        m_env->DeleteLocalRef(c);
    }

    void setStaticInt(const char* cls, const char* field, int value)
    {
        jclass c = m_env->FindClass(cls);
        m_env->SetStaticIntField(c, m_env->GetStaticFieldID(c, field, "I"), value);
        m_env->DeleteLocalRef(c);
    }

    JavaVM* m_vm = nullptr;
    JNIEnv* m_env = nullptr;
};

TEST_F(JniBridgeTest, EventParametersBecomeATypedBundleInListOrder)
{
    auto& sdk = SdkTools::getInstance();
    FirebaseEventParam unknown("skipped", 1);
    unknown.type = 7;
    sdk.logFBParamsEvent("show_Ingame", {FirebaseEventParam("Song_id", 3), FirebaseEventParam("Position", "Main"),
                                         FirebaseEventParam("ok", true), unknown, FirebaseEventParam("ratio", 0.5)});
    sdk.logFBParamsEvent("empty_params", {});
    sdk.logFBNullParamEvent("app_start");
    EXPECT_EQ(takeCalls(), "logEvent show_Ingame {Song_id=int:3, Position=string:Main, ok=bool:true, ratio=double:0.5}\n"
                           "logEvent empty_params {}\n"
                           "logEvent app_start");
}

TEST_F(JniBridgeTest, CallsLeaveNoLocalReferencesBehind)
{
    // The JVM's checks (-Xcheck:jni) print a warning on stdout once a thread holds more local
    // references than it planned for; a leak per call would pass that mark long before the end.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 200; ++i) {
        SdkTools::getInstance().logFBParamsEvent("e", {FirebaseEventParam("a", 1), FirebaseEventParam("b", "text")});
        PlatformFunc::getFirstSongName();
        JavaBridge::callBool("com/nowhere/Missing", "x", "()Z");
    }
    takeCalls();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("exceeds capacity"), std::string::npos) << printed;
}

TEST_F(JniBridgeTest, MissingClassOrMethodIsAFailedLookUpAndLeavesNoPendingException)
{
    JavaValue result;
    struct Case {
        const char* cls;
        const char* method;
        const char* signature;
    };
    const Case cases[] = {
        {"com/nowhere/Missing", "isRewardAdLoaded", "()Z"},
        {"com/qorv/gamesdk/core/ad/AdSdk", "noSuchMethod", "()Z"},
        {"com/qorv/gamesdk/core/ad/AdSdk", "isRewardAdLoaded", "()I"},
        {"com/qorv/gamesdk/core/ad/AdSdk", "isRewardAdLoaded", "(I)Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.method + c.signature);
        EXPECT_FALSE(JavaBridge::getInstance()->callStaticMethod(c.cls, c.method, c.signature, {}, result));
        EXPECT_FALSE(m_env->ExceptionCheck());
    }
    EXPECT_FALSE(JavaBridge::callBool("com/nowhere/Missing", "x", "()Z"));
    EXPECT_EQ(JavaBridge::callString("com/nowhere/Missing", "x", "()Ljava/lang/String;"), "");
    EXPECT_EQ(JavaBridge::callFloat("com/nowhere/Missing", "x", "()F"), 0.f);
    // The bridge still works afterwards.
    EXPECT_EQ(PlatformFunc::getVersionName(), "2.4.1");
}

TEST_F(JniBridgeTest, PlatformFunctionsPassTextBothWaysAndReportTheNotch)
{
    EXPECT_TRUE(PlatformFunc::isSupportAdDevice());
    EXPECT_EQ(PlatformFunc::getFirstSongName(), "Twinkle \u2728 Star \U0001F3B5");
    PlatformFunc::shareText("I played \U0001F3B9 \u4E2D\u6587");
    PlatformFunc::rateGame();
    PlatformFunc::initAndroidData(720, 1280);
    EXPECT_EQ(takeCalls(), "doShareText I played \U0001F3B9 \u4E2D\u6587\ndoRate\ninitAndroidData 720x1280");
    EXPECT_EQ(GDataManager::getInstance().getTopNotchHeight(), 88);
}

TEST_F(JniBridgeTest, ConsentDialogReportsThroughTheNativeCallbackOrAnswersAtOnceOutsideTheRegion)
{
    std::vector<std::pair<bool, int>> results;
    GDPRSdk::getInstance().startGDPR([&](bool shown, int level) { results.emplace_back(shown, level); });
    EXPECT_EQ(takeCalls(), "startGDPR");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::make_pair(true, 2));

    setStaticBool("com/qorv/gamesdk/core/cmp/CMPSdk", "inConsentRegion", false);
    GDPRSdk::getInstance().startGDPR([&](bool shown, int level) { results.emplace_back(shown, level); });
    EXPECT_EQ(takeCalls(), "");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], std::make_pair(true, 3));
}

TEST_F(JniBridgeTest, LoadReportsFireTheStoredCallbacksOnce)
{
    auto& ads = AdSdk::getInstance();
    int loaded = 0;
    std::vector<int> failures;
    ads.loadRewardAd([&] { ++loaded; }, [&](int code) { failures.push_back(code); });
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(ads.isRewardAdLoaded());

    setStaticInt("com/qorv/gamesdk/core/ad/AdSdk", "failNextFullLoad", 5);
    ads.loadFullAd([&] { ++loaded; }, [&](int code) { failures.push_back(code); });
    EXPECT_EQ(failures, std::vector<int>{5});
    // The failure cleared the loaded callback too: a late report finds nothing.
    ads.onFullAdLoaded();
    EXPECT_EQ(loaded, 1);

    int shown = 0;
    ads.showBannerAd(
        true, nullptr, [&] { ++shown; }, nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ads.isBannerAdVisible());
    EXPECT_FLOAT_EQ(ads.getBannerAdHeightWithScale(), 96.5f);
    EXPECT_EQ(takeCalls(), "loadRewardAd\nloadFullAd\nshowBannerAd true");
}

TEST_F(JniBridgeTest, RewardedVideoShowsAfterADelayAndReportsTheEndLater)
{
    auto& sdk = SdkTools::getInstance();
    sdk.setIsSupportAdDevice(true);
    int viewed = 0;
    int cancelled = 0;
    std::string impression;
    AdSdk::getInstance().showRewardAdVideo([&] { ++viewed; }, [&] { ++cancelled; }, nullptr,
                                           [&](const std::string& info) { impression = info; });
    EXPECT_EQ(takeCalls(), "");
    advance(0.12f);
    EXPECT_EQ(takeCalls(), "showRewardAd");
    EXPECT_EQ(impression, "reward impression \U0001F3B5");
    EXPECT_EQ(viewed, 0);
    advance(0.12f);
    EXPECT_EQ(viewed, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(JniBridgeTest, RunnablesFromJavaThreadsRunOnTheMainThreadAndAreReleasedAfterwards)
{
    auto& queue = engine::MainThreadQueue::getInstance();
    queue.runPending();
    JavaBridge::callVoid("com/tjor/gamesdk/BaseSdk/BaseSdk", "postFromWorker", "(Ljava/lang/String;)V", {std::string("work")});
    EXPECT_EQ(takeCalls(), "");
    queue.runPending();
    EXPECT_EQ(takeCalls(), "ran work on main");
    EXPECT_TRUE(JavaBridge::callBool("com/tjor/gamesdk/BaseSdk/BaseSdk", "lastPostedWasReleased", "()Z"));
}

// The JNI name of a native method: "Java_", the class path with '/' as '_', '_', the method;
// an underscore inside a name is written "_1".
std::string jniName(const std::string& classPath, const std::string& method)
{
    std::string name = "Java_";
    auto append = [&](const std::string& part) {
        for (char c : part) {
            if (c == '/') name += '_';
            else if (c == '_') name += "_1";
            else name += c;
        }
    };
    append(classPath);
    name += '_';
    append(method);
    return name;
}

TEST_F(JniBridgeTest, EveryNativeMethodOfTheJavaHalfIsExportedUnderItsJniName)
{
    std::istringstream lines(JavaBridge::callString("melodrift/test/NativeMethods", "list", "()Ljava/lang/String;"));
    std::string cls;
    std::string method;
    int count = 0;
    while (lines >> cls >> method) {
        ++count;
        EXPECT_NE(dlsym(RTLD_DEFAULT, jniName(cls, method).c_str()), nullptr) << jniName(cls, method);
    }
    EXPECT_EQ(count, 27);
}

} // namespace
