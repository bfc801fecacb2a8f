// File lookup: search paths in order, the decode hook by extension, folders with parents.
#include "engine/platform/FileUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using engine::FileUtils;

// The file x.txt exists in both folders and y.txt in the first only, so the contents show which
// folder answered.
TEST(FileUtils, SearchPathsAreTriedInOrder)
{
    tests::TempDir a, b;
    auto& files = FileUtils::getInstance();
    files.writeStringToFile("from b", b.path() + "/x.txt");
    files.writeStringToFile("only a", a.path() + "/y.txt");
    files.writeStringToFile("from a", a.path() + "/x.txt");
    files.setSearchPaths({a.path(), b.path()});
    EXPECT_EQ(files.getStringFromFile("x.txt"), "from a");
    EXPECT_EQ(files.getStringFromFile("y.txt"), "only a");
    // A miss gives an empty path and empty data, not an exception.
    EXPECT_EQ(files.fullPathForFilename("nope.txt"), "");
    EXPECT_TRUE(files.getDataFromFile("nope.txt").empty());
    // The file helper is shared by the process, so the paths of folders about to vanish are
    // cleared.
    files.setSearchPaths({});
}

TEST(FileUtils, DecodeHookRunsOnlyForRegisteredExtensionExactly)
{
    tests::TempDir dir;
    auto& files = FileUtils::getInstance();
    // Only the first name has exactly the registered extension; the others differ in case, lack
    // one, or end in another.
    for (const char* name : {"a.png", "a.PNG", "a", "a.png.txt"}) files.writeStringToFile("abcdef", dir.path() + "/" + name);
    // The hook edits the bytes in place and shortens them through the count. With key 'Z',
    // "abcdef" becomes "Zbcdef" and is cut to "Zb".
    files.setDecodeFunc([](const std::string&, unsigned char* bytes, std::size_t* count, int key) {
        bytes[0] = static_cast<unsigned char>(key);
        *count = 2;
    });
    files.registerDecodeExtension("png", 'Z');

    EXPECT_EQ(files.getStringFromFile(dir.path() + "/a.png"), "Zb");
    EXPECT_EQ(files.getStringFromFile(dir.path() + "/a.PNG"), "abcdef");
    EXPECT_EQ(files.getStringFromFile(dir.path() + "/a"), "abcdef");
    EXPECT_EQ(files.getStringFromFile(dir.path() + "/a.png.txt"), "abcdef");
    // Later tests share this instance and would otherwise have their .png files altered.
    files.clearDecodeHook();
}

TEST(FileUtils, CreateDirectoryMakesParents)
{
    tests::TempDir dir;
    auto& files = FileUtils::getInstance();
    const std::string deep = dir.path() + "/x/y/z";
    EXPECT_TRUE(files.createDirectory(deep));
    EXPECT_TRUE(files.isDirectoryExist(deep));
    // Creating a folder that already exists also counts as success.
    EXPECT_TRUE(files.createDirectory(deep));
}

} // namespace
