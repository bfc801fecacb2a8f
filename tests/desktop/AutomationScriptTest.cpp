#include "desktop/AutomationScript.h"

#include <gtest/gtest.h>

namespace {

using desktop::parseScript;
using Kind = desktop::ScriptCommand::Kind;

TEST(AutomationScript, ReadsEveryCommandWithItsArguments)
{
    const auto parsed = parseScript("\xEF\xBB\xBF# a comment, after a byte-order mark\n"
                                    "\n"
                                    "wait 0.5\r\n"
                                    "  frames 3\n"
                                    "tap 10 20.5\n"
                                    "press 1 2 7\n"
                                    "move 3 4\n"
                                    "release 5 6 7\n"
                                    "tap-node Button_Play\n"
                                    "hold-node Tile 1.25\n"
                                    "wait-node Popup\n"
                                    "wait-scene GameScene 3\n"
                                    "expect-scene MainScene\n"
                                    "expect-node Coins hidden\n"
                                    "expect-text Title   Hello  world \n"
                                    "expect-text Empty \"\"\n"
                                    "key back\n"
                                    "background 30\n"
                                    "screenshot out/a.png\n"
                                    "dump-tree tree.json\n"
                                    "wheel 360 640 -1.5\n"
                                    "quit\n");
    ASSERT_EQ(parsed.errorLine, 0) << parsed.error;
    // The script has 22 lines, of which the comment and the empty line yield no command.
    ASSERT_EQ(parsed.commands.size(), 20u);
    const auto& c = parsed.commands;
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].frames, 3);
    EXPECT_EQ(c[2].point, engine::Vec2(10, 20.5f));
    EXPECT_EQ(c[3].touchId, 7);
    // "move 3 4" names no touch, so the id falls back to 0.
    EXPECT_EQ(c[4].touchId, 0);
    EXPECT_EQ(c[6].name, "Button_Play");
    EXPECT_DOUBLE_EQ(c[7].seconds, 1.25);
    // "wait-node Popup" gives no time and gets the default; the next command keeps its own 3 s.
    EXPECT_DOUBLE_EQ(c[8].seconds, desktop::kDefaultWaitTimeout);
    EXPECT_DOUBLE_EQ(c[9].seconds, 3.0);
    EXPECT_FALSE(c[11].visible);
    // The text runs to the end of the line: blanks around it are dropped, the two inside it stay.
    EXPECT_EQ(c[12].text, "Hello  world");
    EXPECT_EQ(c[13].text, "");
    EXPECT_EQ(c[14].name, "back");
    EXPECT_EQ(c[16].name, "out/a.png");
    EXPECT_EQ(c[18].kind, Kind::Wheel);
    EXPECT_EQ(c[18].point, engine::Vec2(360, 640));
    EXPECT_FLOAT_EQ(c[18].notches, -1.5f);
    EXPECT_EQ(c[19].kind, Kind::Quit);
}

TEST(AutomationScript, LinesOfOtherBlanksAreBlankAndTheySeparateWordsToo)
{
    // A line of only a form feed or a vertical tab once took the reader past its words.
    const auto parsed = parseScript("\f\n\v\n \t\f\v \r\nframes\f2\n\vexpect-text Title\vHello\f\nquit\v\n");
    ASSERT_EQ(parsed.errorLine, 0) << parsed.error;
    ASSERT_EQ(parsed.commands.size(), 3u);
    EXPECT_EQ(parsed.commands[0].frames, 2);
    // Form feeds and vertical tabs separate words but do not end a line, so three blank lines come
    // before this one.
    EXPECT_EQ(parsed.commands[0].line, 4);
    EXPECT_EQ(parsed.commands[1].text, "Hello");
    EXPECT_EQ(parsed.commands[2].kind, Kind::Quit);
}

TEST(AutomationScript, MalformedLinesAreReportedWithTheirNumber)
{
    const struct {
        const char* script;
        int line;
    } cases[] = {
        {"jump 1 2", 1},     {"wait\n", 1},      {"# fine\nwait -1", 2}, {"wait 1\nwait soon", 2},   {"frames 2.5", 1},
        {"tap 1", 1},        {"tap 1 2 3", 1},   {"press 1 nan", 1},     {"move 1 2 -3", 1},         {"wheel 1 2", 1},
        {"wheel 1 2 up", 1}, {"hold-node A", 1}, {"wait-scene A B", 1},  {"expect-node A shown", 1}, {"expect-text", 1},
        {"key f13", 1},      {"screenshot", 1},  {"quit now", 1},        {"wait 1\n\n\nWAIT 1", 4},
    };
    for (const auto& [script, line] : cases) {
        const auto parsed = parseScript(script);
        EXPECT_EQ(parsed.errorLine, line) << script;
        EXPECT_FALSE(parsed.error.empty()) << script;
        // Good lines before the fault are dropped too: "wait 1" followed by "wait soon" leaves
        // nothing.
        EXPECT_TRUE(parsed.commands.empty()) << script;
    }
}

} // namespace
