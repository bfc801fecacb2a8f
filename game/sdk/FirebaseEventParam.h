// One typed analytics event parameter; a list of them becomes the Java bundle of an event.
// The constructor picks the type, so a name with a C string is text, never a bool.
#pragma once

#include <string>
#include <type_traits>

namespace melodrift {

struct FirebaseEventParam {
    enum Type { TypeInt = 0, TypeString = 1, TypeBool = 2, TypeDouble = 3 };

    // Any integer (counts, differences of 64-bit times) is sent as a Java int.
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FirebaseEventParam(std::string paramName, T value)
        : type(TypeInt), name(std::move(paramName)), intValue(static_cast<int>(value))
    {
    }
    FirebaseEventParam(std::string paramName, const char* value)
        : type(TypeString), name(std::move(paramName)), stringValue(value ? value : "")
    {
    }
    FirebaseEventParam(std::string paramName, std::string value)
        : type(TypeString), name(std::move(paramName)), stringValue(std::move(value))
    {
    }
    FirebaseEventParam(std::string paramName, bool value) : type(TypeBool), name(std::move(paramName)), boolValue(value) {}
    FirebaseEventParam(std::string paramName, double value) : type(TypeDouble), name(std::move(paramName)), doubleValue(value) {}

    bool operator==(const FirebaseEventParam&) const = default;

    // Kept as a plain int: a value outside the four types is skipped when the bundle is built.
    int type;
    std::string name;
    int intValue = 0;
    std::string stringValue;
    bool boolValue = false;
    double doubleValue = 0.0;
};

} // namespace melodrift
