// Shells out to coreutils so the encoding does not share code with the game's decoder.
#include "tests/support/ChartEncoding.h"

#include "game/storage/EncodingKeys.h"

#include <cstdlib>

namespace tests {

bool encodeChartWithCoreutils(const std::string& plainPath, const std::string& encodedPath)
{
    const std::string command = "base64 -w0 '" + plainPath + "' | tr " +
                                "'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/' '" +
                                melodrift::kChartBase64Alphabet + "' > '" + encodedPath + "'";
    return std::system(command.c_str()) == 0;
}

} // namespace tests
