// The classic marine career: the dice, the year's rolls and what each result leads to,
// the skill tables, the skill bookkeeping and history lines, and whole careers driven
// from the main menu with scripted keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "careers/careers.h"
#include "core/dice.h"
#include "careers_fixture.h"
#include "core/print.h"
#include "core/random.h"
#include "description/description.h"
#include "generation/generation.h"

namespace zel {
namespace {

using testing::CareerBench;

// Fixture for the marine career's routines: each test starts from the started program of
// CareerBench and reaches the marine state through m(); any keys() call swaps in a new Program
// that carries the state over.
struct Marine : CareerBench {
    // Returns a reference into the current Program; keys() destroys that Program, so take m() (and
    // character()) again after each keys() call instead of keeping an older reference.
    MarineCareerState& m() { return p().state.marine; }
    // A marine in his third year, history and skills as the two training years leave them.
    void thirdYear(float rank = 0) {
        // Safe to hold here because thirdYear never calls keys().
        Character& c = character();
        // All six values are 7 so that the hand-set profile below matches them; setValues does not
        // touch the profile string.
        setValues(7, 7, 7, 7, 7, 7);
        c.profile = "777777";
        // Rank 0 has an empty title in the tests below, so the default marine is untitled.
        c.rank = rank;
        // serviceYears is the year in progress; serviceHistory and skillEntries are indexed from
        // 1, and setAssignment writes the line for this year, serviceHistory[3].
        c.serviceYears = 3;
        c.serviceHistory[1] = "Basic Training, Gun Combat";
        c.serviceHistory[2] = "Advanced Training, Zero-G";
        // Earlier entries are upper case and only the newest one keeps its drawn spelling, as
        // gainSkill leaves them (see GainRaisesAMatchingSkillOrAddsTheDrawnNameAsDrawn).
        c.skillEntries[1] = {"GUN COMBAT", 1, ""};
        c.skillEntries[2] = {"Zero-G", 1, ""};
        // Counts the used skillEntries slots, 1 and 2 here.
        c.careerSkillCount = 2;
        // The last drawn skill; a specialist-school result without a row gains it again
        // (ASpecialistResultWithoutARowRaisesTheSkillDrawnLast).
        m().skillDrawn = "Zero-G";
    }
    // The 2D6 result that leads to an assignment code.
    static float rollFor(const std::string& code) {
        // One roll per code is enough; AssignmentTable shows that other rolls (3, 8, 10, 12) lead
        // to the same codes.
        const struct {
            const char* code;
            float roll;
        } rolls[] = {{"Raid", 2}, {"Ctr Ins", 4}, {"Intl Sec", 5}, {"Shp Trp", 6},
                     {"Garr", 7}, {"Trng", 9},    {"Pol Act", 11}};
        for (const auto& r : rolls)
            if (code == r.code) return r.roll;
        // A code not in the list gives 0; every caller in this file passes a listed code.
        return 0;
    }
};

// --- Dice -----------------------------------------------------------------------------------

TEST_F(Marine, DiceRoundEachDrawDownByItself) {
    // For each seed the state is reset before every routine, so drawRandom and the dice consume
    // the same draws and can be compared.
    for (std::uint32_t seed : {327680u, 1u, 8388608u, 16777215u, 4242424u}) {
        p().state.seed = seed;
        // The first two draws from this seed, kept to predict the dice.
        const float r1 = drawRandom(p());
        const float r2 = drawRandom(p());
        // Reset so the die consumes r1 again rather than the third draw.
        p().state.seed = seed;
        // One die is floor(6r)+1, so a draw in [0,1) gives 1 to 6; for example r = 0.5 gives 3 + 1
        // = 4.
        EXPECT_EQ(rollOneDie(p()), std::floor(6 * r1) + 1) << seed;
        p().state.seed = seed;
        // Each die is rounded down by itself before the two are added.
        EXPECT_EQ(rollTwoDice(p()), std::floor(6 * r1) + std::floor(6 * r2) + 2) << seed;
    }
}

// Rounding the sum instead of each die can only add the carried fractions: for r1 = r2 = 0.25,
// apart gives 1 + 1 + 2 = 4 and together gives floor(3) + 2 = 5.
TEST_F(Marine, DiceRoundedTogetherCarryTheFractions) {
    int carried = 0;
    // Sixty-four consecutive seeds give enough pairs that some fractions sum past one.
    for (std::uint32_t seed = 0; seed < 64; ++seed) {
        p().state.seed = seed;
        const float r1 = drawRandom(p());
        const float r2 = drawRandom(p());
        p().state.seed = seed;
        const float together = rollTwoDiceRoundedTogether(p());
        // Both draws are scaled first and the sum is floored once.
        EXPECT_EQ(together, std::floor(6 * r1 + 6 * r2) + 2) << seed;
        p().state.seed = seed;
        const float apart = rollTwoDice(p());
        // Two fractions each below one sum to less than two, so at most one is carried.
        EXPECT_TRUE(together == apart || together == apart + 1) << seed;
        // Counted so that the final check proves the two roundings differ on some seed.
        carried += together == apart + 1;
        p().state.seed = seed;
        // Three single dice from the same seed, to show rollDice(p, 3) draws one die after
        // another.
        const float first = rollOneDie(p());
        const float second = rollOneDie(p());
        const float third = rollOneDie(p());
        p().state.seed = seed;
        EXPECT_EQ(rollDice(p(), 3), first + second + third) << seed;
    }
    // Without a carried case the together-rounding test could not tell the two methods apart.
    EXPECT_GT(carried, 0);
}

// --- Unit and assignment ----------------------------------------------------------------------

TEST_F(Marine, UnitByRollAndRank) {
    // assignUnit only reads m().roll and the rank; it rolls nothing. Below rank 10 a roll of 5 or
    // less is Unit and 6 up is Special; from rank 10 up, 3 or less is Command, 4 and 5 Staff, 6 up
    // Special.
    const struct {
        float rank, roll;
        const char* unit;
    } cases[] = {
        {0, 1, "Unit"},     {0, 5, "Unit"},     {0, 6, "Special"},  {9, 5, "Unit"},
        {9, 9, "Special"},  {10, 3, "Command"}, {10, 4, "Staff"},   {10, 5, "Staff"},
        {10, 6, "Special"}, {12, 0, "Command"}, {12, 3, "Command"}, {12, 5, "Staff"},
    };
    // The same fixture is reused across cases because each case overwrites both inputs.
    for (const auto& c : cases) {
        character().rank = c.rank;
        m().roll = c.roll;
        assignUnit(p());
        EXPECT_EQ(m().unit, c.unit) << c.rank << " " << c.roll;
    }
}

// rollUnit rolls and then assigns: a private with EDU 7 rolls 1 to 6, with EDU 8 rolls 4 to 9
// (three above one die), and a rank-12 officer with EDU 9 rolls 0 to 5, one below, so he never
// reaches the 6 that gives Special.
TEST_F(Marine, UnitRollModifierKeepsOfficersOutOfSpecialDutyAndMenOutOfCommand) {
    const struct {
        float rank, edu;
        float lowest, highest;
        std::set<std::string> units;
    } cases[] = {
        {0, 7, 1, 6, {"Unit", "Special"}},
        {0, 8, 4, 9, {"Unit", "Special"}},
        {12, 9, 0, 5, {"Command", "Staff"}},
    };
    for (const auto& c : cases) {
        // Start outside any possible roll so the first draw sets both ends.
        float lowest = 99, highest = -99;
        std::set<std::string> units;
        character().rank = c.rank;
        character().characteristics[EDU].value = c.edu;
        // Four hundred rolls give both ends of each six-value range a chance to show up.
        for (int i = 0; i < 400; ++i) {
            rollUnit(p());
            lowest = std::min(lowest, m().roll);
            highest = std::max(highest, m().roll);
            units.insert(m().unit);
        }
        EXPECT_EQ(lowest, c.lowest) << c.rank;
        EXPECT_EQ(highest, c.highest) << c.rank;
        EXPECT_EQ(units, c.units) << c.rank;
    }
}

// A target of 99 can never be reached on two dice (at most 12), and 0 is passed by any roll; the
// enlisted-only flag is 1 for the four non-combat assignments.
TEST_F(Marine, AssignmentTable) {
    const struct {
        float roll;
        const char *code, *duty, *history;
        float survival, decoration, promotion, skill, enlistedOnly;
    } cases[] = {
        {2, "Raid", "Raid", "Raid", 6, 5, 6, 5, 0},
        {3, "Raid", "Raid", "Raid", 6, 5, 6, 5, 0},
        {4, "Ctr Ins", "Counter Insurgency", "Counter Insurgency", 5, 9, 9, 8, 0},
        {10, "Ctr Ins", "Counter Insurgency", "Counter Insurgency", 5, 9, 9, 8, 0},
        {5, "Intl Sec", "Internal Security", "Internal Security", 4, 12, 6, 99, 1},
        {6, "Shp Trp", "Shp Trp", "Ships Troops", 4, 12, 6, 6, 1},
        {8, "Shp Trp", "Shp Trp", "Ships Troops", 4, 12, 6, 6, 1},
        {7, "Garr", "Garrison Duty", "Garrison Duty", 0, 99, 7, 99, 1},
        {9, "Trng", "Training Assignment", "Training Assignment", 0, 99, 6, 7, 1},
        {11, "Pol Act", "Police Action", "Police Action", 5, 8, 8, 7, 0},
        {12, "Pol Act", "Police Action", "Police Action", 5, 8, 8, 7, 0},
    };
    for (const auto& c : cases) {
        // Restores the year before each case, since setAssignment overwrites serviceHistory[3] and
        // the targets.
        thirdYear();
        // The roll is passed in, so no dice are drawn here.
        setAssignment(p(), c.roll);
        EXPECT_EQ(m().assignment, c.code) << c.roll;
        EXPECT_EQ(m().dutyText, c.duty) << c.roll;
        EXPECT_EQ(character().serviceHistory[3], c.history) << c.roll;
        EXPECT_EQ(m().survivalTarget, c.survival) << c.roll;
        EXPECT_EQ(m().decorationTarget, c.decoration) << c.roll;
        EXPECT_EQ(m().promotionTarget, c.promotion) << c.roll;
        EXPECT_EQ(m().skillTarget, c.skill) << c.roll;
        EXPECT_EQ(m().promotionEnlistedOnly, c.enlistedOnly) << c.roll;
    }
}

// A rank-12 officer who already rolled for promotion this term gets 99 instead of the Raid's usual
// 6.
TEST_F(Marine, APromotionRollThisTermPutsPromotionOutOfReach) {
    thirdYear(12);
    m().promotionRolledThisTerm = true;
    setAssignment(p(), rollFor("Raid"));
    EXPECT_EQ(m().promotionTarget, 99);
}

// The record puts the profile, rank code and title on row 1 and then numbers year y with age 17 +
// y: year 1 is 18 and the assigned third year is 20.
TEST_F(Marine, ServiceRecordNumbersYearOneWithAge18) {
    thirdYear(1);
    setAssignment(p(), rollFor("Shp Trp"));
    showServiceRecord(p());
    EXPECT_EQ(text(1), " 777777 E1 Private");
    EXPECT_EQ(text(2), "");
    EXPECT_EQ(text(3), " 18. Basic Training, Gun Combat");
    EXPECT_EQ(text(4), " 19. Advanced Training, Zero-G");
    EXPECT_EQ(text(5), " 20. Ships Troops");
}

// --- Survival ---------------------------------------------------------------------------------

TEST_F(Marine, ExactSurvivalOnACombatAssignmentGivesThePurpleHeart) {
    // Only the combat assignments (Raid, Ctr Ins, Pol Act) wound on a roll that exactly equals the
    // survival target; a higher roll, or an exact roll elsewhere, leaves the history unchanged.
    const struct {
        const char* code;
        float roll;
        bool wounded;
    } cases[] = {
        {"Raid", 6, true},     {"Raid", 7, false},     {"Ctr Ins", 5, true}, {"Pol Act", 5, true},
        {"Shp Trp", 4, false}, {"Intl Sec", 4, false}, {"Garr", 2, false},   {"Trng", 2, false},
    };
    for (const auto& c : cases) {
        thirdYear();
        // Cleared so that row 1 holds the wound line or nothing at all.
        p().console.clearScreen();
        setAssignment(p(), rollFor(c.code));
        const std::string history = character().serviceHistory[3];
        bool survived = false;
        // ASSERT rather than EXPECT: a step that did not return would leave the later checks
        // reading a dead run.
        ASSERT_EQ(run([&] { survived = settleSurvival(p(), c.roll); }), End::Returned) << c.code;
        EXPECT_TRUE(survived) << c.code;
        EXPECT_EQ(character().serviceHistory[3], c.wounded ? history + ", PH" : history) << c.code;
        EXPECT_EQ(text(1),
                  c.wounded ? " Your character is wounded and recieves a Purple Heart!" : "")
            << c.code;
    }
}

// Ctr Ins needs 5; a 3 fails. The death screen waits for one key, and keysLeft() == 0 shows that
// the "a" was read.
TEST_F(Marine, AFailedSurvivalRollShowsTheRecordAndEndsTheCareerAfterAKey) {
    thirdYear();
    setAssignment(p(), rollFor("Ctr Ins"));
    keys("a");
    bool survived = true;
    EXPECT_EQ(run([&] { survived = settleSurvival(p(), 3); }), End::Returned);
    EXPECT_FALSE(survived);
    EXPECT_EQ(platform->keysLeft(), 0u);
    // The record on this screen starts at column 1, unlike showServiceRecord's rows, and the
    // skills follow on one line after a blank row.
    EXPECT_EQ(text(1), " You rolled a 3 but needed a 5 +.");
    EXPECT_EQ(text(2), "");
    EXPECT_EQ(text(3), " Your character died in character generation, get yourself a T-shirt.");
    EXPECT_EQ(text(4), "");
    EXPECT_EQ(text(5), "18. Basic Training, Gun Combat");
    EXPECT_EQ(text(6), "19. Advanced Training, Zero-G");
    EXPECT_EQ(text(7), "20. Counter Insurgency");
    EXPECT_EQ(text(8), "");
    EXPECT_EQ(text(9), "GUN COMBAT - 1 Zero-G - 1");
}

// Any MOS result sets survivalBonus to 1 (see TableResults), and rollSurvival adds it to the dice.
TEST_F(Marine, TheMosBonusRaisesEverySurvivalRoll) {
    thirdYear();
    setAssignment(p(), rollFor("Raid"));
    takeTableResult(p(), MarineTable::Mos, 1);
    ASSERT_EQ(m().survivalBonus, 1);
    // The target is set one above the two dice that come next: only the bonus saves him.
    const std::uint32_t seed = p().state.seed;
    const float dice = rollTwoDice(p());
    p().state.seed = seed;
    // For example dice of 7 give a target of 8; only 7 + 1 reaches it.
    m().survivalTarget = dice + 1;
    bool survived = false;
    EXPECT_EQ(run([&] { survived = rollSurvival(p()); }), End::Returned);
    EXPECT_TRUE(survived);
    // m().roll keeps the roll with the bonus added, not the bare dice.
    EXPECT_EQ(m().roll, dice + 1);
}

// --- Decorations and promotion ----------------------------------------------------------------

TEST_F(Marine, DecorationByHowFarTheRollPassesTheTarget) {
    // On a Raid the decoration target is 5: a roll of 5 to 7 (up to 2 over) gives MCUF, 8 to 10 (3
    // to 5 over) gives MCG, 11 and 12 give SEH, and 4 gives nothing.
    const struct {
        float roll;
        const char *line, *suffix;
        float meritorious, gallantry, starburst;
    } cases[] = {
        {4, "", "", 0, 0, 0},
        {5, " MCUF Meritorious conduct under Fire", ", MCUF", 1, 0, 0},
        {7, " MCUF Meritorious conduct under Fire", ", MCUF", 1, 0, 0},
        {8, " MCG Medal of cospicious gallantry", ", MCG", 0, 1, 0},
        {10, " MCG Medal of cospicious gallantry", ", MCG", 0, 1, 0},
        {11, " SEH Starburst for extreme heroism", ", SEH", 0, 0, 1},
        {12, " SEH Starburst for extreme heroism", ", SEH", 0, 0, 1},
    };
    for (const auto& c : cases) {
        thirdYear();
        Character& ch = character();
        // thirdYear leaves the medal counts alone; without this reset they would add up across
        // cases.
        ch.meritoriousConductCount = ch.gallantryMedalCount = ch.starburstCount = 0;
        p().console.clearScreen();
        setAssignment(p(), rollFor("Raid"));
        settleDecoration(p(), c.roll);
        EXPECT_EQ(text(1), c.line) << c.roll;
        EXPECT_EQ(ch.serviceHistory[3], std::string("Raid") + c.suffix) << c.roll;
        EXPECT_EQ(ch.meritoriousConductCount, c.meritorious) << c.roll;
        EXPECT_EQ(ch.gallantryMedalCount, c.gallantry) << c.roll;
        EXPECT_EQ(ch.starburstCount, c.starburst) << c.roll;
    }
}

// Raid's promotion target is 6 and Garrison's is 7. From rank 10 up a roll, passed or failed,
// marks the term as used, and an enlisted-only assignment gives an officer no roll at all.
TEST_F(Marine, PromotionRolls) {
    const struct {
        float rank, edu;
        const char* code;
        float roll;
        float rankAfter;
        const char* historyAfter;
        float rolledThisTerm;
    } cases[] = {
        {0, 6, "Raid", 6, 1, "Raid, E1 Private", 0},
        {0, 6, "Raid", 5, 0, "Raid", 0},
        {0, 7, "Raid", 5, 1, "Raid, E1 Private", 0},  // EDU above 6 adds one
        {9, 6, "Raid", 6, 10, "Raid, ", 0},           // rank 10 has no title
        {10, 6, "Raid", 6, 11, "Raid, O1 Second Lieutenant", 1},
        {12, 6, "Raid", 2, 12, "Raid", 1},            // an officer's roll uses up his term
        {12, 6, "Garr", 12, 12, "Garrison Duty", 0},  // enlisted only: no roll at all
        {5, 6, "Garr", 7, 6, "Garrison Duty, E6 Gunnery Sergeant", 0},
    };
    for (const auto& c : cases) {
        // Each case starts a fresh third year at its own rank.
        thirdYear(c.rank);
        character().characteristics[EDU].value = c.edu;
        // thirdYear does not reset this flag, and a set flag would make the target 99.
        m().promotionRolledThisTerm = false;
        p().console.clearScreen();
        setAssignment(p(), rollFor(c.code));
        settlePromotion(p(), c.roll);
        EXPECT_EQ(character().rank, c.rankAfter) << c.rank << " " << c.roll;
        EXPECT_EQ(character().serviceHistory[3], c.historyAfter) << c.rank << " " << c.roll;
        EXPECT_EQ(m().promotionRolledThisTerm, c.rolledThisTerm) << c.rank << " " << c.roll;
        // On a promotion, row 1 stays blank and row 2 carries the new title from rankTitles.
        if (c.rankAfter != c.rank) {
            EXPECT_EQ(text(1), "");
            // Read untrimmed so that the blank after "to" is checked too.
            EXPECT_EQ(row(2).substr(0, 13), " PROMOTED to ");
            // text() trims, so rank 10's empty title leaves " PROMOTED to" at 12 characters; the
            // min keeps substr from starting past the end, and the compared rest is then empty.
            EXPECT_EQ(text(2).substr(std::min<std::size_t>(13, text(2).size())),
                      p().state.rankTitles.title[static_cast<std::size_t>(c.rankAfter)]);
        } else {
            EXPECT_EQ(text(2), "");
        }
    }
}

// startServiceYear clears the officer's promotion flag when the new year is a multiple of four (4,
// 8, 12) and keeps it in the other years.
TEST_F(Marine, TheOfficersTermEndsInEveryFourthYear) {
    thirdYear(12);
    const struct {
        float year;
        float rolledAfter;
    } cases[] = {{3, 1}, {4, 0}, {5, 1}, {7, 1}, {8, 0}, {12, 0}};
    for (const auto& c : cases) {
        m().promotionRolledThisTerm = true;
        // One less, because startServiceYear advances serviceYears before it checks the year.
        character().serviceYears = c.year - 1;
        startServiceYear(p());
        EXPECT_EQ(m().promotionRolledThisTerm, c.rolledAfter) << c.year;
    }
}

// --- The training years and the year's screens --------------------------------------------------

// Year 2 draws one die on the advanced-training table. The seeds are chosen so that every
// row is drawn: from seed s the draw is ((s * 16598013 + 12820163) mod 2^24) / 2^24, so
// seed 56 draws 2784795 / 2^24 = 0.166 (die 1), seed 41 0.326 (2), seed 30 0.444 (3),
// seed 10 0.657 (4), seed 0 0.764 (5) and seed 72 0.995 (6).
TEST_F(Marine, TheTrainingYearsRunWithoutAScreen) {
    const struct {
        std::uint32_t seed;
        const char* drawn;
    } cases[] = {{56, "Gun Combat"}, {41, "Gun Combat"},   {30, "Zero-G"},
                 {10, "Zero-G"},     {0, "Heavy Weapons"}, {72, "Forward Observer"}};
    // A copy, so it outlives the Program that each keys() call replaces.
    const Character fresh = character();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.seed);
        // A fresh platform and Program for each seed; the reference below must be taken after
        // this.
        keys("");
        Character& c = character();
        c = fresh;
        setValues(7, 7, 7, 7, 7, 7);
        p().state.seed = k.seed;
        p().console.clearScreen();
        // Put on the screen so that row 1 can show that the two training years leave the screen
        // untouched.
        p().console.printText("kept", false);
        startServiceYear(p());
        // The second call is year 2, the advanced-training draw that the seed decides.
        startServiceYear(p());
        EXPECT_EQ(text(1), "kept");
        EXPECT_EQ(c.serviceYears, 2);
        EXPECT_EQ(c.profile, "777777");
        EXPECT_EQ(c.serviceHistory[1], "Basic Training, Gun Combat");
        EXPECT_EQ(c.serviceHistory[2], std::string("Advanced Training, ") + k.drawn);
        EXPECT_EQ(c.skillEntries[1].name, "GUN COMBAT");
        if (std::string(k.drawn) == "Gun Combat") {
            // The drawn skill is the one of year 1: raised, not added.
            EXPECT_EQ(c.careerSkillCount, 1);
            EXPECT_EQ(c.skillEntries[1].level, 2);
        } else {
            EXPECT_EQ(c.careerSkillCount, 2);
            EXPECT_EQ(c.skillEntries[1].level, 1);
            EXPECT_EQ(c.skillEntries[2].name, k.drawn);
            EXPECT_EQ(c.skillEntries[2].level, 1);
        }
    }
}

