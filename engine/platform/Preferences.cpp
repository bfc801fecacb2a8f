// Preference store on a RapidJSON document.
#include "engine/platform/Preferences.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace engine {

Preferences& Preferences::getInstance()
{
    static Preferences instance;
    return instance;
}

void Preferences::open(const std::string& fullPath)
{
    m_path = fullPath;
    m_values.clear();
    auto& files = FileUtils::getInstance();
    if (!files.isFileExist(fullPath)) return;
    const std::string text = files.getStringFromFile(fullPath);
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        logWarning("preferences file %s is corrupt; starting from defaults", fullPath.c_str());
        return;
    }
    for (auto& member : doc.GetObject()) {
        const std::string key = member.name.GetString();
        const auto& v = member.value;
        if (v.IsBool())
            m_values[key] = v.GetBool();
        else if (v.IsInt())
            m_values[key] = v.GetInt();
        else if (v.IsNumber())
            m_values[key] = v.GetDouble();
        else if (v.IsString())
            m_values[key] = std::string(v.GetString(), v.GetStringLength());
    }
}

int Preferences::getIntegerForKey(const std::string& key, int defaultValue) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second.asInt();
}

bool Preferences::getBoolForKey(const std::string& key, bool defaultValue) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second.asBool();
}

std::string Preferences::getStringForKey(const std::string& key, const std::string& defaultValue) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second.asString();
}

float Preferences::getFloatForKey(const std::string& key, float defaultValue) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second.asFloat();
}

double Preferences::getDoubleForKey(const std::string& key, double defaultValue) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second.asDouble();
}

void Preferences::setIntegerForKey(const std::string& key, int value) { set(key, Value(value)); }
void Preferences::setBoolForKey(const std::string& key, bool value) { set(key, Value(value)); }
void Preferences::setStringForKey(const std::string& key, const std::string& value) { set(key, Value(value)); }
void Preferences::setFloatForKey(const std::string& key, float value) { set(key, Value(static_cast<double>(value))); }
void Preferences::setDoubleForKey(const std::string& key, double value) { set(key, Value(value)); }

void Preferences::removeKey(const std::string& key)
{
    if (m_values.erase(key)) save();
}

void Preferences::set(const std::string& key, Value value)
{
    m_values[key] = std::move(value);
    save();
}

void Preferences::save() const
{
    if (m_path.empty()) return;
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : m_values) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        switch (value.getType()) {
        case Value::Type::Bool: writer.Bool(value.asBool()); break;
        case Value::Type::Int: writer.Int(value.asInt()); break;
        case Value::Type::Double: writer.Double(value.asDouble()); break;
        default: {
            const std::string s = value.asString();
            writer.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
        }
        }
    }
    writer.EndObject();
    FileUtils::getInstance().writeStringToFile(std::string(buffer.GetString(), buffer.GetSize()), m_path);
}

} // namespace engine
