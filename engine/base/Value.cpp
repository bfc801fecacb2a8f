// Lenient conversions between the kinds a Value can hold.
#include "engine/base/Value.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {
// The const accessors return references, so a miss needs something to refer to that outlives the
// call; all misses share these.
const Value kNullValue;
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
} // namespace

bool Value::asBool() const
{
    // getType() is the variant's index, so these cases hold only while Type lists its kinds in the
    // order of m_data's alternatives.
    switch (getType()) {
    case Type::Bool: return std::get<bool>(m_data);
    case Type::Int: return std::get<int>(m_data) != 0;
    case Type::Double: return std::get<double>(m_data) != 0.0;
    case Type::String: {
        const auto& s = std::get<std::string>(m_data);
        // Other text counts as true, "0.0" and "no" included.
        return !(s.empty() || s == "0" || s == "false");
    }
    default: return false;
    }
}

int Value::asInt() const
{
    switch (getType()) {
    case Type::Bool: return std::get<bool>(m_data) ? 1 : 0;
    case Type::Int: return std::get<int>(m_data);
    case Type::Double: {
        // Stored files may hold any number: one beyond int (or NaN) is clamped, not undefined.
        const double d = std::get<double>(m_data);
        // NaN compares false with both bounds below and would reach the cast, so it is caught
        // first.
        if (std::isnan(d)) return 0;
        // Casting a double outside int's range is undefined, hence the bounds first: 3e9 gives
        // 2147483647, while -2.7 passes both and truncates to -2.
        if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
        if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
        return static_cast<int>(d);
    }
    // Reads the leading number and ignores the rest: "12px" gives 12, "abc" gives 0.
    case Type::String: return std::atoi(std::get<std::string>(m_data).c_str());
    default: return 0;
    }
}

double Value::asDouble() const
{
    switch (getType()) {
    case Type::Bool: return std::get<bool>(m_data) ? 1.0 : 0.0;
    case Type::Int: return std::get<int>(m_data);
    case Type::Double: return std::get<double>(m_data);
    case Type::String: return std::atof(std::get<std::string>(m_data).c_str());
    default: return 0.0;
    }
}

std::string Value::asString() const
{
    switch (getType()) {
    case Type::Bool: return std::get<bool>(m_data) ? "true" : "false";
    case Type::Int: return std::to_string(std::get<int>(m_data));
    case Type::Double: {
        // to_string writes six decimals, so 0.5 becomes "0.500000".
        std::string s = std::to_string(std::get<double>(m_data));
        return s;
    }
    case Type::String: return std::get<std::string>(m_data);
    default: return {};
    }
}

const ValueVector& Value::asValueVector() const
{
    return getType() == Type::Vector ? std::get<ValueVector>(m_data) : kEmptyVector;
}

const ValueMap& Value::asValueMap() const { return getType() == Type::Map ? std::get<ValueMap>(m_data) : kEmptyMap; }

ValueVector& Value::asValueVector()
{
    // Unlike the const overload, this one replaces a value of another kind with an empty vector,
    // so a null value can be filled in place. Calling it on a non-const Value just to read
    // discards what was there.
    if (getType() != Type::Vector) m_data = ValueVector{};
    return std::get<ValueVector>(m_data);
}

ValueMap& Value::asValueMap()
{
    if (getType() != Type::Map) m_data = ValueMap{};
    return std::get<ValueMap>(m_data);
}

const Value& Value::operator[](const std::string& key) const
{
    // In a const method this picks the const overload, so a lookup neither converts the value nor
    // inserts the key. A miss yields a null value, which can itself be indexed, so chained lookups
    // end in null too.
    const auto& map = asValueMap();
    auto it = map.find(key);
    return it == map.end() ? kNullValue : it->second;
}

} // namespace engine