// Starting from two finished years, the header reads age 21, then the rank code and title, and
// then the profile rebuilt from the values: SOC 10 shows as A.
TEST_F(Marine, YearHeaderShowsTheAgeOfTheComingYear) {
    thirdYear();
    character().serviceYears = 2;
    character().rank = 2;
    character().characteristics[SOC].value = 10;
    startServiceYear(p());
    EXPECT_EQ(text(1), " 21 , E2 Lance Corporal 77777A");
    EXPECT_EQ(text(2), "");
}

// Every year offers Marine Life and MOS; NCO is added from rank 3 in a line unit, Command or Staff
// by the unit, and Ships Troops by the Shp Trp assignment.
TEST_F(Marine, SkillAreaPromptOffersTheAreasOfTheYear) {
    const struct {
        const char* unit;
        float rank;
        const char* code;
        const char* line;
    } cases[] = {
        {"Unit", 0, "Raid", " Marine (L)ife, (M)OS."},
        {"Unit", 2, "Raid", " Marine (L)ife, (M)OS."},
        {"Unit", 3, "Shp Trp", " Marine (L)ife, (M)OS, (N)CO, Ships (T)roops."},
        {"Unit", 9, "Raid", " Marine (L)ife, (M)OS, (N)CO."},
        {"Command", 12, "Raid", " Marine (L)ife, (M)OS, (C)ommand."},
        {"Staff", 10, "Shp Trp", " Marine (L)ife, (M)OS, (S)taff, Ships (T)roops."},
    };
    for (const auto& c : cases) {
        thirdYear(c.rank);
        setAssignment(p(), rollFor(c.code));
        m().unit = c.unit;
        // One key answers the prompt, so the run returns.
        keys("L");
        ASSERT_EQ(run([&] { chooseSkillArea(p()); }), End::Returned) << c.unit;
        EXPECT_EQ(text(1), "") << c.unit;
        EXPECT_EQ(text(2), " Choose a skill area") << c.unit;
        EXPECT_EQ(text(4), c.line) << c.unit;
    }
}

