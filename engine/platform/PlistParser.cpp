// Walks the tinyxml2 tree; any element it does not understand makes the whole file invalid, so
// a half-read list never passes for a good one.
#include "engine/platform/PlistParser.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace engine {

namespace {

// Turns one element into a Value, calling itself for the children of dict and array. On failure it
// fills problem and returns nullopt, and each caller up the recursion passes that on at once, so
// the message from the innermost bad element is the one logged. The element must not be null.
std::optional<Value> parseElement(const tinyxml2::XMLElement* element, std::string& problem)
{
    const char* tag = element->Name();
    const char* text = element->GetText();
    // GetText gives null for an element with no text, so an empty <string/> becomes an empty
    // string rather than a crash.
    const std::string body = text ? text : "";
    if (std::strcmp(tag, "dict") == 0) {
        ValueMap map;
        // Takes two siblings a turn, a key and then its value. For
        // <key>a</key><integer>1</integer> the body stores a = 1 and moves child onto the integer,
        // and the loop's own step then reaches the next key.
        for (const auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (std::strcmp(child->Name(), "key") != 0) {
                problem = std::string("expected <key> in <dict>, found <") + child->Name() + ">";
                return std::nullopt;
            }
            const char* key = child->GetText();
            const auto* valueElement = child->NextSiblingElement();
            if (!valueElement) {
                problem = std::string("key \"") + (key ? key : "") + "\" has no value";
                return std::nullopt;
            }
            auto value = parseElement(valueElement, problem);
            if (!value) return std::nullopt;
            // A key that appears twice keeps its last value, and an empty <key/> is stored under
            // the empty string.
            map[key ? key : ""] = std::move(*value);
            child = valueElement;
        }
        return Value(std::move(map));
    }
    if (std::strcmp(tag, "array") == 0) {
        ValueVector vector;
        for (const auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            auto value = parseElement(child, problem);
            if (!value) return std::nullopt;
            vector.push_back(std::move(*value));
        }
        return Value(std::move(vector));
    }
    if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "data") == 0 || std::strcmp(tag, "date") == 0) {
        return Value(body);
    }
    if (std::strcmp(tag, "integer") == 0) {
        char* end = nullptr;
        // strtoll sets errno on overflow but never clears it, so an ERANGE left by an earlier call
        // would reject a good number.
        errno = 0;
        const long long v = std::strtoll(body.c_str(), &end, 10);
        // The end pointer must reach the terminator: "12abc" stops at "a" and is refused instead
        // of being read as 12.
        if (body.empty() || *end != '\0' || errno == ERANGE) {
            problem = "bad integer \"" + body + "\"";
            return std::nullopt;
        }
        // Value holds int; larger numbers keep their magnitude as a real.
        if (v >= INT32_MIN && v <= INT32_MAX) return Value(static_cast<int>(v));
        // 3000000000 is above 2147483647, so it comes back as the real 3000000000.0.
        return Value(static_cast<double>(v));
    }
    if (std::strcmp(tag, "real") == 0) {
        char* end = nullptr;
        const double v = std::strtod(body.c_str(), &end);
        if (body.empty() || *end != '\0') {
            problem = "bad real \"" + body + "\"";
            return std::nullopt;
        }
        return Value(v);
    }
    if (std::strcmp(tag, "true") == 0) return Value(true);
    if (std::strcmp(tag, "false") == 0) return Value(false);
    problem = std::string("unknown element <") + tag + ">";
    return std::nullopt;
}

} // namespace

Value PlistParser::parseFile(const std::string& file)
{
    FileUtils& files = FileUtils::getInstance();
    // Looked up first because getStringFromFile returns an empty string for a missing file and an
    // empty one alike; this way the log can tell "not found" from bad content.
    if (files.fullPathForFilename(file).empty()) {
        logWarning("Plist: %s not found", file.c_str());
        return {};
    }
    return parseString(files.getStringFromFile(file), file);
}

Value PlistParser::parseString(const std::string& xml, const std::string& nameForLog)
{
    // The document owns every element reached below, so it has to live until parseElement has
    // copied their text into Values.
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        logWarning("Plist: %s is not XML: %s", nameForLog.c_str(), document.ErrorStr());
        return {};
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    // Only the first element inside <plist> is read. A missing root, another root name or an empty
    // <plist> all leave top null, which keeps parseElement's precondition.
    const tinyxml2::XMLElement* top = root && std::strcmp(root->Name(), "plist") == 0 ? root->FirstChildElement() : nullptr;
    if (!top) {
        logWarning("Plist: %s has no <plist> value", nameForLog.c_str());
        return {};
    }
    std::string problem;
    auto value = parseElement(top, problem);
    if (!value) {
        logWarning("Plist: %s: %s", nameForLog.c_str(), problem.c_str());
        return {};
    }
    return std::move(*value);
}

} // namespace engine
