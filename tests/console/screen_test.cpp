/*
 * Checks the console's screen model through a headless platform. Each test prints through Console
 * with printStatement, printText, skipColumns or moveCursor, then reads back rows, the cursor and
 * the screen image. ScreenFixture gives every test a new platform and console whose error handler
 * records error numbers, so tests compare both what was shown and which errors came, in order. The
 * rules checked include a cursor held at column 80, row 25 staying put when row 24 scrolls, print
 * zones, and errors 5 and 7 for cursor and skip values out of range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/headless/headless_platform.h"

namespace zel {
namespace {

// platform and errors are declared before console, so both exist when console is built from them;
// the console's handler appends each error's number to errors in the order reported.
struct ScreenFixture : ::testing::Test {
    HeadlessPlatform platform{{}};
    std::vector<int> errors;
    Console console{platform, [this](ErrorCode code, std::source_location) { errors.push_back(errorNumber(code)); }};

    std::string row(int r) { return console.rowText(r); }
    // Drops trailing blanks so a row can be compared without padding it to 80 columns.
    std::string trimmed(int r) {
        std::string s = row(r);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
};

// Eighty bytes fill row 1 exactly, so the cursor stays at row 1, column 80 in the held state
// instead of moving to row 2.
TEST_F(ScreenFixture, TextEndingInColumn80HoldsTheCursor) {
    console.printStatement({Text(std::string(80, 'a'))}, false);
    EXPECT_TRUE(console.held());
    EXPECT_EQ(console.row(), 1);
    EXPECT_EQ(console.column(), 80);
    // A line break now ends the held state without an empty row.
    console.printStatement({}, true);
    EXPECT_EQ(console.row(), 2);
    EXPECT_EQ(console.column(), 1);
    console.printStatement({Text("b")}, false);
    EXPECT_EQ(trimmed(2), "b");
}

TEST_F(ScreenFixture, TextEndingInColumn80WithBreakLeavesNoEmptyRow) {
    console.printStatement({Text(std::string(80, 'a'))}, true);
    console.printStatement({Text("next")}, true);
    EXPECT_EQ(trimmed(2), "next");
}

// The 80 bytes fill row 1, "xy" goes to row 2, and the line break then moves the cursor to row 3.
TEST_F(ScreenFixture, MoreTextAfterColumn80ContinuesOnTheNextRow) {
    console.printStatement({Text(std::string(80, 'a')), Text("xy")}, true);
    EXPECT_EQ(trimmed(2), "xy");
    EXPECT_EQ(console.row(), 3);
}

// skipColumns(22) yields 22 blanks, so the title starts at index 22, which is column 23.
TEST_F(ScreenFixture, MenuLineWithSkipStartsInColumn23) {
    console.printStatement({Text(console.skipColumns(22)), Text("Z E L  R P G  U t i l i t i e s")},
                           true);
    EXPECT_EQ(row(1).substr(22, 5), "Z E L");
    EXPECT_EQ(row(1).substr(0, 22), std::string(22, ' '));
}

// After 77 dots only columns 78 to 80 are free. The number item " 1234 " needs six, so all of it
// moves to row 2. The template's " 1234" is split instead: " 12" fills columns 78 to 80 and "34"
// goes on row 2.
TEST_F(ScreenFixture, NumberItemMovesWholeToTheNextRowButTemplateWraps) {
    console.printStatement({Text(std::string(77, '.')), Number(1234)}, true);
    EXPECT_EQ(trimmed(1), std::string(77, '.'));
    EXPECT_EQ(trimmed(2), " 1234");

    console.clearScreen();
    console.printStatement({Text(std::string(77, '.')), Using("#####", {1234})}, true);
    EXPECT_EQ(row(1), std::string(77, '.') + " 12");
    EXPECT_EQ(trimmed(2), "34");
}

// A positive number prints with a leading and a trailing blank, a negative one with its sign and a
// trailing blank: "a" + " 5 " + "b" + "-5 " + "c".
TEST_F(ScreenFixture, NumberItemHasBlanksAroundIt) {
    console.printStatement({Text("a"), Number(5), Text("b"), Number(-5), Text("c")}, true);
    EXPECT_EQ(trimmed(1), "a 5 b-5 c");
}

// The line break on row 24 scrolls rows 1 to 24 up by one: "first" leaves, "second" moves to row 1
// and "last" to row 23. Row 25, written first, is untouched, and the cursor stays on row 24.
TEST_F(ScreenFixture, Row24LineBreakScrollsButRow25Stays) {
    console.moveCursor(25, 1);
    console.printStatement({Text("bottom")}, false);
    console.moveCursor(1, 1);
    console.printStatement({Text("first")}, true);
    console.printStatement({Text("second")}, true);
    console.moveCursor(24, 1);
    console.printStatement({Text("last")}, true);
    EXPECT_EQ(trimmed(1), "second");
    EXPECT_EQ(trimmed(23), "last");
    EXPECT_EQ(trimmed(24), "");
    EXPECT_EQ(trimmed(25), "bottom");
    EXPECT_EQ(console.row(), 24);
}

// 2.5 rounds to 2. At column 75, ten blanks do not fit in the six columns left, so the result is a
// return and the 10 - 6 = 4 remaining blanks. 40000 is out of range: error 7 and an empty result.
TEST_F(ScreenFixture, SkipColumnsOnScreenAndItsLimits) {
    EXPECT_EQ(console.skipColumns(3), "   ");
    EXPECT_EQ(console.skipColumns(-2), "");
    EXPECT_EQ(console.skipColumns(2.5f), "  ");
    EXPECT_EQ(console.skipColumns(83), "   ");  // taken modulo 80
    console.moveCursor(1, 75);
    EXPECT_EQ(console.skipColumns(10), "\r    ");  // 6 columns left on the row
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(console.skipColumns(40000), "");
    EXPECT_EQ(errors, std::vector<int>{7});
}

// The zone starts at columns 15, 29, 43 and 57 are string indexes 14, 28, 42 and 56.
TEST_F(ScreenFixture, ZonesStartAt15_29_43_57) {
    console.printStatement({Text("a"), Zone(), Text("b"), Zone(), Text("c"), Zone(), Text("d"),
                            Zone(), Text("e"), Zone(), Text("f")},
                           true);
    const std::string r = row(1);
    EXPECT_EQ(r[14], 'b');
    EXPECT_EQ(r[28], 'c');
    EXPECT_EQ(r[42], 'd');
    EXPECT_EQ(r[56], 'e');
    // From column 57 on the next zone start would be 71: not used, the row wraps.
    EXPECT_EQ(trimmed(2), "f");
}

// A cursor already on a zone start still moves on to the next one, 29, which is index 28.
TEST_F(ScreenFixture, ZoneAtAZoneStartStillPrintsABlank) {
    console.moveCursor(1, 15);
    console.printStatement({Zone(), Text("x")}, true);
    EXPECT_EQ(row(1)[28], 'x');
}

// Rows 0 and 26 and columns 0 and 81 lie outside 1..25 and 1..80; each is error 5 and leaves the
// cursor at 3,4.
TEST_F(ScreenFixture, MoveCursorOutsideTheScreenIsError5AndTheCursorStays) {
    console.moveCursor(3, 4);
    for (auto [r, c] : std::vector<std::pair<float, float>>{{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
        console.moveCursor(r, c);
        EXPECT_EQ(console.row(), 3);
        EXPECT_EQ(console.column(), 4);
    }
    EXPECT_EQ(errors, (std::vector<int>{5, 5, 5, 5}));
    console.moveCursor(2.5f, 3.5f);  // ties to even
    EXPECT_EQ(console.row(), 2);
    EXPECT_EQ(console.column(), 4);
}

// Each bad value gives three errors, in order: 5 from the row, 5 from the column, and 7 from the
// skip.
TEST_F(ScreenFixture, CursorAndSkipValuesBeyondTheIntegersAreErrors) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    console.moveCursor(3, 4);
    const std::vector<float> bad = {nan, inf, -inf, 3e9f, -3e9f, 3e38f};
    for (float x : bad) {
        console.moveCursor(x, 1);
        console.moveCursor(1, x);
        EXPECT_EQ(console.row(), 3) << x;
        EXPECT_EQ(console.column(), 4) << x;
        EXPECT_EQ(console.skipColumns(x), "") << x;
    }
    std::vector<int> expected;
    for (std::size_t i = 0; i < bad.size(); ++i) expected.insert(expected.end(), {5, 5, 7});
    EXPECT_EQ(errors, expected);
}

// Every failing console operation hands its caller's line on with the error, including
// the number, skip and template items of a print statement.
TEST(ConsoleErrors, ReportTheCallersLine) {
    // The console's own handler records the line as it is, and a handler passed with the call
    // records it negated. Each case takes __LINE__ on the same line as its call, so the expected
    // entry names that call's line.
    HeadlessPlatform platform{{}};
    std::vector<int> lines;
    Console console{platform, [&](ErrorCode, std::source_location where) {
                        lines.push_back(static_cast<int>(where.line()));
                    }};
    const ErrorFn own = [&](ErrorCode, std::source_location where) {
        lines.push_back(-static_cast<int>(where.line()));
    };
    struct Case {
        int line;
        void (*step)(Console&, const ErrorFn&);
    } cases[] = {
        {__LINE__, [](Console& c, const ErrorFn&) { c.moveCursor(26, 1); }},
        {__LINE__, [](Console& c, const ErrorFn&) { c.setPaletteColor(-1, 0, 0, 0); }},
        {__LINE__, [](Console& c, const ErrorFn&) { c.skipColumns(NAN); }},
        {__LINE__, [](Console& c, const ErrorFn&) { c.printStatement({Number(INFINITY)}, true); }},
        {__LINE__, [](Console& c, const ErrorFn&) { c.printStatement({Skip(-40000)}, true); }},
        {__LINE__, [](Console& c, const ErrorFn&) { c.printStatement({Using("x", {1})}, true); }},
        // A handler given with the call gets the caller's line as well (shown negated).
        {-__LINE__, [](Console& c, const ErrorFn& f) { c.skipColumns(INFINITY, f); }},
        {-__LINE__, [](Console& c, const ErrorFn& f) { c.printStatement({Using("#", {NAN})}, true, f); }},
        {-__LINE__, [](Console& c, const ErrorFn& f) { c.printStatement({Number(NAN)}, true, f); }},
        {-__LINE__, [](Console& c, const ErrorFn& f) { c.printStatement({Skip(1e9f)}, true, f); }},
    };
    for (const Case& c : cases) {
        // Cleared before each case, so exactly one reported line is expected per failing step.
        lines.clear();
        c.step(console, own);
        EXPECT_EQ(lines, std::vector<int>{c.line});
    }
}

// The tab moves "c" to column 9. 0x0B puts the cursor at row 1, column 1, as "Z" replacing the
// first byte shows. 0x0C clears the screen and leaves the cursor on row 1.
TEST_F(ScreenFixture, ControlBytes) {
    console.printText("ab\tc", false);
    EXPECT_EQ(row(1).substr(0, 10), "ab      c ");
    console.printText("\ndef\rg", true);
    EXPECT_EQ(trimmed(2), "def");
    EXPECT_EQ(trimmed(3), "g");
    console.printText("\x0bZ", false);
    EXPECT_EQ(row(1)[0], 'Z');
    console.printText("\x0c", false);
    EXPECT_EQ(trimmed(1), "");
    EXPECT_EQ(console.row(), 1);
}

// Long texts run over several rows, and cursor bytes act in the middle of a run of text
// and right at the row's end.
TEST(ScreenText, RowsAndCursorBytesWithinLongTexts) {
    struct Case {
        std::string text;
        std::vector<std::string> rows;  // rows 1.. without trailing blanks
        int row, column;
    };
    const std::string a78(78, 'a'), x80(80, 'x');
    // 170 bytes fill rows 1 and 2 and ten columns of row 3, which leaves the cursor at row 3,
    // column 11.
    const Case cases[] = {
        {std::string(170, 'x'), {x80, x80, std::string(10, 'x')}, 3, 11},
        {"xy\x1dz", {"xz"}, 1, 3},
        {std::string("ab\x1e\x1f") + "cd", {"ab", "  cd"}, 2, 5},
        {a78 + "\x1c" + "bcd", {a78 + " b", "cd"}, 2, 3},
        {a78 + "b\x1c\x1c" + "cd", {a78 + "bc", "d"}, 2, 2},
        {a78 + "bc\rd", {a78 + "bc", "", "d"}, 3, 2},
        {a78 + "bc\tde", {a78 + "bc", "        de"}, 2, 11},
        {a78 + "\x0b" + "bc", {"bc" + std::string(76, 'a')}, 1, 3},
    };
    for (const Case& c : cases) {
        HeadlessPlatform platform{{}};
        Console console{platform, [](ErrorCode, std::source_location) {}};
        // Setting colours 14 on 4 before printing lets each case also check that the printed text
        // took the current colours.
        console.setColors(14, 4);
        console.printText(c.text, false);
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            std::string shown = console.rowText(static_cast<int>(r) + 1);
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            EXPECT_EQ(shown, c.rows[r]) << "row " << r + 1 << " of " << c.text;
        }
        EXPECT_EQ(console.row(), c.row) << c.text;
        EXPECT_EQ(console.column(), c.column) << c.text;
        const ScreenImage& img = console.screen();
        EXPECT_EQ(img.at(1, 2).fg, 14) << c.text;
        EXPECT_EQ(img.at(1, 2).bg, 4) << c.text;
    }
}

// Palette entry 1 is set to white and the colours to 0 on 1. A clear then fills the whole screen,
// including row 25, column 80, with background 1. reset puts palette entry 1 and the colours 7 on
// 0 back.
TEST_F(ScreenFixture, ClearUsesTheCurrentColours) {
    console.setPaletteColor(1, 255, 255, 255);
    console.setColors(0, 1);
    console.clearScreen();
    console.printText("x", false);
    const ScreenImage& img = console.screen();
    EXPECT_EQ(img.at(1, 1).fg, 0);
    EXPECT_EQ(img.at(1, 1).bg, 1);
    EXPECT_EQ(img.at(25, 80).bg, 1);
    EXPECT_EQ(img.palette[1].r, 255);
    console.reset();
    EXPECT_EQ(console.screen().palette[1].r, 0);
    EXPECT_EQ(console.foreground(), 7);
    EXPECT_EQ(console.background(), 0);
}

}  // namespace
}  // namespace zel