// Keys are checked against all areas, not only the ones offered: X repeats the prompt two rows
// further down, and c is taken even in a Unit year.
TEST_F(Marine, EveryAreaKeyIsTakenAndOtherKeysRepeatThePrompt) {
    thirdYear();
    setAssignment(p(), rollFor("Raid"));
    m().unit = "Unit";
    keys("Xc");  // an unknown key, then Command although the Unit year does not offer it
    ASSERT_EQ(run([&] { chooseSkillArea(p()); }), End::Returned);
    EXPECT_EQ(text(2), " Choose a skill area");
    EXPECT_EQ(text(6), " Choose a skill area");
    EXPECT_EQ(text(8), " Marine (L)ife, (M)OS.");
    // The Command table's rows as TableResults lists them; the draw is random, so only membership
    // is checked.
    const std::set<std::string> command = {"+1 Endur",      "Gun Combat", "Vehicle",
                                           "Heavy Weapons", "Leader",     "Tactics"};
    EXPECT_TRUE(command.count(m().skillDrawn)) << m().skillDrawn;
    // The drawn name is appended to this year's history line as drawn.
    EXPECT_EQ(character().serviceHistory[3], "Raid, " + m().skillDrawn);
}

// Any key but X continues, so endServiceYear returns false for Enter.
TEST_F(Marine, EndOfYearShowsTheYearAndTheSkillsAndGoesOnUnlessX) {
    thirdYear();
    setAssignment(p(), rollFor("Shp Trp"));
    m().unit = "Unit";
    // Given before clearScreen; keys() keeps the state but gives a new screen anyway.
    keys("{Enter}");
    p().console.clearScreen();
    bool ended = true;
    ASSERT_EQ(run([&] { ended = endServiceYear(p()); }), End::Returned);
    EXPECT_FALSE(ended);
    EXPECT_EQ(text(1), "");
    EXPECT_EQ(text(2), " Unit assignment, Shp Trp");
    EXPECT_EQ(text(3), "");
    EXPECT_EQ(text(4), " End of year: GUN COMBAT - 1 Zero-G - 1");
    EXPECT_EQ(text(5), "");
    EXPECT_EQ(text(6), " Press X to end career.");
}

