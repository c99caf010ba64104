/*
 * Tests text cutting, rounding, character codes, table lookups, powers, the random generator and
 * the timer. The error paths run on a headless platform, which records each runtime error as a
 * dialog. A test counts dialogs before and after a call and checks the "Unhandled Error #n|"
 * prefix and the "Line:" text. Counts of zero or clamped values show what each operation returns
 * once it has reported an error.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "core/errors.h"
#include "core/file_statements.h"
#include "core/hits_summary.h"
#include "core/print.h"
#include "core/profile.h"
#include "core/race_table.h"
#include "core/random.h"
#include "core/rules_data.h"
#include "core/shared_routines.h"
#include "core/text_ops.h"
#include "scenario.h"

namespace zel {
namespace {


using testing::TempWorkDir;

// A fractional count rounds before cutting: 1.5 becomes 2, so takeLeft keeps "AB". A negative
// count keeps nothing.
TEST(TextOps, Cutting) {
    EXPECT_EQ(takeLeft("ABC", 5), "ABC");
    EXPECT_EQ(takeLeft("ABC", -1), "");
    EXPECT_EQ(takeLeft("ABC", 1.5f), "AB");
    EXPECT_EQ(takeRight("ABC", 2), "BC");
    EXPECT_EQ(takeRight("ABC", 9), "ABC");
    struct Case {
        float start, n;
        const char* result;
    } cases[] = {{0, 3, "AB"}, {4, 5, "DE"}, {6, 1, ""}, {2, 0, ""}, {-1, 4, "AB"}, {1, 5, "ABCDE"}};
    // takeMiddle counts start from 1 and ends at start + n - 1, whatever start is. So {0, 3} ends
    // at position 2 and gives "AB", and {-1, 4} ends there too. {4, 5} runs past the text and
    // keeps only "DE".
    for (const Case& c : cases) EXPECT_EQ(takeMiddle("ABCDE", c.start, c.n), c.result) << c.start;
    // Without a count, takeMiddle keeps everything from start to the end, and a start below 1
    // keeps the whole text.
    EXPECT_EQ(takeMiddle("ABCDE", 3), "CDE");
    EXPECT_EQ(takeMiddle("ABCDE", -2), "ABCDE");
}

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();
// Values that no integer type of the program holds.
const float OUT_OF_RANGE[] = {NOT_A_NUMBER, INFINITE, -INFINITE, 1e19f, -1e19f, 3e38f, -3e38f};

// Counts and positions beyond every integer type clamp like any count beyond the text; a
// NaN counts as 0. Cutting never fails.
TEST(TextOps, CuttingWithCountsBeyondTheIntegers) {
    struct Case {
        float n;
        const char* left;
        const char* right;
        const char* middleFrom;  // takeMiddle("ABCDE", n)
    } cases[] = {
        {NOT_A_NUMBER, "", "", "ABCDE"}, {INFINITE, "ABCDE", "ABCDE", ""},
        {-INFINITE, "", "", "ABCDE"},    {1e19f, "ABCDE", "ABCDE", ""},
        {-1e19f, "", "", "ABCDE"},       {3e38f, "ABCDE", "ABCDE", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(takeLeft("ABCDE", c.n), c.left) << c.n;
        EXPECT_EQ(takeRight("ABCDE", c.n), c.right) << c.n;
        EXPECT_EQ(takeMiddle("ABCDE", c.n), c.middleFrom) << c.n;
    }
    // {2, INFINITE} gives "BCDE" because the end clamps to the text while start 2 stays.
    // {INFINITE, 1} starts past the text and gives nothing.
    struct MiddleCase {
        float start, n;
        const char* result;
    } middles[] = {
        {NOT_A_NUMBER, 3, "AB"},  // from 0
        {2, NOT_A_NUMBER, ""},
        {2, INFINITE, "BCDE"},
        {2, 1e19f, "BCDE"},
        {-INFINITE, 3, ""},
        {-1e19f, 1e19f, ""},  // n + start - 1 is -1
        {INFINITE, 1, ""},
        {3e38f, 3e38f, ""},
    };
    for (const MiddleCase& c : middles)
        EXPECT_EQ(takeMiddle("ABCDE", c.start, c.n), c.result) << c.start << " " << c.n;
}

// Each test gets a temporary working directory with default options and a program that has already
// run an empty key script. SetUp asserts that no dialog came of it, so dialog counts in the tests
// start at zero.
struct ProgramOps : ::testing::Test {
    TempWorkDir dir;
    testing::Run run{""};
    void SetUp() override {
        dir.writeDefaultOptions();
        run.go();
        ASSERT_TRUE(run.platform.dialogs().empty());
    }
    std::size_t dialogs() { return run.platform.dialogs().size(); }
};

// roundToInteger sends halves to the even neighbour: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2.
// roundDown always floors, so -0.5 gives -1.
TEST_F(ProgramOps, Rounding) {
    struct Case {
        float x, toInteger, down;
    } cases[] = {{0.5f, 0, 0}, {1.5f, 2, 1}, {-0.5f, 0, -1}, {2.5f, 2, 2}, {2.7f, 3, 2}, {-2.3f, -2, -3},
                 {7, 7, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(roundToInteger(run.program, c.x), c.toInteger) << c.x;
        EXPECT_EQ(roundDown(c.x), c.down) << c.x;
    }
    // A result of zero is a plain zero, whatever the sign of the value rounded.
    for (float x : {-0.3f, -0.5f, -0.0f}) EXPECT_FALSE(std::signbit(roundToInteger(run.program, x))) << x;
    EXPECT_FALSE(std::signbit(roundDown(-0.0f)));
    EXPECT_EQ(dialogs(), 0u);
}

// A value that has left the single range, or is not a number, cannot be rounded: runtime
// error 6, and the result counts as 0.
TEST_F(ProgramOps, RoundingANonFiniteValueIsOverflow) {
    Program& p = run.program;
    const float values[] = {INFINITY, -INFINITY, NAN};
    for (float x : values) {
        // Counting from before lets each value account only for its own two dialogs, one from
        // roundToInteger and one from roundToShort.
        const std::size_t before = dialogs();
        const float r = roundToInteger(p, x);
        EXPECT_EQ(r, 0) << x;
        EXPECT_FALSE(std::signbit(r)) << x;
        EXPECT_EQ(roundToShort(p, x), 0) << x;
        ASSERT_EQ(dialogs(), before + 2) << x;
        EXPECT_EQ(run.platform.dialogs()[before].substr(0, 19), "Unhandled Error #6|");
        EXPECT_EQ(run.platform.dialogs()[before + 1].substr(0, 19), "Unhandled Error #6|");
    }
}

// The dialog's "Line:" names the step that failed, not the shared operation that found
// the fault: the same operation called from two lines shows two numbers.
// A text of more words than eleven screen lines hold.
std::string manyWords() {
    std::string text;
    for (int k = 0; k < 200; ++k) text += "word ";
    return text;
}

// Race row 0 with a body of that mass in that gravity.
void bodyOfMass(Program& p, float mass) {
    // Row 0 is made only when the table is empty. Gravity takes the same number as mass so that
    // both are that large.
    if (p.state.races.rows.empty()) p.state.races.rows.resize(1);
    p.state.races.rows[0].mass = mass;
    p.state.races.rows[0].gravity = mass;
}

// Each case keeps its lambda on the same line as its __LINE__, so the step's call site and the
// recorded number agree; splitting a case over lines breaks the match. Cases run in order against
// one program. The file opened by the Using case stays open for the next case, and the Skip case
// closes it. Each step must raise exactly one dialog, so its setup uses only calls that succeed.
// The report-channel cases set the channel back to Screen for the cases after them.
TEST_F(ProgramOps, DialogNamesTheLineOfTheFailingStep) {
    using Step = void (*)(Program&);
    struct Case {
        int line;
        Step step;
    } cases[] = {
        {__LINE__, [](Program& p) { roundToShort(p, 1e9f); }},
        {__LINE__, [](Program& p) { roundToShort(p, -1e9f); }},
        {__LINE__, [](Program& p) { roundToInteger(p, NAN); }},
        {__LINE__, [](Program& p) { makeCharacter(p, 300); }},
        {__LINE__, [](Program& p) { raisePower(p, -8, 0.5); }},
        {__LINE__, [](Program& p) { numberText(p, INFINITY); }},
        {__LINE__, [](Program& p) { usingText(p, "no field", {1}); }},
        {__LINE__, [](Program& p) { usingText(p, "##", {NAN}); }},
        {__LINE__, [](Program& p) { openFile(p, "out", FileMode::Output); printFile(p, {Using("##", {INFINITY})}); }},
        {__LINE__, [](Program& p) { printFile(p, {Number(-INFINITY)}); }},
        {__LINE__, [](Program& p) { printFile(p, {Skip(40000)}); closeFile(p); }},
        {__LINE__, [](Program& p) { readFileText(p); }},
        {__LINE__, [](Program& p) { readFileNumber(p); }},
        {__LINE__, [](Program& p) { writeToFile(p, 1, "x", true); }},
        {__LINE__, [](Program& p) { openFile(p, "no such file", FileMode::Input); }},
        // The console's own operations, whose errors go to the handler set up once with
        // the program.
        {__LINE__, [](Program& p) { p.console.moveCursor(0, 1); }},
        {__LINE__, [](Program& p) { p.console.moveCursor(1, NAN); }},
        {__LINE__, [](Program& p) { p.console.setPaletteColor(16, 0, 0, 0); }},
        {__LINE__, [](Program& p) { p.console.skipColumns(40000); }},
        // Shared routines that find the fault inside themselves.
        {__LINE__, [](Program& p) { float v = 1e9f; encodeProfileDigit(p, v); }},
        {__LINE__, [](Program& p) { std::array<float, 6> v{1, 2, NAN, 4, 5, 6}; encodeProfile(p, v); }},
        {__LINE__, [](Program& p) { std::string t = "box"; printCentredInBox(p, t, 9); }},
        {__LINE__, [](Program& p) { std::string t = manyWords(); printJustified(p, t); }},
        // A justified text whose write fails (the report file is not open).
        {__LINE__, [](Program& p) { p.state.report.channel = OutputChannel::ReportFile; std::string t = "a few words"; printJustified(p, t); p.state.report.channel = OutputChannel::Screen; }},
        {__LINE__, [](Program& p) { p.state.report.channel = OutputChannel::ReportFile; printJustifiedCopy(p, "a few words"); p.state.report.channel = OutputChannel::Screen; }},
        {__LINE__, [](Program& p) { p.state.report.channel = OutputChannel::ReportFile; float v = 3; printRatingBar(p, v); p.state.report.channel = OutputChannel::Screen; }},
        {__LINE__, [](Program& p) { hitsAndSpeedText(p, 12, INFINITY); }},
        {__LINE__, [](Program& p) { drivenOffAndUnconsciousText(p, 1e9f); }},
        {__LINE__, [](Program& p) { bodyOfMass(p, 1e38f); deriveRaceValues(p, 0, true); }},
        {__LINE__, [](Program& p) { restoreData(p, "RaceTable"); readDataNumber(p); }},
        {__LINE__, [](Program& p) { p.state.dataCursor = rulesData().items.size(); readDataText(p); }},
        {__LINE__, [](Program& p) { p.state.dataCursor = rulesData().items.size(); readDataNumber(p); }},
    };
    for (const Case& c : cases) {
        const std::size_t before = dialogs();
        c.step(run.program);
        ASSERT_EQ(dialogs(), before + 1) << c.line;
        const std::string& dialog = run.platform.dialogs()[before];
        // The line number must be followed at once by " (in main module)" and a newline.
        EXPECT_NE(dialog.find("|Line: " + std::to_string(c.line) + " (in main module)\n"),
                  std::string::npos)
            << dialog;
    }
}

TEST_F(ProgramOps, ShortRoundingAndCharactersRaiseErrors) {
    Program& p = run.program;
    // Halves go to the even neighbour here too: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
    EXPECT_EQ(roundToShort(p, 2.5f), 2);
    EXPECT_EQ(roundToShort(p, 3.5f), 4);
    EXPECT_EQ(roundToShort(p, -2.5f), -2);
    EXPECT_EQ(dialogs(), 0u);
    // 32767.5 rounds to 32768, one past the short range, so it is error 6 with result 0, like
    // -32769 below the range.
    EXPECT_EQ(roundToShort(p, 32767.5f), 0);
    EXPECT_EQ(roundToShort(p, -32769), 0);
    EXPECT_EQ(makeCharacter(p, 65), "A");
    EXPECT_EQ(makeCharacter(p, 256), "");
    // Two overflows and one bad character code: dialogs 0 and 1 are error 6, and dialog 2 is error
    // 5.
    ASSERT_EQ(dialogs(), 3u);
    EXPECT_EQ(run.platform.dialogs()[0].substr(0, 19), "Unhandled Error #6|");
    EXPECT_EQ(run.platform.dialogs()[2].substr(0, 19), "Unhandled Error #5|");
}

TEST_F(ProgramOps, CharacterCodesAndIndicesBeyondTheIntegersAreErrors) {
    Program& p = run.program;
    std::array<float, 4> table{10, 11, 12, 13};
    // Every value gives two dialogs: error 5 from makeCharacter, which returns an empty text, and
    // error 9 from tableAt.
    for (float x : OUT_OF_RANGE) {
        const std::size_t before = dialogs();
        EXPECT_EQ(makeCharacter(p, x), "") << x;
        EXPECT_EQ(tableAt(p, table, x), 0) << x;  // the empty scratch entry
        ASSERT_EQ(dialogs(), before + 2) << x;
        EXPECT_EQ(run.platform.dialogs()[before].substr(0, 19), "Unhandled Error #5|") << x;
        EXPECT_EQ(run.platform.dialogs()[before + 1].substr(0, 19), "Unhandled Error #9|") << x;
    }
    // Valid inputs round before use: index 3.4 reads entry 3 of the zero-based table (13), and
    // code 65.4 becomes 65, "A".
    EXPECT_EQ(tableAt(p, table, 3.4f), 13);
    EXPECT_EQ(makeCharacter(p, 65.4f), "A");
}

TEST_F(ProgramOps, RaisePower) {
    Program& p = run.program;
    // A negative base works with a whole exponent. -8 to the power 1/3 has no real result, so it
    // is an error with result 0 and one dialog.
    EXPECT_DOUBLE_EQ(raisePower(p, -2, 2), 4);
    EXPECT_DOUBLE_EQ(raisePower(p, 8, 1.0 / 3), 2);
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(raisePower(p, -8, 1.0 / 3), 0);
    EXPECT_EQ(dialogs(), 1u);
}

TEST_F(ProgramOps, RandomGeneratorFromItsStartSeed) {
    Program& p = run.program;
    p.state.seed = 327680;
    // One draw from seed 327680 leaves seed 11837123. The result is that seed over 16777216,
    // computed in double and narrowed to float.
    const float first = drawRandom(p);
    EXPECT_EQ(p.state.seed, 11837123u);
    EXPECT_EQ(first, static_cast<float>(11837123.0 / 16777216.0));
    EXPECT_NEAR(first, 0.7055, 0.0001);
    // A thousand further draws all stay within [0, 1).
    for (int i = 0; i < 1000; ++i) {
        const float r = drawRandom(p);
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

TEST_F(ProgramOps, SeedingMixesTheClockIntoBits8To23) {
    Program& p = run.program;
    p.state.seed = 327680;
    seedRandom(p, 0);
    EXPECT_EQ(p.state.seed, 0u);  // 327680 has nothing in its low byte; 0.0 has no upper bits
    // The low byte 7 survives, while the 0x50000 part, which lies inside bits 8 to 23, is replaced
    // by the clock's bits.
    p.state.seed = 327680 + 7;
    seedRandom(p, 1.0);  // upper word 0x3FF00000: f = 0x3FF0 ^ 0 ... = 0x3FF0
    EXPECT_EQ(p.state.seed, (0x3FF0u << 8) | 7u);
}

TEST_F(ProgramOps, TimerTicksAre1Over18Point2Second) {
    // 100.03 seconds is 1820.546 ticks of 1/18.2 second. The timer counts 1821 whole ticks and
    // reports them back in seconds.
    HeadlessPlatform platform({}, 100.03);
    Program p(platform);
    EXPECT_FLOAT_EQ(readTimer(p), static_cast<float>(1821 / 18.2));
}

}  // namespace
}  // namespace zel
