// The property-list reader: every value type, malformed input, and files found through the
// search paths.
#include "engine/platform/PlistParser.h"
#include "tests/support/LogCounter.h"
#include "tests/support/TempDir.h"

#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

namespace {

using engine::PlistParser;
using engine::Value;

// Wraps a fragment in the XML declaration and the plist root, so tests spell out only the value
// they care about.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

TEST(PlistParser, ReadsEveryValueType)
{
    // One dictionary holds every type, so a single parse also shows that entries don't disturb
    // each other.
    const Value v = PlistParser::parseString(plist(R"(<dict>
        <key>name</key><string>Tile &amp; Co</string>
        <key>count</key><integer>-42</integer>
        <key>big</key><integer>9876543210</integer>
        <key>ratio</key><real>0.25</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>blob</key><data>AAEC</data>
        <key>empty</key><string/>
        <key>list</key><array><integer>1</integer><dict><key>x</key><string>y</string></dict></array>
    </dict>)"),
                                             "test");
    ASSERT_EQ(v.getType(), Value::Type::Map);
    // The XML entity is resolved to a plain ampersand.
    EXPECT_EQ(v["name"].asString(), "Tile & Co");
    EXPECT_EQ(v["count"].getType(), Value::Type::Int);
    EXPECT_EQ(v["count"].asInt(), -42);
    // 9876543210 is beyond the 32-bit limit of 2147483647, so it is read as a double, which holds
    // it exactly.
    EXPECT_DOUBLE_EQ(v["big"].asDouble(), 9876543210.0);
    EXPECT_DOUBLE_EQ(v["ratio"].asDouble(), 0.25);
    EXPECT_EQ(v["on"].getType(), Value::Type::Bool);
    EXPECT_TRUE(v["on"].asBool());
    EXPECT_FALSE(v["off"].asBool());
    // Data elements come back as their base64 text, undecoded.
    EXPECT_EQ(v["blob"].asString(), "AAEC");
    // A self-closed string is an empty string, not a null value.
    EXPECT_EQ(v["empty"].getType(), Value::Type::String);
    // Asserted, because the next line indexes the second element.
    ASSERT_EQ(v["list"].asValueVector().size(), 2u);
    EXPECT_EQ(v["list"].asValueVector()[1]["x"].asString(), "y");
}

// Any fault rejects the whole document: a bad integer such as 12x yields null for the dictionary
// around it, not a dictionary missing that key.
TEST(PlistParser, MalformedInputGivesNullAndOneLogLine)
{
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key>", // cut short
        "<notplist><dict/></notplist>",
        "<plist></plist>",
        "<plist><dict><key>a</key></dict></plist>",       // key without value
        "<plist><dict><string>a</string></dict></plist>", // value without key
        "<plist><dict><key>a</key><integer>12x</integer></dict></plist>",
        "<plist><array><real></real></array></plist>",
        "<plist><array><banana/></array></plist>",
    };
    for (const char* text : cases) {
        // Created anew for each case, so one case's log lines don't count towards the next.
        tests::LogCounter logged;
        EXPECT_TRUE(PlistParser::parseString(text, "bad").isNull()) << text;
        // Exactly one line is required, so a failure is neither silent nor reported again at each
        // nesting level.
        EXPECT_EQ(logged.count(), 1) << text;
    }
}

TEST(PlistParser, ReadsFilesThroughFileUtilsAndMissingOnesAreNull)
{
    tests::TempDir dir;
    auto& files = engine::FileUtils::getInstance();
    files.writeStringToFile(plist("<array><integer>7</integer></array>"), dir.path() + "/a.plist");
    // The at() call throws on an empty list, so a failed parse can't lead to a read past the end.
    EXPECT_EQ(PlistParser::parseFile(dir.path() + "/a.plist").asValueVector().at(0).asInt(), 7);

    // Created after the good parse, so it counts only what the missing file logs.
    tests::LogCounter logged;
    EXPECT_TRUE(PlistParser::parseFile(dir.path() + "/missing.plist").isNull());
    EXPECT_EQ(logged.count(), 1);
}

} // namespace