// finishCharacter puts the race and ", " before the rank title; ranks 0 and 10 have empty titles,
// so the title ends in ", ".
TEST_F(Marine, XEndsTheCareerWithTheRankTitleAsTitle) {
    const struct {
        float rank;
        const char* title;
    } cases[] = {
        {2, "Human, E2 Lance Corporal"}, {0, "Human, "}, {11, "Human, O1 Second Lieutenant"}};
    for (const auto& c : cases) {
        thirdYear(c.rank);
        character().raceName = "Human";
        character().title = "";
        // Menu state as the marine road leaves it (MarineRoad expects menuChoice 8).
        p().state.menu.menuChoice = 8;
        p().state.menu.fullSheet = true;
        setAssignment(p(), rollFor("Garr"));
        m().unit = "Unit";
        // Lower-case x ends the career like X.
        keys("x");
        bool ended = false;
        ASSERT_EQ(run([&] { ended = endServiceYear(p()); }), End::Returned) << c.rank;
        EXPECT_TRUE(ended) << c.rank;
        // The finishing step puts the race in front of the rank title.
        finishCharacter(p());
        EXPECT_EQ(character().title, c.title);
    }
}

// --- Tables -------------------------------------------------------------------------------------

TEST_F(Marine, TableModifiers) {
    // MarineLife adds 1 from rank 11, 2 from 14 and 3 from 17; Command and Staff add their first
    // point at 14 and 17; NCO adds 1 at rank 4 and 5, then one more per rank up to 5 at rank 9;
    // SpecialistSchool adds 3 only for EDU 8 (7 adds nothing); the other tables never add
    // anything.
    const struct {
        MarineTable table;
        float rank, edu, modifier;
    } cases[] = {
        {MarineTable::MarineLife, 0, 7, 0},
        {MarineTable::MarineLife, 10, 7, 0},
        {MarineTable::MarineLife, 11, 7, 1},
        {MarineTable::MarineLife, 13, 7, 1},
        {MarineTable::MarineLife, 14, 7, 2},
        {MarineTable::MarineLife, 16, 7, 2},
        {MarineTable::MarineLife, 17, 7, 3},
        {MarineTable::MarineLife, 20, 7, 3},
        {MarineTable::Command, 13, 7, 0},
        {MarineTable::Command, 14, 7, 1},
        {MarineTable::Staff, 16, 7, 1},
        {MarineTable::Staff, 17, 7, 2},
        {MarineTable::Nco, 3, 7, 0},
        {MarineTable::Nco, 4, 7, 1},
        {MarineTable::Nco, 5, 7, 1},
        {MarineTable::Nco, 6, 7, 2},
        {MarineTable::Nco, 7, 7, 3},
        {MarineTable::Nco, 8, 7, 4},
        {MarineTable::Nco, 9, 7, 5},
        {MarineTable::Nco, 15, 7, 5},
        {MarineTable::SpecialistSchool, 0, 7, 0},
        {MarineTable::SpecialistSchool, 0, 8, 3},
        {MarineTable::Mos, 17, 9, 0},
        {MarineTable::AdvancedTraining, 17, 9, 0},
        {MarineTable::ShipsTroops, 17, 9, 0},
    };
    for (const auto& c : cases) {
        character().rank = c.rank;
        character().characteristics[EDU].value = c.edu;
        EXPECT_EQ(marineTableModifier(p(), c.table), c.modifier)
            << static_cast<int>(c.table) << " rank " << c.rank;
    }
}

