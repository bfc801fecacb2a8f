// Property-list arrays through the engine's plist parser.
#include "game/storage/PlistReader.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistParser.h"

namespace melodrift {

// Gives shared access to a reader that parses a property-list file anew on each call and returns
// the array under one root key.
PlistReader& PlistReader::getInstance()
{
    static PlistReader* instance = new PlistReader();
    return *instance;
}

engine::ValueVector PlistReader::getValueVectorFromFile(const std::string& file, const std::string& key)
{
    // A missing file ends here, before the parser is asked for it.
    if (!engine::FileUtils::getInstance().isFileExist(file)) return {};
    const engine::Value root = engine::PlistParser::parseFile(file);
    return root[key].asValueVector();
}

} // namespace melodrift
