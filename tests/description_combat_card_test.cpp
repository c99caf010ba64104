/*
 * Tests the combat card that printCombatCard writes for a character. Each test sets fields of
 * p.state, calls card() to print and split the output into UTF-8 lines, then checks chosen lines
 * and the figures printCombatCard leaves in p.state.combat. The lines are compared as UTF-8, but
 * the file itself holds code page 437 bytes with CR LF, as one test checks. p.state carries over
 * from one card to the next within a test, so loops that need a fresh start clear p.state.combat
 * first.
 */
#include "description/description.h"
#include "sheet_fixture.h"

namespace zel {
namespace {

// Counts glyphs, not bytes: the lines come back as UTF-8.
std::size_t glyphs(const std::string& utf8) {
    // A byte counts unless it is a UTF-8 continuation byte (10xxxxxx); "│" is the three bytes E2
    // 94 82, and only E2 counts, giving 1.
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Uses the sheet fixture's program p and its intoFile and lines helpers; card() is the single way
// the tests print.
struct Card : testing::SheetFixture {
    // The card of a profile, as UTF-8 lines.
    std::vector<std::string> card(const std::string& profile) {
        // The profile must be set before printing, because the characteristics and every derived
        // figure come from it during printCombatCard.
        p.state.character.profile = profile;
        return lines(intoFile([&] { printCombatCard(p); }));
    }
};

// Main box lines by their number in the card (1 is the empty line).
std::string mainLine(const std::vector<std::string>& c, int n) {
    // Numbering is 1-based, so mainLine(c, 9) reads index 8, the MELEE row.
    return c.at(static_cast<std::size_t>(n - 1));
}
// Location box lines by the same numbering, without the Perry Rhodan line.
std::string locationLine(const std::vector<std::string>& c, int n) {
    // Location lines are numbered as if the Perry Rhodan line were present, so locationLine(c, 17)
    // reads index 15, the "2d6 LOCATION" row of a normal 33-line card.
    return c.at(static_cast<std::size_t>(n - 2));
}

TEST_F(Card, WholeCardOfAnAverageHuman) {
    p.state.character.title = "Ally Human Soldier";
    p.state.combat.speed = 6;
    p.state.combat.armour = 3;
    const std::vector<std::string> expected = {
        "",
        "┌───────────────────────────────┐",
        "│      Ally Human Soldier       │",
        "├───┬───┬───┬───┬───┬───┬───┬───┤",
        "│STR│DEX│END│INT│EDU│SOC│M 6│A 3│",
        "├───┼───┼───┼───┼───┼───┼───┴───┤",
        "│   │   │   │   │   │   │ MINOR │",
        "├───┴───┴───┼───┴───┴───┤  < 8  │",
        "│MELEE    8+│TACTICS 11+│WOUNDED│",
        "│DODGE   +0 │LEADER  11+│ 9 - 17│",
        "│RANGED   8+│MEDIC   11+│SERIOUS│",
        "│HEAVY   11+│ZERO-G  11+│18 - 24│",
        "└───────────┴───────────┴───────┘",
        "┌───────────────────────────────┐",
        "│                      ┌───┐    │",
        "│  2d6  LOCATION     R │ 6 │ L  │",
        "│  2    Head        ┌─┬┴───┴┬─┐ │",
        "│  3+4  Right Leg   │ │  7  │ │ │",
        "│  5    Right Arm   │4├─────┤4│ │",
        "│  6    Upper Torso │ │  6  │ │ │",
        "│  7    Lower Torso └┬┤     ├┬┘ │",
        "│  8    Upper Torso  │└──┬──┘│  │",
        "│  9    Left Arm     │   │   │  │",
        "│ 10+11 Left Leg     │ 5 │ 5 │  │",
        "│ 12    Head         │   │   │  │",
        "│                    └───┴───┘  │",
        "└───────────────────────────────┘",
        "┌─────────┬─────────────────────┐",
        "│DAM <  # │ SCRATCH -1  on any  │",
        "│DAM >  # │ WOUNDED -2 dice roll│",
        "│DAM > 2x#│ MAIMED     NO ACTION│",
        "│DAM > 3x#│ DESTROYED  IN SHOCK!│",
        "└─────────┴─────────────────────┘",
    };
    // STR 7, DEX 9, END 8: 24 hits in units of 5.
    EXPECT_EQ(card("798777"), expected);
    // These figures stay in p.state.combat after printing, so they can be checked after the card
    // is compared.
    const CombatProfile& cp = p.state.combat;
    EXPECT_EQ(cp.hitTotal, 24);
    EXPECT_EQ(cp.locationUnit, 5);
    EXPECT_EQ(cp.higherStrDex, 9);
    EXPECT_EQ(cp.lowerStrDex, 7);
}

TEST_F(Card, FileBytesAreCodePage437WithCrLf) {
    const std::string bytes = intoFile([&] {
        p.state.character.profile = "777777";
        printCombatCard(p);
    });
    // The card opens with the empty line's CR LF, then the code page 437 bytes for ┌ and ─.
    EXPECT_EQ(bytes.substr(0, 4), "\r\n\xDA\xC4");
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\xC4\xD9\r\n");
    // Every LF must follow a CR; the first LF is at index 1, so i - 1 never goes below 0.
    for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
        EXPECT_EQ(bytes[i - 1], '\r') << i;
    EXPECT_EQ(bytes.find('\xE2'), std::string::npos);  // no UTF-8 box glyph slipped through
}

// Expected here: the total is STR + DEX + END (7 + 9 + 8 = 24), and the unit is the total over 5
// rounded up (4.8 to 5). Legs take the unit, abdomen and head one more, chest two more, and arms
// one less, but never below 1 once the unit is 1.
TEST_F(Card, HitLocationsFromTheTotal) {
    struct Case {
        const char* profile;
        float total, unit, leg, abdomen, chest, arm, head;
    } cases[] = {
        {"798777", 24, 5, 5, 6, 7, 4, 6},
        {"677777", 20, 4, 4, 5, 6, 3, 5},  // an exact multiple is not rounded up
        {"777777", 21, 5, 5, 6, 7, 4, 6},
        {"111777", 3, 1, 1, 2, 3, 1, 2},  // no subtraction at a unit of 1
        {"000777", 0, 0, 0, 1, 2, 0, 1},
    };
    for (const Case& c : cases) {
        const auto out = card(c.profile);
        const CombatProfile& cp = p.state.combat;
        EXPECT_EQ(cp.hitTotal, c.total) << c.profile;
        EXPECT_EQ(cp.locationUnit, c.unit) << c.profile;
        EXPECT_EQ(cp.legHits, c.leg) << c.profile;
        EXPECT_EQ(cp.abdomenHits, c.abdomen) << c.profile;
        EXPECT_EQ(cp.chestHits, c.chest) << c.profile;
        EXPECT_EQ(cp.armHits, c.arm) << c.profile;
        EXPECT_EQ(cp.headHits, c.head) << c.profile;
        // The figure carries them.
        auto cell = [](float v) {
            return (v < 10 ? " " : "") + std::to_string(static_cast<int>(v));
        };
        EXPECT_EQ(locationLine(out, 17), "│  2d6  LOCATION     R │" + cell(c.head) + " │ L  │")
            << c.profile;
        EXPECT_EQ(locationLine(out, 21), "│  6    Upper Torso │ │ " + cell(c.abdomen) + "  │ │ │")
            << c.profile;
        EXPECT_EQ(locationLine(out, 25),
                  "│ 10+11 Left Leg     │" + cell(c.leg) + " │" + cell(c.leg) + " │  │")
            << c.profile;
    }
}

// A two-digit arm value is split across two rows: the tens digit beside the chest row and the
// units digit beside the "├─────┤" row. Arm 13 gives "1" on the 3+4 row and "3" on the 5 row,
// while arm 9 leaves the upper cell blank.
TEST_F(Card, ArmValuesOfTenAndMoreWriteTheirTensBesideTheFigure) {
    struct Case {
        const char* profile;  // STR, DEX and END give the arm value
        float arm;
        const char* legRow;
        const char* armRow;
    } cases[] = {
        {"GGG777", 9, "│  3+4  Right Leg   │ │ 12  │ │ │", "│  5    Right Arm   │9├─────┤9│ │"},
        {"HHH777", 10, "│  3+4  Right Leg   │1│ 13  │1│ │", "│  5    Right Arm   │0├─────┤0│ │"},
        {"NNN777", 13, "│  3+4  Right Leg   │1│ 16  │1│ │", "│  5    Right Arm   │3├─────┤3│ │"},
        {"YYY777", 19, "│  3+4  Right Leg   │1│ 22  │1│ │", "│  5    Right Arm   │9├─────┤9│ │"},
    };
    for (const Case& c : cases) {
        const auto out = card(c.profile);
        EXPECT_EQ(p.state.combat.armHits, c.arm) << c.profile;
        EXPECT_EQ(locationLine(out, 19), c.legRow) << c.profile;
        EXPECT_EQ(locationLine(out, 20), c.armRow) << c.profile;
    }
}

// Profile 2597CF shows the values 2, 5, 9, 7, 12, 15 in the rows below. Second-edition modifiers
// print a blank rather than +0 for the 7, and task modifiers off or value targets print the raw
// values.
TEST_F(Card, CharacteristicRowFollowsTheRuleOptions) {
    struct Case {
        float taskOff, secondEdition, adjustments, targets;
        const char* row;
    } cases[] = {
        {0, 0, 0, 0, "│   │   │   │   │   │   │ MINOR │"},
        {0, 1, 0, 0, "│-2 │-1 │+1 │   │+2 │+3 │ MINOR │"},
        {1, 0, 0, 0, "│ 2 │ 5 │ 9 │ 7 │12 │15 │ MINOR │"},
        {0, 0, 0, 1, "│ 2 │ 5 │ 9 │ 7 │12 │15 │ MINOR │"},
        {1, 0, 1, 0, "│ 9+│ 8+│ 6+│ 7+│ 4+│ 3+│ MINOR │"},
    };
    for (const Case& c : cases) {
        // The brace order follows the Case fields: task modifiers off, second edition, card
        // adjustments, value targets.
        p.state.options = {c.taskOff, c.secondEdition, c.adjustments, c.targets};
        EXPECT_EQ(mainLine(card("2597CF"), 7), c.row);
    }
}

// With card adjustments on, melee follows STR and ranged follows DEX. Swapping 9 and 4 between STR
// and DEX swaps the 7+ and 9+ targets.
TEST_F(Card, CardAdjustmentsMoveTheCombatTargets) {
    p.state.options = {1, 0, 1, 0};
    auto out = card("947777");  // STR 9, DEX 4, no combat skill
    EXPECT_EQ(mainLine(out, 9), "│MELEE    7+│TACTICS 11+│WOUNDED│");
    EXPECT_EQ(mainLine(out, 11), "│RANGED   9+│MEDIC   11+│SERIOUS│");
    EXPECT_TRUE(mainLine(out, 7).starts_with("│ 6+│ 8+")) << mainLine(out, 7);
    EXPECT_EQ(p.state.combat.bestMeleeLevel, 7);
    EXPECT_EQ(p.state.combat.bestRangedLevel, 9);

    // Cleared so the second card does not start from the best levels the first one stored.
    p.state.combat = {};
    out = card("497777");  // STR 4, DEX 9
    EXPECT_EQ(mainLine(out, 9), "│MELEE    9+│TACTICS 11+│WOUNDED│");
    EXPECT_EQ(mainLine(out, 11), "│RANGED   7+│MEDIC   11+│SERIOUS│");
}

// A combat skill target is 8 minus the best level of its kind: ranged levels 1 and 2 give 6+, and
// melee 3 gives 5+.
TEST_F(Card, BestSkillsAreTheHighestLevelsOfTheirKind) {
    const int firstRanged = flaggedSkill(true);
    const int secondRanged = flaggedSkill(true, firstRanged);
    const int melee = flaggedSkill(false);
    ASSERT_GT(firstRanged, 0);
    ASSERT_GT(secondRanged, 0);
    ASSERT_GT(melee, 0);
    auto& levels = p.state.character.skillLevels;
    levels[static_cast<std::size_t>(firstRanged)] = 1;
    levels[static_cast<std::size_t>(secondRanged)] = 2;
    levels[static_cast<std::size_t>(melee)] = 3;
    const auto out = card("777777");
    EXPECT_EQ(mainLine(out, 9), "│MELEE    5+│TACTICS 11+│WOUNDED│");
    EXPECT_EQ(mainLine(out, 11), "│RANGED   6+│MEDIC   11+│SERIOUS│");
    // The name width is 0 on the sheet's road, so no name is kept.
    EXPECT_EQ(p.state.combat.bestRangedSkill, "");
    EXPECT_EQ(p.state.combat.bestMeleeSkill, "");
}

// With two equal levels, the first one found wins, and its name is cut to skillNameWidth
// characters (3 here).
TEST_F(Card, BestSkillKeepsItsNameUpToTheWidthAndTheFirstOfEqualLevels) {
    const int firstRanged = flaggedSkill(true);
    const int secondRanged = flaggedSkill(true, firstRanged);
    auto& levels = p.state.character.skillLevels;
    levels[static_cast<std::size_t>(firstRanged)] = 2;
    levels[static_cast<std::size_t>(secondRanged)] = 2;
    p.state.combat.skillNameWidth = 3;
    card("777777");
    EXPECT_EQ(p.state.combat.bestRangedSkill,
              p.state.catalogue.rows[static_cast<std::size_t>(firstRanged)].name.substr(0, 3));
}

// Trained skills start at 8: medic 2 gives 6+, leader at 0.1 gives 8+, and heavy 3 gives 5+.
// Untrained skills start at 11 less the Jack-of-all-Trades level. The SERIOUS range ends at the
// hit total, 21 here, as it ends at 24 for the average human.
TEST_F(Card, SpecialSkillsAndJackOfAllTrades) {
    auto& levels = p.state.character.skillLevels;
    const int tactics = skillIndex("TACTICS"), medic = skillIndex("MEDIC"),
              leader = skillIndex("LEADER");
    const int zeroG = skillIndex("ZERO-G"), heavy = skillIndex("HEAVY WEAPONS");
    for (int i : {tactics, medic, leader, zeroG, heavy}) ASSERT_GT(i, 0);
    p.state.character.jackOfAllTrades = 1;
    levels[static_cast<std::size_t>(medic)] = 2;
    levels[static_cast<std::size_t>(leader)] = 0.1f;  // trained at level 0
    levels[static_cast<std::size_t>(heavy)] = 3;
    const auto out = card("777777");
    // Tactics and Zero-G untrained: -2 with Jack-of-all-Trades 1.
    EXPECT_EQ(mainLine(out, 9), "│MELEE    8+│TACTICS 10+│WOUNDED│");
    EXPECT_EQ(mainLine(out, 10), "│DODGE   +0 │LEADER   8+│ 8 - 14│");
    EXPECT_EQ(mainLine(out, 11), "│RANGED   8+│MEDIC    6+│SERIOUS│");
    EXPECT_EQ(mainLine(out, 12), "│HEAVY    5+│ZERO-G  10+│15 - 21│");
    // The Medic level is left holding its target.
    EXPECT_EQ(p.state.character.medicLevel, 6);
}

// Each modifier lowers its target: INT +2 gives TACTICS 11 - 2 = 9+, SOC +3 gives LEADER 8+, and
// EDU -1 gives MEDIC 12+. The hit total is 7 + 11 + 7 = 25, the end of the SERIOUS range.
TEST_F(Card, TargetsTakeTheSecondEditionModifiers) {
    p.state.options.secondEditionModifiers = 1;
    // STR 7, DEX 11 (+1), END 7, INT 12 (+2), EDU 3 (-1), SOC 15 (+3)
    const auto out = card("7B7C3F");
    EXPECT_EQ(mainLine(out, 9), "│MELEE    7+│TACTICS  9+│WOUNDED│");
    EXPECT_EQ(mainLine(out, 10), "│DODGE   +1 │LEADER   8+│ 8 - 18│");
    EXPECT_EQ(mainLine(out, 11), "│RANGED   7+│MEDIC   12+│SERIOUS│");
    EXPECT_EQ(mainLine(out, 12), "│HEAVY    9+│ZERO-G  10+│19 - 25│");
}

TEST_F(Card, DodgeTakesAthleticsDexterityWhenHigher) {
    const int athletics = skillIndex("ATHLETICS (DEXTERITY)");
    ASSERT_GT(athletics, 0);
    p.state.options.secondEditionModifiers = 1;
    struct Case {
        float level;
        const char* dodgeCell;
    } cases[] = {{0, "│DODGE   +1 │"}, {2, "│DODGE   +2 │"}, {0.1f, "│DODGE   +1 │"}};
    for (const Case& c : cases) {
        p.state.character.skillLevels[static_cast<std::size_t>(athletics)] = c.level;
        const std::string row = mainLine(card("7B7777"), 10);
        EXPECT_TRUE(row.starts_with(c.dodgeCell)) << c.level << ": " << row;
    }
}

TEST_F(Card, CreatureKeepsItsMentalModifiersOutOfTheTargets) {
    p.state.options.secondEditionModifiers = 1;
    p.state.menu.creatureMode = true;
    const auto out = card("777CCC");
    // The row shows the modifiers afresh from the values ...
    EXPECT_EQ(mainLine(out, 7), "│   │   │   │+2 │+2 │+2 │ MINOR │");
    // ... but the targets see 0 for INT, EDU and SOC (a character would get 9+ here).
    EXPECT_EQ(mainLine(out, 9), "│MELEE    8+│TACTICS 11+│WOUNDED│");
    EXPECT_EQ(mainLine(out, 10), "│DODGE   +0 │LEADER  11+│ 8 - 14│");
    EXPECT_EQ(p.state.character.characteristics[INT].modifier, 0);
    EXPECT_EQ(p.state.character.characteristics[INT].value, 12);
}

// The bonus cell follows the melee label: Aslan with STR 9 shows 3, Vargr 1, and a human a blank,
// or the STR modifier -2 at STR 2.
TEST_F(Card, MeleeBonusByRace) {
    p.state.options.secondEditionModifiers = 1;
    struct Case {
        const char* race;
        const char* profile;
        const char* start;
    } cases[] = {
        {"Aslan", "977777", "│MELEE 3 "}, {"Vargr", "777777", "│MELEE 1 "},
        {"Human", "777777", "│MELEE   "}, {"Human", "277777", "│MELEE-2 "},
        {"aslan", "777777", "│MELEE   "},  // the names compare exactly
    };
    for (const Case& c : cases) {
        p.state.character.raceName = c.race;
        const std::string row = mainLine(card(c.profile), 9);
        EXPECT_TRUE(row.starts_with(c.start)) << c.race << ": " << row;
    }
}

// Titles are centred in 31 columns with the odd space on the right: 10 letters leave 21 spaces,
// split 10 and 11. Longer titles are cut to 31 columns, and an empty title gives 31 spaces.
TEST_F(Card, TitleIsCentredAndCut) {
    struct Case {
        std::string title, row;
    } cases[] = {
        {"ABCDEFGHIJ", "│" + std::string(10, ' ') + "ABCDEFGHIJ" + std::string(11, ' ') + "│"},
        {std::string(40, 'x'), "│" + std::string(31, 'x') + "│"},
        {"", "│" + std::string(31, ' ') + "│"},
    };
    for (const Case& c : cases) {
        p.state.character.title = c.title;
        EXPECT_EQ(mainLine(card("777777"), 3), c.row) << c.title;
    }
}

// The extra line sits just above the main box's closing border, making 34 lines in all.
TEST_F(Card, PerryRhodanLineAddsOneLine) {
    EXPECT_EQ(card("777777").size(), 33u);
    p.state.menu.perryRhodanMode = true;
    p.state.character.raceIndex = 1;  // Siganese: size 0.1, to-hit -7
    p.state.character.actionRating = 1.5f;
    const auto out = card("777777");
    ASSERT_EQ(out.size(), 34u);
    EXPECT_EQ(mainLine(out, 13), "│ACTION 1.5 │SIZE  0.10m│ToHit-7│");
    EXPECT_EQ(mainLine(out, 14), "└───────────┴───────────┴───────┘");
}

// Covers profiles with odd digits, a one-digit profile and every option set, and each is printed
// from a cleared p.state.combat.
TEST_F(Card, EveryLineIsThirtyThreeColumns) {
    const char* profiles[] = {"000000", "777777", "ZZZZZZ", "2597CF", "1Z1Z1Z", "??????", "7"};
    const RuleOptions options[] = {
        {0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {1, 0, 1, 0}};
    p.state.menu.perryRhodanMode = true;
    p.state.character.raceIndex = 8;
    p.state.character.raceName = "Aslan";
    for (const RuleOptions& o : options) {
        for (const char* profile : profiles) {
            p.state.options = o;
            p.state.combat = {};
            const auto out = card(profile);
            // Starts at index 1 because the first line is empty and has no box.
            for (std::size_t i = 1; i < out.size(); ++i)
                EXPECT_EQ(glyphs(out[i]), 33u) << profile << " line " << i + 1 << ": " << out[i];
        }
    }
}

// Characters that are not profile digits, and positions past the end of a short profile, all give
// the value 0.
TEST_F(Card, UnknownProfileDigitsCountAsZero) {
    card("7I?O");
    const auto& c = p.state.character.characteristics;
    EXPECT_EQ(c[STR].value, 7);
    for (int k : {DEX, END, INT, EDU, SOC}) EXPECT_EQ(c[k].value, 0) << k;
}

}  // namespace
}  // namespace zel