// A result either names a skill in skillDrawn or, for a "+1" row, also raises one characteristic
// by one; results past the last row repeat that row, except SpecialistSchool, which leaves
// skillDrawn as it was.
TEST_F(Marine, TableResults) {
    using MT = MarineTable;
    const struct {
        MT table;
        float result;
        const char* drawn;
        int raised;  // the characteristic raised by one, or -1
    } cases[] = {
        {MT::AdvancedTraining, 1, "Gun Combat", -1},
        {MT::AdvancedTraining, 2, "Gun Combat", -1},
        {MT::AdvancedTraining, 3, "Zero-G", -1},
        {MT::AdvancedTraining, 4, "Zero-G", -1},
        {MT::AdvancedTraining, 5, "Heavy Weapons", -1},
        {MT::AdvancedTraining, 6, "Forward Observer", -1},
        {MT::Mos, 2, "Gun Combat", -1},
        {MT::Mos, 6, "Forward Observer", -1},
        {MT::SpecialistSchool, 1, "Admin", -1},
        {MT::SpecialistSchool, 2, "Medical", -1},
        {MT::SpecialistSchool, 3, "Commo", -1},
        {MT::SpecialistSchool, 4, "Computer", -1},
        {MT::SpecialistSchool, 5, "Mechanical", -1},
        {MT::SpecialistSchool, 6, "Electronics", -1},
        {MT::SpecialistSchool, 7, "previous", -1},
        {MT::SpecialistSchool, 9, "previous", -1},
        {MT::MarineLife, 1, "Brawling", -1},
        {MT::MarineLife, 2, "Gambling", -1},
        {MT::MarineLife, 3, "+1 Str", STR},
        {MT::MarineLife, 4, "+1 Dex", DEX},
        {MT::MarineLife, 5, "+1 Endur", END},
        {MT::MarineLife, 6, "Blade", -1},
        {MT::MarineLife, 7, "+1 Educ", EDU},
        {MT::MarineLife, 8, "+1 Soc", SOC},
        {MT::MarineLife, 9, "+1 Soc", SOC},
        {MT::Command, 1, "+1 Endur", END},
        {MT::Command, 2, "Gun Combat", -1},
        {MT::Command, 3, "Vehicle", -1},
        {MT::Command, 4, "Heavy Weapons", -1},
        {MT::Command, 5, "Leader", -1},
        {MT::Command, 6, "Tactics", -1},
        {MT::Command, 7, "Tactics", -1},
        {MT::Command, 8, "Leader", -1},
        {MT::Staff, 1, "Mechanic", -1},
        {MT::Staff, 2, "Forward Observer", -1},
        {MT::Staff, 3, "Computer", -1},
        {MT::Staff, 4, "Electronics", -1},
        {MT::Staff, 5, "Medical", -1},
        {MT::Staff, 6, "Instruction", -1},
        {MT::Staff, 7, "Admin", -1},
        {MT::Staff, 8, "Admin", -1},
        {MT::Nco, 1, "Heavy Weapons", -1},
        {MT::Nco, 2, "Mechanic", -1},
        {MT::Nco, 3, "Tactics", -1},
        {MT::Nco, 4, "Heavy Weapons", -1},
        {MT::Nco, 5, "Mechanic", -1},
        {MT::Nco, 6, "Tactics", -1},
        {MT::Nco, 7, "Leader", -1},
        {MT::Nco, 8, "Leader", -1},
        {MT::Nco, 9, "Admin", -1},
        {MT::Nco, 10, "Instruction", -1},
        {MT::Nco, 11, "Admin", -1},
        {MT::ShipsTroops, 1, "Forward Observer", -1},
        {MT::ShipsTroops, 2, "Ships Boat", -1},
        {MT::ShipsTroops, 3, "Gunnery", -1},
        {MT::ShipsTroops, 4, "Vacc Suit", -1},
        {MT::ShipsTroops, 5, "Gunnery", -1},
        {MT::ShipsTroops, 6, "Vacc Suit", -1},
    };
    for (const auto& c : cases) {
        // Reset each case so that exactly one value can show as 8.
        setValues(7, 7, 7, 7, 7, 7);
        // A marker name that shows which results leave skillDrawn untouched.
        m().skillDrawn = "previous";
        // Cleared so that the check below proves only MOS sets the bonus.
        m().survivalBonus = 0;
        takeTableResult(p(), c.table, c.result);
        EXPECT_EQ(m().skillDrawn, c.drawn) << static_cast<int>(c.table) << " " << c.result;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(character().characteristics[k].value, k == c.raised ? 8 : 7)
                << static_cast<int>(c.table) << " " << c.result << " characteristic " << k;
        EXPECT_EQ(m().survivalBonus, c.table == MT::Mos ? 1 : 0);
    }
}

