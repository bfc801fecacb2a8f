// Every layout the game ships reads without a warning from the layout reader.
#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "tests/support/StageFixture.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

class ContentLayouts : public testsupport::StageFixture {};

// The hand-written layouts use only types, properties and keys the reader knows. Pictures are
// left to the art checks: here they are not even on the search path.
TEST_F(ContentLayouts, EveryLayoutReadsCleanly)
{
    const std::filesystem::path folder = std::filesystem::path(MELODRIFT_BUILD_DIR) / "content" / "Layouts";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no layouts yet";
    std::vector<std::string> problems;
    Log::setQuiet(true);
    Log::setObserver([&](LogLevel level, const std::string& line) {
        if (level != LogLevel::Info && line.find("Layout ") != std::string::npos &&
            line.find("no picture") == std::string::npos && line.find("did not load") == std::string::npos)
            problems.push_back(line);
    });
    LayoutReader::clearCache();
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".csb") continue;
        EXPECT_NE(LayoutReader::createNode(entry.path().string()), nullptr) << entry.path();
        EXPECT_NE(LayoutReader::createTimeline(entry.path().string()), nullptr) << entry.path();
        ++read;
    }
    Log::setObserver({});
    Log::setQuiet(false);
    LayoutReader::clearCache();
    // The pictures that failed here are remembered as missing; later tests do have them.
    TextureCache::getInstance().removeAllTextures();
    for (const auto& line : problems) ADD_FAILURE() << line;
    if (read == 0) GTEST_SKIP() << "no layouts yet";
}

} // namespace
