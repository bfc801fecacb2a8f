// The one road from the game to the Java half: a static method called by class path, name and
// JNI signature. Implemented over real JNI and, on the desktop, by the host that stands in for Java.
#pragma once

#include "game/sdk/FirebaseEventParam.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace melodrift {

// An analytics parameter list, passed to Java as an android.os.Bundle.
using JavaBundle = std::vector<FirebaseEventParam>;
using JavaArg = std::variant<int, float, bool, std::string, JavaBundle>;
// What the method returned, as its signature says; monostate for void.
using JavaValue = std::variant<std::monostate, bool, int, float, std::string>;

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // False when the class or the method is missing, the arguments do not fit the signature
    // or the method failed: the caller then gets the default answer.
    virtual bool callStaticMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                                  const std::vector<JavaArg>& args, JavaValue& result) = 0;

    // The implementation every call goes through; with none installed every look-up fails.
    static void setInstance(std::unique_ptr<JavaBridge> bridge);
    static JavaBridge* getInstance();

    // True when the arguments match the signature's parameters one for one and its return
    // type is void, boolean, int, float or String; `returnType` receives that descriptor.
    static bool fitsSignature(const std::string& signature, const std::vector<JavaArg>& args, std::string& returnType);

    // Typed calls; a failed look-up answers false, 0, 0.0 or the empty text.
    static void callVoid(const std::string& classPath, const std::string& method, const std::string& signature,
                         const std::vector<JavaArg>& args = {});
    static bool callBool(const std::string& classPath, const std::string& method, const std::string& signature,
                         const std::vector<JavaArg>& args = {});
    static int callInt(const std::string& classPath, const std::string& method, const std::string& signature,
                       const std::vector<JavaArg>& args = {});
    static float callFloat(const std::string& classPath, const std::string& method, const std::string& signature,
                           const std::vector<JavaArg>& args = {});
    static std::string callString(const std::string& classPath, const std::string& method, const std::string& signature,
                                  const std::vector<JavaArg>& args = {});
};

} // namespace melodrift