// rollOnTable rolls one die plus the table modifier: MarineLife at rank 17 gives 1+3 to 6+3, at
// rank 0 gives 1 to 6, and NCO at rank 9 gives 1+5 to 6+5.
TEST_F(Marine, TableRollsStayWithinTheirRows) {
    const struct {
        MarineTable table;
        float rank;
        float lowest, highest;
    } cases[] = {
        {MarineTable::MarineLife, 17, 4, 9},
        {MarineTable::MarineLife, 0, 1, 6},
        {MarineTable::Nco, 9, 6, 11},
    };
    for (const auto& c : cases) {
        character().rank = c.rank;
        float lowest = 99, highest = -99;
        // Three hundred rolls give both ends of each range a chance to show up.
        for (int i = 0; i < 300; ++i) {
            rollOnTable(p(), c.table);
            lowest = std::min(lowest, m().roll);
            highest = std::max(highest, m().roll);
        }
        EXPECT_EQ(lowest, c.lowest) << c.rank;
        EXPECT_EQ(highest, c.highest) << c.rank;
    }
}

// --- Skill bookkeeping
// ------------------------------------------------------------------------------

TEST_F(Marine, GainRaisesAMatchingSkillOrAddsTheDrawnNameAsDrawn) {
    // Starts from one mixed-case entry to show how gainSkill changes spelling as it goes.
    Character& c = character();
    c.serviceYears = 2;
    c.serviceHistory[2] = "Advanced Training";
    c.skillEntries[1] = {"Gun Combat", 1, ""};
    c.careerSkillCount = 1;
    const struct {
        const char* drawn;
        std::vector<std::pair<std::string, float>> slots;
    } steps[] = {
        {"Gun Combat", {{"GUN COMBAT", 2}}},
        {"Zero-G", {{"GUN COMBAT", 2}, {"Zero-G", 1}}},
        {"Vacc-Suit", {{"GUN COMBAT", 2}, {"ZERO-G", 1}, {"Vacc-Suit", 1}}},
        {"Vacc Suit", {{"GUN COMBAT", 2}, {"ZERO-G", 1}, {"VACC-SUIT", 1}, {"Vacc Suit", 1}}},
        {"zero-g", {{"GUN COMBAT", 2}, {"ZERO-G", 2}, {"VACC-SUIT", 1}, {"VACC SUIT", 1}}},
    };
    std::string history = "Advanced Training";
    for (const auto& step : steps) {
        // Written through state.marine directly; the same field as m().skillDrawn.
        p().state.marine.skillDrawn = step.drawn;
        // A match ignores case but not punctuation ("zero-g" raises ZERO-G while "Vacc Suit" does
        // not match VACC-SUIT), and after each gain every entry is upper case except one newly
        // added.
        gainSkill(p());
        // The history always gets the drawn spelling, whether the skill was added or raised.
        history += std::string(", ") + step.drawn;
        // float on the right because careerSkillCount is a float.
        ASSERT_EQ(c.careerSkillCount, static_cast<float>(step.slots.size())) << step.drawn;
        for (std::size_t k = 0; k < step.slots.size(); ++k) {
            EXPECT_EQ(c.skillEntries[k + 1].name, step.slots[k].first) << step.drawn;
            EXPECT_EQ(c.skillEntries[k + 1].level, step.slots[k].second) << step.drawn;
        }
        EXPECT_EQ(c.serviceHistory[2], history);
    }
}

