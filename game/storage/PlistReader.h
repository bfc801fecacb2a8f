// Reads arrays out of property-list files (a dictionary at the root), for the start-up
// configuration.
#pragma once

#include "engine/base/Value.h"

#include <string>

namespace melodrift {

class PlistReader {
public:
    static PlistReader& getInstance();
    PlistReader(const PlistReader&) = delete;
    PlistReader& operator=(const PlistReader&) = delete;

    // Empty when the file or the key is missing or the value there is not an array.
    engine::ValueVector getValueVectorFromFile(const std::string& file, const std::string& key);

private:
    PlistReader() = default;
};

} // namespace melodrift
