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

namespace {

// The values the store keeps, from one parsed JSON object.
void readMembers(const rapidjson::Value& object, ValueMap& into)
{
    // Nulls, arrays and nested objects match no branch and are skipped. The integer test must
    // precede the general number test, which accepts integers too: 5 stays an int, while 5.0 and
    // 3000000000 become doubles. A repeated name keeps its last value.
    for (auto& member : object.GetObject()) {
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        const auto& v = member.value;
        if (v.IsBool()) into[key] = v.GetBool();
        else if (v.IsInt()) into[key] = v.GetInt();
        else if (v.IsNumber()) into[key] = v.GetDouble();
        else if (v.IsString()) into[key] = std::string(v.GetString(), v.GetStringLength());
    }
}

} // namespace

void Preferences::open(const std::string& fullPath)
{
    // The path is set before anything else because save writes to it, and the old values are
    // dropped so that nothing from a previously opened file mixes in.
    m_path = fullPath;
    m_values.clear();
    m_saved = true;
    auto& files = FileUtils::getInstance();
    // No file yet counts as an empty, saved store; the first change creates it.
    if (!files.isFileExist(fullPath)) return;
    const std::string text = files.getStringFromFile(fullPath);
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // An empty file is a parse error as well, and valid JSON that is not an object also goes down
    // the damaged path.
    if (!doc.HasParseError() && doc.IsObject()) {
        readMembers(doc, m_values);
        return;
    }
    // A tutorial done, a language chosen, a first-launch time: what still reads is kept.
    carryReadableKeys(text);
    // Must come before save, which would otherwise replace the damaged file at the same path.
    keepAside(fullPath);
    logWarning("preferences file %s is damaged: %zu keys carried over, the file kept aside", fullPath.c_str(), m_values.size());
    save();
}

void Preferences::carryReadableKeys(const std::string& text)
{
    // Cut at the commas, braces and line ends that lie outside a string; each piece holding a
    // "key": value pair that parses on its own is kept. A line end always ends a string too, so
    // a stray quote spoils one line at most.
    auto carry = [this](const std::string& piece) {
        // Pieces without a colon, such as the blank text between a brace and a line end, cannot
        // hold a pair and are not worth parsing.
        if (piece.find(':') == std::string::npos) return;
        // Wrapping the piece in braces makes it a whole JSON object. From a line "a": 1, followed
        // by "b": tr the first piece becomes {"a": 1} and is kept, while {"b": tr} fails to parse
        // and only b is lost.
        const std::string object = "{" + piece + "}";
        rapidjson::Document pair;
        pair.Parse(object.c_str(), object.size());
        if (!pair.HasParseError() && pair.IsObject()) readMembers(pair, m_values);
    };
    std::string piece;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        // A line end may cut even inside a string because JSON writes a line break in a string as
        // an escape, never raw. Commas and braces cut only outside strings, so "x, y" stays in one
        // piece.
        if (c == '\n' || (!inString && (c == ',' || c == '{' || c == '}'))) {
            carry(piece);
            piece.clear();
            inString = false;
            escaped = false;
            continue;
        }
        piece += c;
        // The character after a backslash is taken as plain, so the \" in "say \"hi\"" does not
        // end the string. Backslashes count only inside a string.
        if (escaped) escaped = false;
        else if (c == '\\') escaped = inString;
        else if (c == '"') inString = !inString;
    }
    // The text may stop without a closing brace or line end, which leaves the last piece still to
    // be tried.
    carry(piece);
}

void Preferences::keepAside(const std::string& fullPath) const
{
    auto& files = FileUtils::getInstance();
    std::string aside = fullPath + ".damaged";
    // Takes the first free name, .damaged, then .damaged-2, .damaged-3 and so on, so copies kept
    // from earlier damage are not overwritten.
    for (int n = 2; files.isFileExist(aside); ++n) aside = fullPath + ".damaged-" + std::to_string(n);
    if (!files.renameFile(fullPath, aside)) logWarning("cannot keep the damaged preferences as %s", aside.c_str());
}

bool Preferences::flush()
{
    // Writes only when the last attempt failed; save then updates m_saved, which is the answer
    // returned.
    if (!m_saved) save();
    return m_saved;
}

// In all five getters the default stands in only for a missing key. A value stored under another
// type goes through Value's own conversion instead.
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
// Widening a float to double is exact, so 0.1f is stored as about 0.100000001 and not as 0.1.
void Preferences::setFloatForKey(const std::string& key, float value) { set(key, Value(static_cast<double>(value))); }
void Preferences::setDoubleForKey(const std::string& key, double value) { set(key, Value(value)); }

void Preferences::removeKey(const std::string& key)
{
    // erase returns how many entries went, so removing an absent key does not touch the disk.
    if (m_values.erase(key)) save();
}

// The path of all five setters. Memory changes first and stays changed if the write fails; m_saved
// then turns false and flush can try again. Each call rewrites the whole file, even for an
// unchanged value.
void Preferences::set(const std::string& key, Value value)
{
    m_values[key] = std::move(value);
    save();
}

void Preferences::save()
{
    // Before open has given a path, changes live in memory only and m_saved is left as it was;
    // open then clears them.
    if (m_path.empty()) return;
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : m_values) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        // Bool, Int and Double are written as the JSON kinds that readMembers tells apart, so they
        // keep their type after a reload.
        switch (value.getType()) {
        case Value::Type::Bool: writer.Bool(value.asBool()); break;
        case Value::Type::Int: writer.Int(value.asInt()); break;
        case Value::Type::Double: writer.Double(value.asDouble()); break;
        // Strings, and whatever other types a Value may hold, are written as text and read back as
        // strings.
        default: {
            const std::string s = value.asString();
            writer.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
        }
        }
    }
    writer.EndObject();
    // The outcome is recorded rather than returned, so setters do not report a failed write;
    // callers learn of it through isSaved or flush.
    m_saved = FileUtils::getInstance().writeStringToFile(std::string(buffer.GetString(), buffer.GetSize()), m_path);
}

} // namespace engine