// Each +1 Soc raises SOC (7 to 9) and also counts as a skill; the second draw matches the first
// and raises it to level 2 in upper case.
TEST_F(Marine, ACharacteristicDrawnTwiceIsOneSkillAtLevelTwo) {
    thirdYear();
    setAssignment(p(), rollFor("Raid"));
    for (int i = 0; i < 2; ++i) {
        takeTableResult(p(), MarineTable::MarineLife, 8);
        gainSkill(p());
    }
    EXPECT_EQ(character().characteristics[SOC].value, 9);
    EXPECT_EQ(character().careerSkillCount, 3);
    EXPECT_EQ(character().skillEntries[3].name, "+1 SOC");
    EXPECT_EQ(character().skillEntries[3].level, 2);
    EXPECT_EQ(character().serviceHistory[3], "Raid, +1 Soc, +1 Soc");
}

// Before the last item the row holds 14 + 15 + 18 + 13 + 10 = 70 columns; "+1 Endur -" fills the
// last ten, so its level goes to row 2 and the cursor ends on row 3.
TEST_F(Marine, SkillListItemsThatDoNotFitStartANewLine) {
    Character& c = character();
    const char* names[] = {"GUN COMBAT", "HEAVY WEAPONS", "GAMBLING", "BLADE", "+1 Endur"};
    // BLADE alone is at level 2, to show that the level is printed from the entry.
    for (int k = 0; k < 5; ++k) c.skillEntries[k + 1] = {names[k], k == 3 ? 2.0f : 1.0f, ""};
    c.careerSkillCount = 5;
    p().console.clearScreen();
    print(p(), {Text(" End of year: ")}, false);
    printCareerSkills(p());
    EXPECT_EQ(text(1),
              " End of year: GUN COMBAT - 1 HEAVY WEAPONS - 1 GAMBLING - 1 BLADE - 2 +1 Endur -");
    EXPECT_EQ(text(2), " 1");
    EXPECT_EQ(p().console.row(), 3);
}

// Year 101 writes serviceHistory[101]; the run reports it as a dialog carrying "Unhandled Error
// #9", and the step's end is not checked.
TEST_F(Marine, TheHundredAndFirstYearIsASubscriptError) {
    thirdYear();
    character().serviceYears = 100;
    run([&] {
        startServiceYear(p());
        setAssignment(p(), rollFor("Raid"));
    });
    ASSERT_FALSE(platform->dialogs().empty());
    EXPECT_NE(platform->dialogs().front().find("Unhandled Error #9"), std::string::npos);
}

// --- Special duty
// ---------------------------------------------------------------------------------

TEST_F(Marine, CoursesWithoutDice) {
    // Cross Training gains nothing, Recruiting adds one skill, and results 6 and 7 both commission
    // to rank 11 without a skill.
    const struct {
        float result;
        const char *duty, *history;
        float rank;
        const char* newSkill;
    } cases[] = {
        {1, "Cross Training", "Cross Training", 0, nullptr},
        {5, "Recruiting", "Recruiting Station, Recruiting", 0, "Recruiting"},
        {6, "OCS, commission to O1: Second Lieutnant", "OCS, commission to O1: Second Lieutnant",
         11, nullptr},
        {7, "OCS, commission to O1: Second Lieutnant", "OCS, commission to O1: Second Lieutnant",
         11, nullptr},
    };
    for (const auto& c : cases) {
        thirdYear();
        // The course result is passed in, so none of these cases draws dice.
        runCourse(p(), c.result);
        EXPECT_EQ(m().dutyText, c.duty) << c.result;
        EXPECT_EQ(character().serviceHistory[3], c.history) << c.result;
        EXPECT_EQ(character().rank, c.rank) << c.result;
        // Three means one new skill after thirdYear's two.
        EXPECT_EQ(character().careerSkillCount, c.newSkill ? 3 : 2) << c.result;
        if (c.newSkill) {
            EXPECT_EQ(character().skillEntries[3].name, c.newSkill);
        }
    }
}

// With EDU 8 the specialist modifier is 3, so a die of 5 gives 8, past the table's six rows;
// skillDrawn keeps thirdYear's Zero-G and gainSkill raises entry 2 to level 2, now in upper case.
TEST_F(Marine, ASpecialistResultWithoutARowRaisesTheSkillDrawnLast) {
    thirdYear();
    character().characteristics[EDU].value = 8;
    character().serviceHistory[3] = "Specialist School";
    takeTableResult(p(), MarineTable::SpecialistSchool, 5 + 3);
    gainSkill(p());
    EXPECT_EQ(character().serviceHistory[3], "Specialist School, Zero-G");
    EXPECT_EQ(character().skillEntries[2].name, "ZERO-G");
    EXPECT_EQ(character().skillEntries[2].level, 2);
}

