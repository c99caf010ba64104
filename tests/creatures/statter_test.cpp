#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <pthread.h>

#include "core/errors.h"
#include "creatures/creatures.h"
#include "scenario.h"
#include "sheet_fixture.h"
#include "statter_screens.h"

namespace zel {
namespace {

struct Statter : testing::StatterScreens {};

// --- STATTER menu ---

TEST_F(Statter, MenuRowsAfterTheIndent) {
    zel::testing::Run run("6");
    EXPECT_EQ(run.go(), 0);
    const auto& screen = run.lastScreen();
    for (int r = 1; r <= 25; ++r) {
        std::string expected = BLANK_ROW;
        if (r == 1) expected = rowWith(23, "Z E L  R P G  -  S T A T T E R");
        if (r == 4) expected = rowWith(23, "1. Creature Statter");
        if (r == 7) expected = rowWith(23, "2. DTON Calculator");
        EXPECT_EQ(screen[static_cast<std::size_t>(r - 1)], expected) << "row " << r;
    }
}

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

// --- Creature statter ---

TEST_F(Statter, CreatureStatterScreen) {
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
    for (int r = 1; r <= 25; ++r) {
        std::string expected = BLANK_ROW;
        for (const auto& [row, text] : rows)
            if (row == r) expected = text;
        EXPECT_EQ(screen[static_cast<std::size_t>(r - 1)], expected) << "row " << r;
    }
}

TEST_F(Statter, CreatureRatings) {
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
        // The edges of the weight's three bands: the last kilograms, the last hundreds, and
        // tons from exactly 10000 kg on.
        {"999{Enter}1{Enter}0{Enter}",
         "   Weight 999 kg, STR/END + 4.33 or roll  3d+1 to generate.", "   Hits 14 to 45",
         "   Avg. Hits 29, Armor 3, Driven Off 14, Unconscious 3"},
        {"9999{Enter}1{Enter}0{Enter}",
         "   Weight 9900 kg, STR/END + 20.88 or roll  7d+3 to generate.", "   Hits 47 to 78",
         "   Avg. Hits 62, Armor 8, Driven Off 31, Unconscious 6"},
        {"10000{Enter}1{Enter}0{Enter}",
         "   Weight 10 t, STR/END + 20.89 or roll  7d+3 to generate.", "   Hits 47 to 78",
         "   Avg. Hits 62, Armor 8, Driven Off 31, Unconscious 6"},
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
        const auto weight = rowsContaining(screen, "STR/END");
        ASSERT_EQ(weight.size(), 1u) << c.keys;
        const std::size_t w = static_cast<std::size_t>(weight[0] - 1);
        EXPECT_EQ(screen[w], rowWith(1, c.weightLine)) << c.keys;
        EXPECT_EQ(screen[w + 1], BLANK_ROW) << c.keys;
        EXPECT_EQ(screen[w + 2], rowWith(1, c.hitsLine)) << c.keys;
        EXPECT_EQ(screen[w + 3], BLANK_ROW) << c.keys;
        EXPECT_EQ(screen[w + 4], rowWith(1, c.summary)) << c.keys;
        EXPECT_TRUE(run.platform.dialogs().empty()) << c.keys;
    }
}

TEST_F(Statter, DimensionPromptsAndTheWayBack) {
    zel::testing::Run run("610{Enter}2{Enter}1{Enter}0.5{Enter}");
    run.go();
    const auto& screen = run.lastScreen();
    EXPECT_EQ(screen[3], rowWith(1, "   Weight in kg (0 lets you enter dimensions) ? 0"));
    EXPECT_EQ(screen[5], rowWith(1, "   Height            in m ? 2"));
    EXPECT_EQ(screen[7], rowWith(1, "   Width (Shoulders) in m ? 1"));
    EXPECT_EQ(screen[9], rowWith(1, "   Depth (Ribcage)   in m ? 0.5"));
    EXPECT_EQ(screen[11], rowWith(1, "   Gravity in G           ? "));
    EXPECT_FLOAT_EQ(run.program.state.races.rows[0].mass, 495.0495f);

    // A 0 dimension shows the STATTER menu again, on a cleared screen.
    for (const char* keys : {"610{Enter}0{Enter}", "610{Enter}2{Enter}0{Enter}",
                             "610{Enter}2{Enter}1{Enter}0{Enter}"}) {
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
    constexpr int ROUNDS = 5000;
    constexpr std::size_t STACK_BYTES = 256 * 1024;
    std::string keys = "6";
    for (int i = 0; i < ROUNDS; ++i) keys += "10{Enter}0{Enter}";
    zel::testing::Run run(keys + "2");
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, STACK_BYTES), 0);
    pthread_t thread;
    auto go = [](void* r) -> void* {
        static_cast<zel::testing::Run*>(r)->go();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, go, &run), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.platform.keysLeft(), 0u);
    // The last key chose the calculator from the menu the last round came back to.
    EXPECT_EQ(run.lastScreen()[0], rowWith(23, "Z E L  R P G  -  S T A T T E R"));
    EXPECT_EQ(rowsContaining(run.lastScreen(), "Z E L  R P G  -  DTON Calculator").size(), 1u);
}

TEST_F(Statter, StateAfterTheRatingAndTheRestart) {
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
    done.go();
    EXPECT_EQ(done.lastScreen()[0], MAIN_MENU_TITLE);
}

TEST_F(Statter, SpeedBeyondTheWholeNumberRangeIsAnOverflow) {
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
constexpr const char* SPEED_STEP = "cp.speed = static_cast<float>(roundToShort(p, kmh / 2.65f));";
constexpr const char* DERIVE_STEP = "deriveRaceValues(p, static_cast<int>(STATTER_ROW), true);";
constexpr const char* AVERAGE_HITS_STEP = "\" Avg. Hits\" + numberText(p, cp.hits)";
constexpr const char* ARMOUR_STEP = "\", Armor\" + formatInteger(roundToShort(p, a))";
constexpr const char* DRIVEN_OFF_STEP = "drivenOffAndUnconsciousText(p, cp.hits)";
constexpr const char* WEIGHT_IN_TONS_STEP = "Number(std::floor(w / 1000)), Text(\"t,\")";
constexpr const char* BONUS_STEP = "roundToShort(p, strengthBonus * 100)";
constexpr const char* HITS_STEP = "print(p, {Text(\"   Hits\"), Number(std::floor(2 * b + 6))";
constexpr const char* HITS_TO_STEP = "Number(static_cast<float>(roundToShort(p, 2 * b + 36)))";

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
