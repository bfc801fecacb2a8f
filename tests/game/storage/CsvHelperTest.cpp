// The CSV reader: field splitting, line endings, blank and short rows, reloads, and garbage.
#include "game/storage/CsvHelper.h"

#include "tests/support/GameSandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using melodrift::CsvHelper;
using Fields = std::vector<std::string>;

// Each line is split on its own, with no file involved. In these cases a line yields one field
// more than it has separators outside quotes, so "a,b," gives three; the exceptions are an empty
// line and a lone carriage return, which give no fields at all.
TEST(CsvHelper, FieldSplittingRules)
{
    struct Case {
        std::string line;
        Fields expected;
    };
    // A quote is special where it opens a field: text after its closing quote is joined on, so
    // "ab"c becomes abc. A quote further inside a field, as in the line with the accented names,
    // is kept as an ordinary character.
    const std::vector<Case> cases = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,b,", {"a", "b", ""}},
        // A quoted field keeps its separators and doubled quotes, and stays one column.
        {"\"x,y\",z", {"x,y", "z"}},
        {"a,\"q\"", {"a", "q"}},
        {"1,\"Say \"\"Hi\"\", Ana\",3", {"1", "Say \"Hi\", Ana", "3"}},
        {"\"\",b", {"", "b"}},
        {"\"ab\"c,d", {"abc", "d"}},
        {"S\u00e3o \"Jo\u00e3o\",x", {"S\u00e3o \"Jo\u00e3o\"", "x"}},
        {"a,b\r", {"a", "b"}},
        {"\r", {}},
        {"", {}},
        {",", {"", ""}},
        // Unterminated: the rest of the line, nothing lost.
        {"\"abc", {"abc"}},
        {"a,\"", {"a", ""}},
        {"a,\"b,c", {"a", "b,c"}},
    };
    CsvHelper csv;
    for (const auto& c : cases) {
        Fields fields;
        csv.fieldSplit(fields, c.line);
        EXPECT_EQ(fields, c.expected) << '"' << c.line << '"';
    }
}

// Both files hold the same table, so one set of checks covers both line endings. Blank lines must
// not take a row number, and the first file also ends without a line break, so its last row must
// still be counted.
TEST(CsvHelper, LineEndingsBlankLinesAndShortRows)
{
    tests::GameSandbox sandbox;
    const std::string lf = sandbox.write("lf.csv", "h1,h2,h3\n\n1,2,3\n\n\n4,5\n6,7,8");
    const std::string crlf = sandbox.write("crlf.csv", "h1,h2,h3\r\n\r\n1,2,3\r\n4,5\r\n6,7,8\r\n");
    for (const std::string& path : {lf, crlf}) {
        CsvHelper csv;
        ASSERT_TRUE(csv.loadCsvFile(path.c_str(), false)) << path;
        // The header counts as row 0, so three data rows make four and getData(1, 2) is the third
        // field of "1,2,3".
        EXPECT_EQ(csv.getRowCount(), 4u) << path;
        EXPECT_EQ(csv.getMaxColumns(), 3) << path;
        EXPECT_STREQ(csv.getData(1, 2), "3") << path;
        EXPECT_STREQ(csv.getData(2, 1), "5") << path;
        EXPECT_STREQ(csv.getData(2, 2), "") << path; // short row
        EXPECT_STREQ(csv.getData(3, 2), "8") << path;
        EXPECT_STREQ(csv.getData(3, 3), "") << path; // past max
        EXPECT_STREQ(csv.getData(9, 0), "") << path; // past the last row
    }
}

TEST(CsvHelper, MissingEmptyAndRepeatedLoads)
{
    tests::GameSandbox sandbox;
    CsvHelper csv;
    EXPECT_FALSE(csv.loadCsvFile((sandbox.writable() + "none.csv").c_str(), false));
    EXPECT_FALSE(csv.loadCsvFile("", false));
    EXPECT_TRUE(csv.loadCsvFile(sandbox.write("empty.csv", "").c_str(), false));
    EXPECT_EQ(csv.getRowCount(), 0u);
    // Loading adds rows to those already held, so a helper reused for another file keeps the old
    // rows. The failed and empty loads above added none.
    const std::string one = sandbox.write("one.csv", "a,b\n");
    csv.loadCsvFile(one.c_str(), false);
    csv.loadCsvFile(one.c_str(), false);
    EXPECT_EQ(csv.getRowCount(), 2u); // appended
}

} // namespace

namespace {

TEST(CsvHelper, GarbageNeverBreaksTheReader)
{
    tests::GameSandbox sandbox;
    // Bytes rich in quotes, separators, line ends and zeros, as a damaged download might hold.
    std::string junk;
    // The fixed seed gives the same 4096 bytes on each run, so a failure can be repeated.
    unsigned state = 12345;
    const char alphabet[] = {'"', ',', '\n', '\r', '\0', 'a', '7', '\xff'};
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        // The higher bits are used because the low bits of such a generator repeat after a few
        // steps. The array has no terminator, so sizeof is 8, its number of characters.
        junk.push_back(alphabet[(state >> 16) % sizeof alphabet]);
    }
    const std::string path = sandbox.write("junk.csv", junk);
    for (const bool encoded : {false, true}) {
        melodrift::CsvHelper csv;
        ASSERT_TRUE(csv.loadCsvFile(path.c_str(), encoded));
        // Both loops use <= on purpose, to step one past the last row and the widest column, where
        // a caller must still get a string and not null.
        for (unsigned row = 0; row <= csv.getRowCount(); ++row)
            for (unsigned col = 0; col <= static_cast<unsigned>(csv.getMaxColumns()); ++col)
                ASSERT_NE(csv.getData(row, col), nullptr);
    }
}

} // namespace
