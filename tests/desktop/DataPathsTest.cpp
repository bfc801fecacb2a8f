/*
 * Checks how the desktop program picks its folders: the writable one from the flag or else the
 * environment, the content one from the flag or else the program's own path. The environment is
 * passed in as a look-up function, so the real one is left alone.
 */
#include "desktop/DataPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

TEST(DataPaths, WritableFolderFollowsFlagThenEnvironment)
{
    using Env = std::map<std::string, std::string>;
    // An empty variable counts as unset: in the third case MELODRIFT_DATA is skipped and
    // XDG_DATA_HOME wins over HOME. With nothing set, the result is empty.
    const struct {
        std::string flag;
        Env env;
        std::string expected;
    } cases[] = {
        {"/flag", {{"MELODRIFT_DATA", "/data"}}, "/flag"},
        {"", {{"MELODRIFT_DATA", "/data"}, {"XDG_DATA_HOME", "/xdg"}}, "/data"},
        {"", {{"MELODRIFT_DATA", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/melodrift"},
        {"", {{"HOME", "/home/u"}}, "/home/u/.local/share/melodrift"},
        {"", {}, ""},
        // Downloads are read back through the search paths, where a relative name means
        // something else: relative folders come back whole.
        {"rel/data", {}, (std::filesystem::current_path() / "rel/data").string()},
        {"", {{"MELODRIFT_DATA", "./data"}}, (std::filesystem::current_path() / "data").string()},
    };
    for (const auto& c : cases) {
        // Gives null for an unknown name, as getenv() does.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(desktop::writableFolder(c.flag, lookup), c.expected);
    }
}

TEST(DataPaths, ContentFolderIsBesideTheProgramUnlessGiven)
{
    EXPECT_EQ(desktop::contentFolder("", "/opt/md/melodrift"), "/opt/md/content");
    EXPECT_EQ(desktop::contentFolder("/elsewhere", "/opt/md/melodrift"), "/elsewhere");
    EXPECT_EQ(desktop::contentFolder("here", "/opt/md/melodrift"), (std::filesystem::current_path() / "here").string());
    EXPECT_FALSE(desktop::executablePath().empty());
}

} // namespace
