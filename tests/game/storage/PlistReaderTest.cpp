// The game's property-list arrays: arrays only, empty otherwise.
#include "game/storage/PlistReader.h"

#include "tests/support/GameSandbox.h"

#include <gtest/gtest.h>

namespace {

using melodrift::PlistReader;

TEST(PlistReader, ArraysOnlyAndEmptyOtherwise)
{
    // The relative paths below are looked up among the data fixtures this sandbox is given, so it
    // must exist before the first read.
    tests::GameSandbox sandbox({tests::dataFixtures()});
    auto& reader = PlistReader::getInstance();
    const auto paths = reader.getValueVectorFromFile("Plists/Configs.plist", "SearchPaths");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].asString(), "Layouts");
    EXPECT_EQ(paths[1].asString(), "Sounds");
    // Title, Missing and None.plist each yield an empty vector, so a caller cannot tell from the
    // result which of the three lookups went wrong.
    EXPECT_TRUE(reader.getValueVectorFromFile("Plists/Configs.plist", "Title").empty());
    EXPECT_TRUE(reader.getValueVectorFromFile("Plists/Configs.plist", "Missing").empty());
    EXPECT_TRUE(reader.getValueVectorFromFile("Plists/None.plist", "SearchPaths").empty());
    // The text stops with array, dict and plist still open, and the reader must give nothing
    // rather than a partly read array.
    const std::string broken = sandbox.write("broken.plist", "<plist><dict><key>SearchPaths</key><array>");
    EXPECT_TRUE(reader.getValueVectorFromFile(broken, "SearchPaths").empty());
}

} // namespace