// Each course's history is its name followed by ", skill" pieces, and every piece must be one of
// that course's skills; Zero-G is in the specialist set through the drawn-last rule above.
TEST_F(Marine, CoursesWithRollsGainOnlyTheirOwnSkills) {
    const struct {
        float result;
        const char *duty, *history;
        std::set<std::string> skills;
    } cases[] = {
        {2,
         "Specialist School",
         "Specialist School",
         {"Admin", "Medical", "Commo", "Computer", "Mechanical", "Electronics", "Zero-G"}},
        {3,
         "Commando School",
         "Commando School",
         {"Brawling", "Gun Combat", "Demolitons", "Survival", "Recon", "Vacc Suit", "Blade Combat",
          "Instruction"}},
        {4, "Protected forces", "Protected Forces Training", {"Vacc-Suit", "Zero-G"}},
    };
    for (const auto& c : cases) {
        // Twenty runs per course, since the courses roll their own dice.
        for (int i = 0; i < 20; ++i) {
            thirdYear();
            // EDU 8 adds 3 to the specialist table (see TableModifiers).
            character().characteristics[EDU].value = 8;
            runCourse(p(), c.result);
            EXPECT_EQ(m().dutyText, c.duty);
            const std::string& line = character().serviceHistory[3];
            ASSERT_EQ(line.substr(0, std::string(c.history).size()), c.history);
            std::string rest = line.substr(std::string(c.history).size());
            while (!rest.empty()) {
                ASSERT_EQ(rest.substr(0, 2), ", ") << line;
                // Searches from 2 to skip the current piece's own ", ".
                const std::size_t next = rest.find(", ", 2);
                // Example: with rest ", Admin, Zero-G", next is 7 and the skill is rest.substr(2,
                // 5), "Admin"; rest then becomes ", Zero-G", whose npos search takes the rest of
                // the string.
                const std::string skill =
                    rest.substr(2, next == std::string::npos ? next : next - 2);
                EXPECT_TRUE(c.skills.count(skill)) << line;
                rest = next == std::string::npos ? "" : rest.substr(next);
            }
            if (c.result == 2) {
                // A specialist school always adds at least one piece to its history line.
                EXPECT_NE(line, c.history);  // the specialist always gains
            }
        }
    }
}

// --- Whole careers from the main menu
// ---------------------------------------------------------------

using testing::Road;

// The main-menu keys that reach the marine career; each road appends its own keys after them.
const char* const TO_THE_CAREER = "12777777{Enter}1M";

// The clocks are chosen so that the third year's unit roll leads to each kind of year: a
// line unit shows the service record first, a special duty only the year's header.
TEST(MarineRoad, TheFirstScreenComesInTheThirdYear) {
    const struct {
        double timer;
        const char* unit;
    } cases[] = {{1000, "Unit"}, {1036, "Special"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.timer);
        testing::TempWorkDir dir;
        dir.writeDefaultOptions();
        // The keys run out at the first screen that waits for a key, so the run ends there.
        Road road(TO_THE_CAREER, k.timer);
        ASSERT_EQ(road.go(), Road::End::Ended);
        const Character& c = road.character();
        const MarineCareerState& m = road.run.program.state.marine;
        EXPECT_EQ(c.serviceYears, 3);
        EXPECT_EQ(road.run.program.state.menu.menuChoice, 8);
        ASSERT_EQ(m.unit, k.unit);
        // The last screen recorded is the one the run ended on.
        const std::size_t last = road.screens() - 1;
        if (m.unit == "Special") {
            EXPECT_EQ(m.assignment, "Special");
            // Rank 0's title is empty, which leaves two blanks before the profile.
            EXPECT_EQ(road.text(last, 1), " 21 ,  777777");
        } else {
            // A line unit's first screen is the service record; rank 0 leaves only the profile on
            // row 1.
            EXPECT_EQ(road.text(last, 1), " 777777");
            EXPECT_EQ(road.text(last, 3), " 18. Basic Training, Gun Combat");
            EXPECT_EQ(road.text(last, 4), " 19. " + c.serviceHistory[2]);
            EXPECT_EQ(road.text(last, 5).substr(0, 5), " 20. ");
        }
    }
}

TEST(MarineRoad, AFinishedCareerEndsInASheetWithItsServiceHistory) {
    testing::TempWorkDir dir;
    dir.writeDefaultOptions();
    // "L" chooses Marine Life at a skill prompt and plays on at the end of a year; the X
    // ends the career at the first end of year that sees it.
    Road road(std::string(TO_THE_CAREER) + "LLLLX", 1000);
    // After X the program finishes the character and starts over, so the run ends as Restarted.
    ASSERT_EQ(road.go(), Road::End::Restarted);
    const Character& c = road.character();
    ASSERT_GE(c.serviceYears, 3);
    EXPECT_EQ(
        c.title,
        "Human, " + road.run.program.state.rankTitles.title[static_cast<std::size_t>(c.rank)]);
    // The sheet is found by the name built from the final title and profile.
    const std::string sheet = dir.read(sheetFileName(c.title, c.profile));
    ASSERT_FALSE(sheet.empty());
    // The sheet must hold the history as one block with a blank line before and after it, year y
    // numbered with age y + 17.
    std::string block = "\r\n";
    for (int y = 1; y <= static_cast<int>(c.serviceYears); ++y)
        block +=
            std::to_string(y + 17) + ". " + c.serviceHistory[static_cast<std::size_t>(y)] + "\r\n";
    EXPECT_NE(sheet.find(block + "\r\n"), std::string::npos) << block;
    EXPECT_EQ(c.serviceHistory[1], "Basic Training, Gun Combat");
    // The screen before the X was the end of a year.
    const std::size_t beforeX = road.screens() - 2;
    bool prompt = false;
    // All 25 rows are scanned because the prompt's row depends on how many lines the year printed.
    for (int r = 1; r <= 25; ++r)
        prompt = prompt || road.text(beforeX, r) == " Press X to end career.";
    EXPECT_TRUE(prompt);
}

TEST(MarineRoad, ACareerPlayedOnUntilDeathEndsWithoutASheet) {
    testing::TempWorkDir dir;
    dir.writeDefaultOptions();
    // With this clock the marine dies in his third year, so the record fits the screen.
    Road road(std::string(TO_THE_CAREER) + std::string(300, 'L'), 3);
    ASSERT_EQ(road.go(), Road::End::Restarted);
    const Character& c = road.character();
    const std::size_t death = road.screens() - 2;  // the screen the last key was read on
    EXPECT_EQ(road.text(death, 1).substr(0, 13), " You rolled a");
    EXPECT_EQ(road.text(death, 3),
              " Your character died in character generation, get yourself a T-shirt.");
    EXPECT_EQ(road.text(death, 5), "18. Basic Training, Gun Combat");
    EXPECT_EQ(road.text(death, 6), "19. " + c.serviceHistory[2]);
    EXPECT_EQ(road.text(death, 7), "20. " + c.serviceHistory[3]);
    EXPECT_EQ(road.text(death, 8), "");
    EXPECT_EQ(c.serviceYears, 3);
    // Some of the 300 keys must have been read.
    EXPECT_LT(road.run.platform.keysLeft(), 300u);
    // No .doc file may appear in the working directory: a career that ends in death writes no
    // sheet.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".doc") << entry.path();
}

}  // namespace
}  // namespace zel
