// Property lists: atlas frame maps and the start-up configuration.
#include "engine/platform/PlistParser.h"
#include "game/storage/PlistReader.h"
#include "tests/fuzz/FuzzInput.h"

// Gives the input to the parser as a string, then to PlistReader as Configs.plist, whose bare name
// resolves through the fuzz folder's search path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::PlistParser::parseString(std::string(reinterpret_cast<const char*>(data), size), "fuzz.plist");
    fuzz::writeInput(data, size, "Configs.plist");
    melodrift::PlistReader::getInstance().getValueVectorFromFile("Configs.plist", "SearchPaths");
    return 0;
}
