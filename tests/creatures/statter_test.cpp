/*
 * Runs the STATTER menu, its displacement-ton calculator and its creature statter on scripted
 * keys, and checks the resulting 80-column screen rows, the program state and any overflow
 * dialogs. Key 6 opens the STATTER menu, 1 the creature statter and 2 the calculator. The statter
 * asks for a weight (or, on 0, height, width and depth), then gravity and speed, and prints a
 * weight line, a hits line and a summary, each after an empty row. The SheetFixture groups call
 * the rounding, volume and dice functions directly. One test runs on a small-stack thread to prove
 * that repeated rounds through the menu do not nest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <vector>

#include <pthread.h>

#include "core/errors.h"
#include "creatures/creatures.h"
#include "scenario.h"
#include "sheet_fixture.h"

namespace zel {
namespace {

// An 80-column screen row with `text` starting in column `column`.
std::string rowWith(int column, const std::string& text) {
    // The row starts as 80 spaces and is overwritten from the 1-based column, so text must end by
    // column 80; otherwise replace lengthens the string and it can no longer equal a screen row.
    std::string row(80, ' ');
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}
const std::string BLANK_ROW(80, ' ');

// The main menu's title row, the sign that the program started over.
const std::string MAIN_MENU_TITLE = rowWith(23, "Z E L  R P G  U t i l i t i e s");

// Each test gets its own temporary work directory with the default options written before any run.
struct Statter : ::testing::Test {
    testing::TempWorkDir dir;
    void SetUp() override { dir.writeDefaultOptions(); }

    // The rows of a screen that contain `text`, top to bottom (1-based).
    static std::vector<int> rowsContaining(const std::vector<std::string>& screen,
                                           const std::string& text) {
        std::vector<int> rows;
        // The returned numbers are 1-based: callers subtract 1 to index the screen and use the
        // number as it stands to index the row below.
        for (std::size_t r = 0; r < screen.size(); ++r)
            if (screen[r].find(text) != std::string::npos) rows.push_back(static_cast<int>(r + 1));
        return rows;
    }
};

// --- STATTER menu ---

TEST_F(Statter, MenuRowsAfterTheIndent) {
    zel::testing::Run run("6");
    EXPECT_EQ(run.go(), 0);
    const auto& screen = run.lastScreen();
    // Every row but the title (1) and the two choices (4 and 7) must be blank, so the whole menu
    // screen is checked, not just its text.
    for (int r = 1; r <= 25; ++r) {
        std::string expected = BLANK_ROW;
        if (r == 1) expected = rowWith(23, "Z E L  R P G  -  S T A T T E R");
        if (r == 4) expected = rowWith(23, "1. Creature Statter");
        if (r == 7) expected = rowWith(23, "2. DTON Calculator");
        EXPECT_EQ(screen[static_cast<std::size_t>(r - 1)], expected) << "row " << r;
    }
}

// Letters, 0 and q return to the main menu; 1 shows the statter with its title on row 1, and 2, 5
// and 9 each open the calculator under the menu, with its title on row 8.
TEST_F(Statter, MenuKeys) {
    struct Case {
        const char* keys;
        int row;
        std::string text;
    } cases[] = {
        {"6x", 1, MAIN_MENU_TITLE},  // a letter restarts
        {"60", 1, MAIN_MENU_TITLE},
        {"6q", 1, MAIN_MENU_TITLE},
        {"61", 1, rowWith(23, "Z E L  R P G  -  Creature Statter")},
        {"62", 8, rowWith(23, "Z E L  R P G  -  DTON Calculator")},
        {"65", 8, rowWith(23, "Z E L  R P G  -  DTON Calculator")},  // 2 to 9 all calculate
        {"69", 8, rowWith(23, "Z E L  R P G  -  DTON Calculator")},
    };
    for (const Case& c : cases) {
        zel::testing::Run run(c.keys);
        EXPECT_EQ(run.go(), 0);
        EXPECT_EQ(run.lastScreen()[static_cast<std::size_t>(c.row - 1)], c.text) << c.keys;
    }
}

// --- Displacement-ton calculator ---

TEST_F(Statter, CalculatorMenuBelowTheStatterMenu) {
    zel::testing::Run run("62");
    run.go();
    const auto& screen = run.lastScreen();
    // The calculator's title sits on row 8 directly under the STATTER menu, and the shapes follow
    // on every second row from 11 to 17.
    const std::pair<int, const char*> rows[] = {{8, "Z E L  R P G  -  DTON Calculator"},
                                                {11, "1. Sphere"},
                                                {13, "2. Cylinder"},
                                                {15, "3. Disc"},
                                                {17, "4. Box"}};
    for (const auto& [row, text] : rows)
        EXPECT_EQ(screen[static_cast<std::size_t>(row - 1)], rowWith(23, text)) << row;
    for (int r : {9, 10, 12, 14, 16, 18})
        EXPECT_EQ(screen[static_cast<std::size_t>(r - 1)], BLANK_ROW);
}

TEST_F(Statter, SphereAnswerRows) {
    zel::testing::Run run("62110{Enter}");
    run.go();
    const auto& screen = run.lastScreen();
    EXPECT_EQ(screen[17], BLANK_ROW);  // the empty line after the shape key
    EXPECT_EQ(screen[18], rowWith(23, "Sphere Diameter in m ? 10"));
    EXPECT_EQ(screen[19], BLANK_ROW);
    // The cubic metres shown are the rounded tons times 14: 40 × 14 = 560.
    EXPECT_EQ(screen[20], rowWith(23, "         560 m3"));
    EXPECT_EQ(screen[21], rowWith(23, "          40 DTON"));
}

TEST_F(Statter, ShapesAndTheirAnswers) {
    struct Case {
        const char* keys;  // after "62"
        const char* cubicMetres;
        const char* tons;
    } cases[] = {
        {"110{Enter}", "         560 m3", "          40 DTON"},  // 37.4 tons, to 40
        {"4"
         "10{Enter}10{Enter}14{Enter}",
         "       1,400 m3", "         100 DTON"},
        {"210{Enter}100{Enter}", "       7,840 m3", "         560 DTON"},  // 561 tons
        {"330{Enter}10{Enter}", "       4,760 m3", "         340 DTON"},   // 0.333, not 1/3
        {"1100{Enter}", "     518,000 m3", "      37,000 DTON"},           // 37400 tons
        {"10{Enter}", "           0 m3", "           0 DTON"},  // no way back but the box
        {"20{Enter}5{Enter}", "           0 m3", "           0 DTON"},
    };
    // Each case starts its own run, so exactly one " m3" row exists; the tons sit on the row after
    // it and an empty row sits before it.
    for (const Case& c : cases) {
        zel::testing::Run run(std::string("62") + c.keys);
        run.go();
        const auto& screen = run.lastScreen();
        const auto rows = rowsContaining(screen, " m3");
        ASSERT_EQ(rows.size(), 1u) << c.keys;
        EXPECT_EQ(screen[static_cast<std::size_t>(rows[0] - 1)], rowWith(23, c.cubicMetres))
            << c.keys;
        EXPECT_EQ(screen[static_cast<std::size_t>(rows[0])], rowWith(23, c.tons)) << c.keys;
        EXPECT_EQ(screen[static_cast<std::size_t>(rows[0] - 2)], BLANK_ROW) << c.keys;
        EXPECT_TRUE(run.platform.dialogs().empty()) << c.keys;
    }
}

TEST_F(Statter, EveryFurtherPromptAfterAnEmptyLine) {
    zel::testing::Run run(
        "624"
        "10{Enter}10{Enter}14{Enter}");
    run.go();
    const auto& screen = run.lastScreen();
    // The 1-based length row used as an index gives the row after it, which must be empty before
    // the width prompt.
    const int length = rowsContaining(screen, "Length in m ? 10")[0];
    EXPECT_EQ(screen[static_cast<std::size_t>(length)], BLANK_ROW);
    EXPECT_EQ(screen[static_cast<std::size_t>(length + 1)], rowWith(23, "Width  in m ? 10"));
    EXPECT_EQ(screen[static_cast<std::size_t>(length + 2)], BLANK_ROW);
    EXPECT_EQ(screen[static_cast<std::size_t>(length + 3)], rowWith(23, "Height in m ? 14"));
}

TEST_F(Statter, VolumeBeyondTheWholeNumberRangeIsAnOverflowAndZero) {
    // 1000 x 1000 x 5000 m is some 357 million tons: 35714 ten-thousands do not fit.
    zel::testing::Run run(
        "624"
        "1000{Enter}1000{Enter}5000{Enter}");
    run.go();
    // The one overflow is reported in a single "Unhandled Error #6" dialog, and the run still
    // prints both answer rows, each as 0.
    ASSERT_EQ(run.platform.dialogs().size(), 1u);
    EXPECT_EQ(run.platform.dialogs()[0].rfind("Unhandled Error #6|", 0), 0u);
    const auto& screen = run.lastScreen();
    const int row = rowsContaining(screen, " m3")[0];
    EXPECT_EQ(screen[static_cast<std::size_t>(row - 1)], rowWith(23, "           0 m3"));
    EXPECT_EQ(screen[static_cast<std::size_t>(row)], rowWith(23, "           0 DTON"));
}

TEST_F(Statter, BoxWithAZeroMeasurementGoesBackToTheShapes) {
    // A 0 as the length, the width or the height ends the box without an answer and shows the
    // shape menu again.
    for (const char* keys : {"6240{Enter}", "6245{Enter}0{Enter}", "6245{Enter}5{Enter}0{Enter}"}) {
        zel::testing::Run run(keys);
        run.go();
        const auto& screen = run.lastScreen();
        EXPECT_TRUE(rowsContaining(screen, " m3").empty()) << keys;
        // The menu again, directly below the last prompt's line.
        const auto titles = rowsContaining(screen, "Z E L  R P G  -  DTON Calculator");
        ASSERT_FALSE(titles.empty()) << keys;
        // titles.back() - 2 is the 0-based index of the row just above the last title, where the 0
        // prompt must be.
        EXPECT_NE(screen[static_cast<std::size_t>(titles.back() - 2)].find(" in m ? 0"),
                  std::string::npos)
            << keys;
    }
}

TEST_F(Statter, ShapeKeysBeyondFourShowTheMenuAgainAndZeroRestarts) {
    zel::testing::Run again("627");
    again.go();
    const auto& screen = again.lastScreen();
    const auto titles = rowsContaining(screen, "Z E L  R P G  -  DTON Calculator");
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[1] - titles[0], 11);  // ten menu rows and the empty line of the key
    EXPECT_EQ(screen[static_cast<std::size_t>(titles[1] - 2)], BLANK_ROW);
    // The second menu keeps the first one's layout, with "4. Box" nine rows below the title, as 17
    // is nine below 8.
    EXPECT_EQ(screen[static_cast<std::size_t>(titles[1] + 8)], rowWith(23, "4. Box"));

    zel::testing::Run restart("620");
    restart.go();
    EXPECT_EQ(restart.lastScreen()[0], MAIN_MENU_TITLE);
}

TEST_F(Statter, AfterAnAnswerAKeyShowsTheMenuOnTheLineOfTheResult) {
    zel::testing::Run run("62110{Enter} ");
    run.go();
    const auto& screen = run.lastScreen();
    const int tons = rowsContaining(screen, " DTON")[0];
    // The title does not fit behind the result and the indent, so it starts a new row.
    EXPECT_EQ(screen[static_cast<std::size_t>(tons - 1)], rowWith(23, "          40 DTON"));
    // The key after an answer puts the calculator title at column 1 of the row right after the
    // tons.
    EXPECT_EQ(screen[static_cast<std::size_t>(tons)],
              rowWith(1, "Z E L  R P G  -  DTON Calculator"));

    zel::testing::Run quit("62110{Enter}Q");
    quit.go();
    EXPECT_EQ(quit.lastScreen()[0], MAIN_MENU_TITLE);
}

struct DisplacementRounding : testing::SheetFixture {};

// The step widens with the size (37.4 to 40, 1,449.9 to 1,400, 123,456 to 120,000), and exact
// halves go to the even step: 25 to 20, 35 to 40, 5 to 0.
TEST_F(DisplacementRounding, NearestStepByMagnitudeTiesToEven) {
    const std::pair<float, float> cases[] = {
        {37.4f, 40},     {25, 20},         {35, 40},      {999.4f, 1000},
        {1000, 1000},    {100, 100},       {4, 0},        {5, 0},
        {6, 10},         {1449.9f, 1400},  {9950, 10000}, {12345, 12000},
        {99999, 100000}, {123456, 120000}, {0, 0},        {327674000, 327670000},
    };
    for (const auto& [volume, rounded] : cases) {
        EXPECT_EQ(roundDisplacement(p, volume), rounded) << volume;
    }
    EXPECT_TRUE(platform.dialogs().empty());
    // 327675008 over the 10,000 step is 32,767.5008, which rounds to 32,768, beyond a short, so
    // the call returns 0 and adds one dialog.
    EXPECT_EQ(roundDisplacement(p, 327675008.0f), 0);  // the float nearest 327675000
    EXPECT_EQ(platform.dialogs().size(), 1u);
}

TEST_F(DisplacementRounding, ShapeVolumes) {
    // The program's constant is the single-precision value nearest to pi.
    EXPECT_EQ(PI, std::numbers::pi_v<float>);
    const float pi = PI;
    // Volumes come back in tons, cubic metres over 14: 10 × 10 × 14 = 1,400 m3 is 100 tons, and a
    // 10 m sphere's 523.6 m3 is 37.4.
    EXPECT_NEAR(sphereVolume(pi, 10), 37.39991f, 1e-4);
    EXPECT_NEAR(cylinderVolume(pi, 10, 100), 560.9987f, 1e-3);
    EXPECT_NEAR(discVolume(pi, 30, 10), 336.2627f, 1e-3);
    EXPECT_EQ(boxVolume(10, 10, 14), 100);
    EXPECT_EQ(sphereVolume(pi, 0), 0);
}

// --- Creature statter ---

TEST_F(Statter, CreatureStatterScreen) {
    // Weight 80, gravity 1, speed 30: the bonus is 0, so hits run from floor(2 × 0 + 6) = 6 to 2 ×
    // 0 + 36 = 36, and the speed 30 / 2.65 = 11.3 rounds to 11.
    zel::testing::Run run("6180{Enter}1{Enter}30{Enter}");
    run.go();
    const auto& screen = run.lastScreen();
    const std::pair<int, std::string> rows[] = {
        {1, rowWith(23, "Z E L  R P G  -  Creature Statter")},
        {4, rowWith(1, "   Weight in kg (0 lets you enter dimensions) ? 80")},
        {6, rowWith(1, "   Gravity in G           ? 1")},
        {8, rowWith(1, "   Speed km/h             ? 30")},
        {10, rowWith(1, "   Weight 80 kg, STR/END + 0 or roll  2d to generate.")},
        {12, rowWith(1, "   Hits 6 to 36")},
        {14, rowWith(1, "   Avg. Hits 21, Speed 11, Driven Off 10, Unconscious 2")},
    };
    // Rows not listed must be blank, so the whole layout is checked: prompts on every second row
    // from 4, then each result after an empty row.
    for (int r = 1; r <= 25; ++r) {
        std::string expected = BLANK_ROW;
        for (const auto& [row, text] : rows)
            if (row == r) expected = text;
        EXPECT_EQ(screen[static_cast<std::size_t>(r - 1)], expected) << "row " << r;
    }
}

TEST_F(Statter, CreatureRatings) {
    // With a bonus of 5.86, hits run from floor(11.72 + 6) = 17 to the rounded 11.72 + 36 = 48; a
    // bonus of -3.48 gives floor(-0.96) = -1, and negative numbers print without the leading
    // space, hence "Hits-1" and "+-3.48". An empty or 0 speed leaves Speed out of the summary.
    struct Case {
        const char* keys;  // weight, gravity and speed after "61"
        const char* weightLine;
        const char* hitsLine;
        const char* summary;
    } cases[] = {
        {"1500{Enter}1{Enter}{Enter}",
         "   Weight 1500 kg, STR/END + 5.86 or roll  3d+2 to generate.", "   Hits 17 to 48",
         "   Avg. Hits 32, Armor 3, Driven Off 16, Unconscious 3"},
        {"12345{Enter}{Enter}0{Enter}",  // gravity 0 counts as 1
         "   Weight 12 t, STR/END + 23.86 or roll  8d+3 to generate.", "   Hits 53 to 84",
         "   Avg. Hits 68, Armor 9, Driven Off 34, Unconscious 7"},
        {"10{Enter}1{Enter}0{Enter}",  // too weak for two dice: one die, adds that print as 0
         "   Weight 10 kg, STR/END +-3.48 or roll  1d+0 to generate.", "   Hits-1 to 29",
         "   Avg. Hits 14, Driven Off 7, Unconscious 1"},
        {"0{Enter}2{Enter}1{Enter}0.5{Enter}1{Enter}2.65{Enter}",  // half a box of 1 m3: 495 kg
         "   Weight 495 kg, STR/END + 2.42 or roll  2d+2 to generate.", "   Hits 10 to 41",
         "   Avg. Hits 25, Armor 1, Speed 1, Driven Off 12, Unconscious 2"},
    };
    for (const Case& c : cases) {
        zel::testing::Run run(std::string("61") + c.keys);
        run.go();
        const auto& screen = run.lastScreen();
        // The STR/END row anchors the checks, because the dimension case pushes the results six
        // rows further down with its three extra prompts.
        const auto weight = rowsContaining(screen, "STR/END");
        ASSERT_EQ(weight.size(), 1u) << c.keys;
        const std::size_t w = static_cast<std::size_t>(weight[0] - 1);
        EXPECT_EQ(screen[w], rowWith(1, c.weightLine)) << c.keys;
        EXPECT_EQ(screen[w + 1], BLANK_ROW) << c.keys;
        EXPECT_EQ(screen[w + 2], rowWith(1, c.hitsLine)) << c.keys;
        EXPECT_EQ(screen[w + 3], BLANK_ROW) << c.keys;
        EXPECT_EQ(screen[w + 4], rowWith(1, c.summary)) << c.keys;
        // None of these ratings reaches an overflow, so no dialog may appear.
        EXPECT_TRUE(run.platform.dialogs().empty()) << c.keys;
    }
}

TEST_F(Statter, DimensionPromptsAndTheWayBack) {
    zel::testing::Run run("610{Enter}2{Enter}1{Enter}0.5{Enter}");
    run.go();
    const auto& screen = run.lastScreen();
    // Prompts take every second row from 4, and the gravity prompt stays empty because the keys
    // run out there.
    EXPECT_EQ(screen[3], rowWith(1, "   Weight in kg (0 lets you enter dimensions) ? 0"));
    EXPECT_EQ(screen[5], rowWith(1, "   Height            in m ? 2"));
    EXPECT_EQ(screen[7], rowWith(1, "   Width (Shoulders) in m ? 1"));
    EXPECT_EQ(screen[9], rowWith(1, "   Depth (Ribcage)   in m ? 0.5"));
    EXPECT_EQ(screen[11], rowWith(1, "   Gravity in G           ? "));
    // The three dimensions 2 × 1 × 0.5 end up as the first race row's mass, 495.0495 kg, which the
    // weight line of the ratings case prints as 495.
    EXPECT_FLOAT_EQ(run.program.state.races.rows[0].mass, 495.0495f);

    // A 0 dimension shows the STATTER menu again, on a cleared screen.
    for (const char* keys : {"610{Enter}0{Enter}", "610{Enter}2{Enter}0{Enter}",
                             "610{Enter}2{Enter}1{Enter}0{Enter}"}) {
        // A 0 as the height, the width or the depth returns to the STATTER menu, title on row 1
        // and calculator choice on row 7.
        zel::testing::Run back(keys);
        back.go();
        EXPECT_EQ(back.lastScreen()[0], rowWith(23, "Z E L  R P G  -  S T A T T E R")) << keys;
        EXPECT_EQ(back.lastScreen()[6], rowWith(23, "2. DTON Calculator")) << keys;
    }
}

// A "0" measurement brings the STATTER menu back, and the user may go round that way for
// as long as he likes: the rounds must not pile up on the stack. The run goes on a thread
// whose stack holds one round easily but not thousands of them left behind.
TEST_F(Statter, RoundsThroughTheMenuDoNotGrowTheStack) {
    // Each round is 1 for the statter, a weight of 0 and a height of 0, which brings the STATTER
    // menu back; the final 2 then opens the calculator.
    constexpr int ROUNDS = 5000;
    // 256 KiB holds one round but not thousands of nested ones, so a run that piled up rounds
    // would overflow this thread's stack.
    constexpr std::size_t STACK_BYTES = 256 * 1024;
    std::string keys = "6";
    for (int i = 0; i < ROUNDS; ++i) keys += "10{Enter}0{Enter}";
    zel::testing::Run run(keys + "2");
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, STACK_BYTES), 0);
    pthread_t thread;
    // A lambda with no captures converts to the plain function pointer pthread_create needs; the
    // Run goes in through the void pointer and stays alive because pthread_join waits for the
    // thread.
    auto go = [](void* r) -> void* {
        static_cast<zel::testing::Run*>(r)->go();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, go, &run), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(run.status, 0);
    // No keys left over shows that every round was read, not cut short when the run ended.
    EXPECT_EQ(run.platform.keysLeft(), 0u);
    // The last key chose the calculator from the menu the last round came back to.
    EXPECT_EQ(run.lastScreen()[0], rowWith(23, "Z E L  R P G  -  S T A T T E R"));
    // The calculator title appearing exactly once proves the last round ended at the STATTER menu
    // and the final 2 was taken there.
    EXPECT_EQ(rowsContaining(run.lastScreen(), "Z E L  R P G  -  DTON Calculator").size(), 1u);
}

TEST_F(Statter, StateAfterTheRatingAndTheRestart) {
    // Speed 26.5 / 2.65 = 10 exactly, so Speed 10 enters the summary; bonus 5.86 and hits 32 match
    // the 1500 kg rating case.
    zel::testing::Run run("611500{Enter}1{Enter}26.5{Enter}");
    run.go();
    const State& s = run.program.state;
    EXPECT_EQ(s.combat.speed, 10);
    EXPECT_EQ(s.combat.hits, 32);
    EXPECT_EQ(s.combat.hitsSummary,
              " Avg. Hits 32, Armor 3, Speed 10, Driven Off 16, Unconscious 3");
    EXPECT_FLOAT_EQ(s.character.characteristics[STR].modifier, 5.86f);
    EXPECT_EQ(s.animal.weight, 1500);
    EXPECT_EQ(s.races.rows[0].gravity, 1);

    // A key ends the rating and starts the program over.
    zel::testing::Run done("6180{Enter}1{Enter}0{Enter}x");
    // After a finished rating, any key (here x) starts the program over at the main menu.
    done.go();
    EXPECT_EQ(done.lastScreen()[0], MAIN_MENU_TITLE);
}

TEST_F(Statter, SpeedBeyondTheWholeNumberRangeIsAnOverflow) {
    // 86834 / 2.65 = 32767.5 rounds past the short maximum of 32767 and raises one dialog; 86833 /
    // 2.65 = 32767.2 rounds to 32767 and is stored.
    zel::testing::Run run("6180{Enter}1{Enter}86834{Enter}");
    run.go();
    ASSERT_EQ(run.platform.dialogs().size(), 1u);
    EXPECT_EQ(run.platform.dialogs()[0].rfind("Unhandled Error #6|", 0), 0u);
    zel::testing::Run fits("6180{Enter}1{Enter}86833{Enter}");
    fits.go();
    EXPECT_TRUE(fits.platform.dialogs().empty());
    EXPECT_EQ(fits.program.state.combat.speed, 32767);
}

// A creature so heavy that its rating leaves the single range: every number that cannot be
// rounded or printed is an "Overflow" and counts as 0 after Yes, and the screen holds well
// formed text only.
constexpr const char* STATTER_SOURCE = "creature_statter.cpp";
// Each string must stay identical to its statement's text in creature_statter.cpp, because
// sourceLineOf turns it into the line a dialog must name, and a 0 from it fails the case.
constexpr const char* SPEED_STEP = "cp.speed = static_cast<float>(roundToShort(p, kmh / 2.65f));";
constexpr const char* DERIVE_STEP = "deriveRaceValues(p, static_cast<int>(STATTER_ROW), true);";
constexpr const char* AVERAGE_HITS_STEP = "\" Avg. Hits\" + numberText(p, cp.hits)";
constexpr const char* ARMOUR_STEP = "\", Armor\" + formatInteger(roundToShort(p, a))";
constexpr const char* DRIVEN_OFF_STEP = "drivenOffAndUnconsciousText(p, cp.hits)";
constexpr const char* WEIGHT_IN_TONS_STEP = "Number(std::floor(w / 1000)), Text(\"t,\")";
constexpr const char* BONUS_STEP = "roundToShort(p, strengthBonus * 100)";
constexpr const char* HITS_STEP = "print(p, {Text(\"   Hits\"), Number(std::floor(2 * b + 6))";
constexpr const char* HITS_TO_STEP = "Number(static_cast<float>(roundToShort(p, 2 * b + 36)))";

// Weight and gravity of 1e38 overflow every rating, giving eight dialogs and 0 in every printed
// number; 1e38 m dimensions also fail the tons line, a ninth dialog; speed 1e9 overflows
// SPEED_STEP, and that case checks only its five dialogs.
TEST_F(Statter, RatingBeyondTheSingleRangeIsOverflowAndZero) {
    struct Case {
        const char* keys;
        std::vector<std::pair<int, std::string>> rows;
        std::size_t dialogs;
        // The statter's statements that fail, in the order of their dialogs.
        std::vector<const char*> failingSteps;
    } cases[] = {
        {"611e38{Enter}1e38{Enter}0{Enter}",
         {{1, rowWith(23, "Z E L  R P G  -  Creature Statter")},
          {4, rowWith(1, "   Weight in kg (0 lets you enter dimensions) ? 1e38")},
          {6, rowWith(1, "   Gravity in G           ? 1e38")},
          {8, rowWith(1, "   Speed km/h             ? 0")},
          {10, rowWith(1, "   Weight 9.999999E+34 t, STR/END + 0 or roll  2d to generate.")},
          {12, rowWith(1, "   Hits 0 to 0")},
          {14, rowWith(1, "   Avg. Hits 0, Armor 0, Driven Off 0, Unconscious 0")}},
         8,
         {DERIVE_STEP, AVERAGE_HITS_STEP, ARMOUR_STEP, DRIVEN_OFF_STEP, DRIVEN_OFF_STEP, BONUS_STEP,
          HITS_TO_STEP, HITS_STEP}},
        {"610{Enter}1e38{Enter}1e38{Enter}1e38{Enter}1{Enter}0{Enter}",
         {{1, rowWith(23, "Z E L  R P G  -  Creature Statter")},
          {4, rowWith(1, "   Weight in kg (0 lets you enter dimensions) ? 0")},
          {6, rowWith(1, "   Height            in m ? 1e38")},
          {8, rowWith(1, "   Width (Shoulders) in m ? 1e38")},
          {10, rowWith(1, "   Depth (Ribcage)   in m ? 1e38")},
          {12, rowWith(1, "   Gravity in G           ? 1")},
          {14, rowWith(1, "   Speed km/h             ? 0")},
          {16, rowWith(1, "   Weight 0 t, STR/END + 0 or roll  2d to generate.")},
          {18, rowWith(1, "   Hits 0 to 0")},
          {20, rowWith(1, "   Avg. Hits 0, Armor 0, Driven Off 0, Unconscious 0")}},
         9,
         {DERIVE_STEP, AVERAGE_HITS_STEP, ARMOUR_STEP, DRIVEN_OFF_STEP, DRIVEN_OFF_STEP,
          WEIGHT_IN_TONS_STEP, BONUS_STEP, HITS_TO_STEP, HITS_STEP}},
        // A speed beyond a short integer, and hits, armour and strength that the single
        // range holds but a short integer does not.
        {"611e30{Enter}1{Enter}1e9{Enter}", {}, 5,
         {SPEED_STEP, ARMOUR_STEP, DRIVEN_OFF_STEP, BONUS_STEP, HITS_TO_STEP}},
    };
    for (const Case& c : cases) {
        zel::testing::Run run(std::string(c.keys), 0, true);
        run.go();
        const auto& screen = run.lastScreen();
        // An empty rows list skips the screen check for that case.
        for (int r = 1; r <= 25 && !c.rows.empty(); ++r) {
            std::string expected = BLANK_ROW;
            for (const auto& [row, text] : c.rows)
                if (row == r) expected = text;
            EXPECT_EQ(screen[static_cast<std::size_t>(r - 1)], expected) << c.keys << " row " << r;
        }
        ASSERT_EQ(run.platform.dialogs().size(), c.dialogs) << c.keys;
        // Each dialog names the statter's own statement that failed, also where the
        // failure lies inside a routine shared with the sheets (race values, hits summary).
        std::vector<int> lines, expectedLines;
        // dialogLine takes the number after "Line: " in each dialog, so the whole sequence is
        // compared, in order, with the lines of the expected statements.
        for (const std::string& d : run.platform.dialogs()) {
            EXPECT_EQ(d.rfind("Unhandled Error #6|Line: ", 0), 0u) << c.keys;
            lines.push_back(zel::testing::dialogLine(d));
        }
        for (const char* step : c.failingSteps) {
            expectedLines.push_back(zel::testing::sourceLineOf(STATTER_SOURCE, step));
            ASSERT_NE(expectedLines.back(), 0) << step;
        }
        EXPECT_EQ(lines, expectedLines) << c.keys;
    }
}

struct StatterDice : testing::SheetFixture {};

// bonusDice rounds the bonus to hundredths (0.004 and 0.005 both go to 0), then counts bonus + 7
// points at 3.5 per die: 0 gives 2 dice, 3.5 gives 3, and 1 gives 8 / 3.5 = 2.2857, shown as 2d
// with 0.2857 × 3.5 = 1 add. Below 7 points there is one die, so -1.5 gives 5.5 - 3.5 = 2 adds.
TEST_F(StatterDice, BonusAsDiceAndAdds) {
    struct Case {
        float strengthBonus, bonus, dice, adds;
    } cases[] = {
        {0, 0, 2, 0},
        {-1.5f, -1.5f, 1, 2},  // points 5.5: one die and what is left
        {1, 1, 8 / 3.5f, 1},   // 2.2857 dice: 2d+1
        {5.862077f, 5.86f, 12.86f / 3.5f, 2},
        {0.004f, 0, 2, 0},  // hundredths only
        {0.005f, 0, 2, 0},  // 0.5 hundredths to even
        {3.5f, 3.5f, 3, 0},
    };
    for (const Case& c : cases) {
        const BonusDice d = bonusDice(p, c.strengthBonus);
        EXPECT_FLOAT_EQ(d.bonus, c.bonus) << c.strengthBonus;
        EXPECT_FLOAT_EQ(d.dice, c.dice) << c.strengthBonus;
        EXPECT_FLOAT_EQ(d.adds, c.adds) << c.strengthBonus;
    }
}

}  // namespace
}  // namespace zel
