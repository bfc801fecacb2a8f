// Creating folders and finding files by full path or through the search paths.
#include "game/storage/FileManager.h"

#include "engine/platform/FileUtils.h"
#include "tests/support/GameSandbox.h"

#include <gtest/gtest.h>

namespace {

using melodrift::FileManager;

TEST(FileManager, FoldersAndFiles)
{
    tests::GameSandbox sandbox;
    auto& files = FileManager::getInstance();
    EXPECT_TRUE(files.createFolder(sandbox.writable() + "songs"));
    EXPECT_TRUE(files.createFolder(sandbox.writable() + "songs")); // already there
    // A file in the way is not a folder.
    EXPECT_FALSE(files.createFolder(sandbox.write("tiles", "x") + "/inner"));

    EXPECT_FALSE(files.checkFileExists(""));
    EXPECT_TRUE(files.checkFileExists(sandbox.write("Tiles/a.csv", "1")));
    engine::FileUtils::getInstance().addSearchPath(sandbox.writable() + "Tiles");
    EXPECT_TRUE(files.checkFileExists("a.csv"));
    EXPECT_FALSE(files.checkFileExists("b.csv"));
}

} // namespace
