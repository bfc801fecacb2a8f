// The argument check both bridges make before a call: JNI would crash on a mismatch.
#include "game/sdk/JavaBridge.h"

#include <gtest/gtest.h>

namespace {

using melodrift::JavaArg;
using melodrift::JavaBridge;

TEST(JavaBridge, ArgumentsMustMatchTheSignatureOneForOne)
{
    const melodrift::JavaBundle bundle;
    struct Case {
        const char* signature;
        std::vector<JavaArg> args;
        bool fits;
        const char* returns;
    };
    const Case cases[] = {
        {"()V", {}, true, "V"},
        {"(II)V", {1, 2}, true, "V"},
        {"(Z)V", {true}, true, "V"},
        {"(F)F", {0.5f}, true, "F"},
        {"(Ljava/lang/String;Landroid/os/Bundle;)V", {std::string("e"), bundle}, true, "V"},
        {"()Ljava/lang/String;", {}, true, "Ljava/lang/String;"},
        {"(I)V", {true}, false, ""},
        {"(I)V", {}, false, ""},
        {"()V", {1}, false, ""},
        {"(Ljava/lang/String;)V", {bundle}, false, ""},
        // Return types the bridge cannot hand back, and malformed signatures.
        {"()J", {}, false, ""},
        {"()[I", {}, false, ""},
        {"(Ljava/lang/String)V", {std::string("e")}, false, ""},
        {"(I", {1}, false, ""},
        {"I)V", {1}, false, ""},
        {"()VV", {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        std::string returns;
        EXPECT_EQ(JavaBridge::fitsSignature(c.signature, c.args, returns), c.fits);
        if (c.fits) {
            EXPECT_EQ(returns, c.returns);
        }
    }
}

TEST(JavaBridge, WithoutAnInstalledBridgeEveryCallAnswersTheDefault)
{
    JavaBridge::setInstance(nullptr);
    EXPECT_FALSE(JavaBridge::callBool("Tools/FunctionLibrary", "isSupportAdDevice", "()Z"));
    EXPECT_EQ(JavaBridge::callInt("a/B", "c", "()I"), 0);
    EXPECT_EQ(JavaBridge::callFloat("a/B", "c", "()F"), 0.f);
    EXPECT_EQ(JavaBridge::callString("Tools/FunctionLibrary", "getVersionName", "()Ljava/lang/String;"), "");
}

} // namespace
