/*
 * Drives the DTON calculator of the STATTER menu through scripted key runs and checks the
 * 80-column rows of the last screen, then calls the rounding and shape-volume functions directly.
 * Each Run starts with "62": 6 opens the STATTER menu and 2 picks the calculator, and the
 * remaining keys choose a shape and answer its prompts. The helpers number rows from 1 while the
 * screen vector counts from 0, so row r is screen[r - 1]. DisplacementRounding uses a sheet
 * fixture's p and reads overflow dialogs from that fixture's platform.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "creatures/creatures.h"
#include "scenario.h"
#include "sheet_fixture.h"
#include "statter_screens.h"

namespace zel {
namespace {

// Each test gets its own temporary work directory with the default options written, plus the row
// helpers of StatterScreens.
struct DisplacementCalculator : testing::StatterScreens {};

TEST_F(DisplacementCalculator, CalculatorMenuBelowTheStatterMenu) {
    zel::testing::Run run("62");
    run.go();
    const auto& screen = run.lastScreen();
    // The calculator's title lands on row 8, right under the STATTER menu that stays on screen,
    // and the four shapes take rows 11 to 17 with an empty row between each.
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

TEST_F(DisplacementCalculator, SphereAnswerRows) {
    zel::testing::Run run("62110{Enter}");
    run.go();
    const auto& screen = run.lastScreen();
    EXPECT_EQ(screen[17], BLANK_ROW);  // the empty line after the shape key
    EXPECT_EQ(screen[18], rowWith(23, "Sphere Diameter in m ? 10"));
    EXPECT_EQ(screen[19], BLANK_ROW);
    // The cubic-metre row is the rounded tons times 14 (40 × 14 = 560), not the sphere's own 523.6
    // m3.
    EXPECT_EQ(screen[20], rowWith(23, "         560 m3"));
    EXPECT_EQ(screen[21], rowWith(23, "          40 DTON"));
}

TEST_F(DisplacementCalculator, ShapesAndTheirAnswers) {
    // A 100 m sphere is 37,400 tons, rounded in steps of 1,000 to 37,000 and shown as 37,000 × 14
    // = 518,000 m3.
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
    for (const Case& c : cases) {
        zel::testing::Run run(std::string("62") + c.keys);
        run.go();
        const auto& screen = run.lastScreen();
        // A fresh run per case leaves exactly one " m3" row, which anchors the checks: the tons
        // are on the next row and an empty row is above it.
        const auto rows = rowsContaining(screen, " m3");
        ASSERT_EQ(rows.size(), 1u) << c.keys;
        EXPECT_EQ(screen[static_cast<std::size_t>(rows[0] - 1)], rowWith(23, c.cubicMetres))
            << c.keys;
        EXPECT_EQ(screen[static_cast<std::size_t>(rows[0])], rowWith(23, c.tons)) << c.keys;
        EXPECT_EQ(screen[static_cast<std::size_t>(rows[0] - 2)], BLANK_ROW) << c.keys;
        // None of these volumes reaches the short-integer limit of the rounding, so no dialog may
        // appear.
        EXPECT_TRUE(run.platform.dialogs().empty()) << c.keys;
    }
}

TEST_F(DisplacementCalculator, EveryFurtherPromptAfterAnEmptyLine) {
    zel::testing::Run run(
        "624"
        "10{Enter}10{Enter}14{Enter}");
    run.go();
    const auto& screen = run.lastScreen();
    // rowsContaining returns a 1-based row, so screen[length] is the row after the length prompt.
    const int length = rowsContaining(screen, "Length in m ? 10")[0];
    EXPECT_EQ(screen[static_cast<std::size_t>(length)], BLANK_ROW);
    EXPECT_EQ(screen[static_cast<std::size_t>(length + 1)], rowWith(23, "Width  in m ? 10"));
    EXPECT_EQ(screen[static_cast<std::size_t>(length + 2)], BLANK_ROW);
    EXPECT_EQ(screen[static_cast<std::size_t>(length + 3)], rowWith(23, "Height in m ? 14"));
}

TEST_F(DisplacementCalculator, VolumeBeyondTheWholeNumberRangeIsAnOverflowAndZero) {
    // 1000 x 1000 x 5000 m is some 357 million tons: 35714 ten-thousands do not fit.
    zel::testing::Run run(
        "624"
        "1000{Enter}1000{Enter}5000{Enter}");
    run.go();
    // The overflow shows as a single dialog starting "Unhandled Error #6|", and after it the run
    // still prints both answer rows as 0.
    ASSERT_EQ(run.platform.dialogs().size(), 1u);
    EXPECT_EQ(run.platform.dialogs()[0].rfind("Unhandled Error #6|", 0), 0u);
    const auto& screen = run.lastScreen();
    const int row = rowsContaining(screen, " m3")[0];
    EXPECT_EQ(screen[static_cast<std::size_t>(row - 1)], rowWith(23, "           0 m3"));
    EXPECT_EQ(screen[static_cast<std::size_t>(row)], rowWith(23, "           0 DTON"));
}

TEST_F(DisplacementCalculator, BoxWithAZeroMeasurementGoesBackToTheShapes) {
    // The 0 comes as the length, the width and the height in turn, and each returns to the shape
    // menu without an answer.
    for (const char* keys : {"6240{Enter}", "6245{Enter}0{Enter}", "6245{Enter}5{Enter}0{Enter}"}) {
        zel::testing::Run run(keys);
        run.go();
        const auto& screen = run.lastScreen();
        EXPECT_TRUE(rowsContaining(screen, " m3").empty()) << keys;
        // The menu again, directly below the last prompt's line.
        const auto titles = rowsContaining(screen, "Z E L  R P G  -  DTON Calculator");
        ASSERT_FALSE(titles.empty()) << keys;
        // titles.back() - 2 indexes the 1-based row titles.back() - 1, the row just above the
        // repeated title.
        EXPECT_NE(screen[static_cast<std::size_t>(titles.back() - 2)].find(" in m ? 0"),
                  std::string::npos)
            << keys;
    }
}

TEST_F(DisplacementCalculator, ShapeKeysBeyondFourShowTheMenuAgainAndZeroRestarts) {
    zel::testing::Run again("627");
    again.go();
    const auto& screen = again.lastScreen();
    const auto titles = rowsContaining(screen, "Z E L  R P G  -  DTON Calculator");
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[1] - titles[0], 11);  // ten menu rows and the empty line of the key
    EXPECT_EQ(screen[static_cast<std::size_t>(titles[1] - 2)], BLANK_ROW);
    // The repeated menu keeps the first one's spacing: "4. Box" is nine rows below its title, as
    // row 17 is below row 8.
    EXPECT_EQ(screen[static_cast<std::size_t>(titles[1] + 8)], rowWith(23, "4. Box"));

    // 0 at the shape menu leaves the calculator, and the program starts over at the main menu.
    zel::testing::Run restart("620");
    restart.go();
    EXPECT_EQ(restart.lastScreen()[0], MAIN_MENU_TITLE);
}

TEST_F(DisplacementCalculator, AfterAnAnswerAKeyShowsTheMenuOnTheLineOfTheResult) {
    zel::testing::Run run("62110{Enter} ");
    run.go();
    const auto& screen = run.lastScreen();
    const int tons = rowsContaining(screen, " DTON")[0];
    // The title does not fit behind the result and the indent, so it starts a new row.
    EXPECT_EQ(screen[static_cast<std::size_t>(tons - 1)], rowWith(23, "          40 DTON"));
    EXPECT_EQ(screen[static_cast<std::size_t>(tons)],
              rowWith(1, "Z E L  R P G  -  DTON Calculator"));

    // Q after an answer leaves for the main menu instead of showing the shapes again.
    zel::testing::Run quit("62110{Enter}Q");
    quit.go();
    EXPECT_EQ(quit.lastScreen()[0], MAIN_MENU_TITLE);
}

struct DisplacementRounding : testing::SheetFixture {};

// The step grows with the size: 37.4 goes to 40, 1,449.9 to 1,400, 12,345 to 12,000 and 123,456 to
// 120,000, and halves go to the even step, so 25 gives 20, 35 gives 40 and 5 gives 0.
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
    // 327675008 is 32,767.5008 ten-thousands, which rounds to 32,768, one past the largest short,
    // so the call raises one overflow dialog and returns 0; 327,674,000 is 32,767.4 and still
    // fits.
    EXPECT_EQ(roundDisplacement(p, 327675008.0f), 0);  // the float nearest 327675000
    EXPECT_EQ(platform.dialogs().size(), 1u);
}

TEST_F(DisplacementRounding, ShapeVolumes) {
    // The program's constant is the single-precision value nearest to pi.
    EXPECT_EQ(PI, std::numbers::pi_v<float>);
    const float pi = PI;
    // The volume functions return tons, which are cubic metres over 14: a sphere 10 m across is
    // 523.6 m3 or 37.4 tons, and the 10 × 10 × 14 box is 1,400 m3 or 100 tons.
    EXPECT_NEAR(sphereVolume(pi, 10), 37.39991f, 1e-4);
    EXPECT_NEAR(cylinderVolume(pi, 10, 100), 560.9987f, 1e-3);
    EXPECT_NEAR(discVolume(pi, 30, 10), 336.2627f, 1e-3);
    EXPECT_EQ(boxVolume(10, 10, 14), 100);
    EXPECT_EQ(sphereVolume(pi, 0), 0);
}

}  // namespace
}  // namespace zel
