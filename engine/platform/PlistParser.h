// Apple XML property lists as Values: dict, array, string, integer, real, true/false, and data
// (kept as its base64 text).
#pragma once

#include "engine/base/Value.h"

#include <string>

namespace engine {

class PlistParser {
public:
    // Read through FileUtils; a missing or malformed file gives a null Value and one log line.
    static Value parseFile(const std::string& file);
    // nameForLog says which file a complaint is about.
    static Value parseString(const std::string& xml, const std::string& nameForLog);
};

} // namespace engine
