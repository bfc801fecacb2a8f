// Holds the installed bridge and turns failed look-ups into the default answers.
#include "game/sdk/JavaBridge.h"

namespace melodrift {

namespace {

// Routes the typed calls through the single installed bridge and checks argument lists against JNI
// signatures. The typed calls share one template, which asks the bridge and then takes the result
// if it holds the wanted type, so a caller cannot tell a failed call from a genuine false, 0 or
// empty answer. The bridge is owned by a function-local static; installing another destroys the
// previous one and ends the pointers obtained from getInstance.
std::unique_ptr<JavaBridge>& installed()
{
    static std::unique_ptr<JavaBridge> bridge;
    return bridge;
}

template <typename T>
T call(const std::string& classPath, const std::string& method, const std::string& signature, const std::vector<JavaArg>& args)
{
    JavaValue result;
    auto* bridge = JavaBridge::getInstance();
    if (!bridge || !bridge->callStaticMethod(classPath, method, signature, args, result)) return T{};
    // No conversion takes place: an int result read as bool gives false, whatever the number.
    if (const T* value = std::get_if<T>(&result)) return *value;
    return T{};
}

// Reads one type descriptor at `i` and moves past it.
bool readType(const std::string& signature, size_t& i, std::string& out)
{
    // Remembered so that array brackets stay part of the descriptor: "[I" comes out whole.
    const size_t start = i;
    while (i < signature.size() && signature[i] == '[') ++i;
    if (i >= signature.size()) return false;
    if (signature[i] == 'L') {
        const size_t end = signature.find(';', i);
        if (end == std::string::npos) return false;
        // In "(Ljava/lang/String;)V" with i at 1, the semicolon is at 18, so i moves to 19, the
        // closing parenthesis.
        i = end + 1;
    } else {
        ++i;
    }
    out = signature.substr(start, i - start);
    return true;
}

// The cases follow the order of the alternatives in JavaArg; a change to that variant has to be
// matched here.
const char* descriptorOf(const JavaArg& arg)
{
    switch (arg.index()) {
    case 0: return "I";
    case 1: return "F";
    case 2: return "Z";
    case 3: return "Ljava/lang/String;";
    default: return "Landroid/os/Bundle;";
    }
}

} // namespace

bool JavaBridge::fitsSignature(const std::string& signature, const std::vector<JavaArg>& args, std::string& returnType)
{
    if (signature.empty() || signature[0] != '(') return false;
    size_t i = 1;
    size_t count = 0;
    // For "(II)V" and two ints, i goes 1, 2, 3 and count reaches 2. The count is tested before
    // args is indexed, so a surplus parameter fails instead of reading past the end.
    while (i < signature.size() && signature[i] != ')') {
        std::string param;
        if (!readType(signature, i, param) || count >= args.size() || param != descriptorOf(args[count])) return false;
        ++count;
    }
    // Reaching the end of the text means the closing parenthesis is missing; a lower count means
    // arguments are left over.
    if (i >= signature.size() || count != args.size()) return false;
    ++i;
    // Nothing may follow the return type, so "()VV" fails. returnType can be filled even when the
    // answer is false: "()J" leaves "J" in it.
    if (!readType(signature, i, returnType) || i != signature.size()) return false;
    return returnType == "V" || returnType == "Z" || returnType == "I" || returnType == "F" || returnType == "Ljava/lang/String;";
}

void JavaBridge::setInstance(std::unique_ptr<JavaBridge> bridge) { installed() = std::move(bridge); }

JavaBridge* JavaBridge::getInstance() { return installed().get(); }

void JavaBridge::callVoid(const std::string& classPath, const std::string& method, const std::string& signature,
                          const std::vector<JavaArg>& args)
{
    call<std::monostate>(classPath, method, signature, args);
}

bool JavaBridge::callBool(const std::string& classPath, const std::string& method, const std::string& signature,
                          const std::vector<JavaArg>& args)
{
    return call<bool>(classPath, method, signature, args);
}

int JavaBridge::callInt(const std::string& classPath, const std::string& method, const std::string& signature,
                        const std::vector<JavaArg>& args)
{
    return call<int>(classPath, method, signature, args);
}

float JavaBridge::callFloat(const std::string& classPath, const std::string& method, const std::string& signature,
                            const std::vector<JavaArg>& args)
{
    return call<float>(classPath, method, signature, args);
}

std::string JavaBridge::callString(const std::string& classPath, const std::string& method, const std::string& signature,
                                   const std::vector<JavaArg>& args)
{
    return call<std::string>(classPath, method, signature, args);
}

} // namespace melodrift
