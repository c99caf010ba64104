// The GURPS, RuneQuest and TNE/DC/T2K blocks and the values they are derived from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_statements.h"
#include "loaded_program.h"
#include "skills/skills.h"

namespace zel {
namespace {

using Lines = std::vector<std::string>;

// Starts every test from an average character, all characteristics at 7, whose blocks the expected
// lines below spell out in full; each test then changes only the values it checks.
struct Conversion : testing::LoadedProgram {
    Conversion() {
        // Seven everywhere gives the GURPS 10s and the TNE 5s of the expected blocks, and SIZ 13
        // with STR 10 on the RuneQuest side.
        for (auto& c : p.state.character.characteristics) c.value = 7;
        // Title and profile reappear in the TNE record as "Test" and "777777", so they are fixed
        // here rather than left to the program's defaults.
        p.state.character.title = "Test";
        p.state.character.profile = "777777";
    }

    // Sets only the four characteristics these tests vary; EDU and SOC keep the 7 from the
    // constructor.
    void setValues(float str, float dex, float end, float intel) {
        auto& c = p.state.character.characteristics;
        c[STR].value = str;
        c[DEX].value = dex;
        c[END].value = end;
        c[INT].value = intel;
    }

    // Captures what printRuleConversion writes to the report file and splits it into lines, so a
    // whole block compares as one vector.
    Lines convert(ConversionSystem system) {
        return reportLines(intoFile([&] { printRuleConversion(p, system); }));
    }
};

TEST_F(Conversion, GurpsBlockForAverageCharacteristics) {
    const Lines expected = {"",
                            "",
                            "G U R P S  Conversion",
                            "",
                            "ST:10 DX:10 IQ:10 HT:10",
                            "Thrust 1D-2  Swing 1D+0",
                            "Speed  5.00  Dodge    8",
                            ""};
    EXPECT_EQ(convert(ConversionSystem::Gurps), expected);
    // Besides the text, the pass leaves its derived values in state.combat, and the printed "Speed
    // 5.00" and "Dodge 8" must match them.
    EXPECT_EQ(p.state.combat.speed, 5);
    EXPECT_EQ(p.state.combat.dodge, 8);
}

TEST_F(Conversion, RuneQuestBlockForAverageCharacteristics) {
    // b = SIZ 13 + STR 10 = 23: no damage modifier line; HP 23.
    const Lines expected = {"",
                            "",
                            "R U N E Q U E S T  Conversion",
                            "",
                            "STR10 DEX10 CON10 SIZ13 INT10",
                            "Action  2  Heal  2  Strike 10",
                            "",
                            "",
                            "Head       6   ",
                            "",
                            "Chest   4  7  4 ",
                            "",
                            "Abdomen    6   ",
                            "",
                            "Legs     5   5   ",
                            "",
                            ""};
    EXPECT_EQ(convert(ConversionSystem::RuneQuest), expected);
    // hitTotal is the b of the comment above, SIZ 13 plus STR 10; the RuneQuest pass also stores
    // the GURPS speed.
    EXPECT_EQ(p.state.combat.hitTotal, 23);
    EXPECT_EQ(p.state.combat.speed, 5);
}

TEST_F(Conversion, TneBlockForAverageCharacteristicsEndsWithTheRecord) {
    const Lines lines = convert(ConversionSystem::Tne);
    const Lines block = {"",
                         "",
                         "TNE/DC/T2K Conversion",
                         "",
                         "STR 5 DEX 5 END 5 INT 5 EDU 5 SOC 5",
                         "Load 30kg     Throw 20m     UCDR  0",
                         "",
                         "",
                         "Head       10   ",
                         "",
                         "Chest  10  20  10 ",
                         "",
                         "Abdomen    10   ",
                         "",
                         "Legs    10   10   ",
                         "",
                         ""};
    // Strictly greater, because the record must follow the block in the same file.
    ASSERT_GT(lines.size(), block.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(block.size())), block);
    // No skills: the record follows the block at once.
    const Lines record = {
        "", "", lines[block.size() + 2], "", "CT, 0 ", "Test", "777777", "M", "SPEED, 5 ", "END,0"};
    // The record's third line ends in text the test does not fix, so it is copied from the output
    // itself; only its start is checked on the next line.
    EXPECT_EQ(Lines(lines.begin() + static_cast<long>(block.size()), lines.end()), record);
    EXPECT_EQ(lines[block.size() + 2].rfind("Coded character data for use in the Database", 0), 0u);
    // The TNE pass stores the load that its block prints as "Load 30kg".
    EXPECT_EQ(p.state.physique.load, 30);
}

TEST_F(Conversion, ThrustAndSwingByStrength) {
    struct Case {
        float st, thrustDice, thrustAdds, swingDice, swingAdds;
    } cases[] = {
        {3, 0, 0, 0, 0},   {4, 0, 0, 0, 0},   {5, 1, -5, 1, -5}, {6, 1, -4, 1, -4},
        {7, 1, -3, 1, -3}, {8, 1, -3, 1, -2}, {9, 1, -2, 1, -1}, {10, 1, -2, 1, 0},
        {11, 1, -1, 1, 1}, {12, 1, -1, 1, 2}, {13, 1, 0, 2, -1}, {14, 1, 0, 2, 0},
        {15, 1, 1, 2, 1},  {16, 1, 1, 2, 2},  {17, 1, 2, 3, -1}, {18, 1, 2, 3, 0},
        {19, 2, -1, 3, 1}, {27, 3, -1, 5, 1},
    };
    // Thrust and swing agree up to ST 7 and part from ST 8 on; ST 3 and 4 give no dice at all.
    for (const Case& c : cases) {
        // STR halfway between the values that give this ST.
        p.state.character.characteristics[STR].value = (c.st + 0.5f) / 1.5f;
        const ConversionStats s = deriveConversionStats(p);
        // ASSERT, not EXPECT: with the wrong ST every damage check below would compare against
        // another row of the table.
        ASSERT_EQ(s.st, c.st);
        EXPECT_EQ(s.thrustDice, c.thrustDice) << c.st;
        EXPECT_EQ(s.thrustAdds, c.thrustAdds) << c.st;
        EXPECT_EQ(s.swingDice, c.swingDice) << c.st;
        EXPECT_EQ(s.swingAdds, c.swingAdds) << c.st;
    }
}

TEST_F(Conversion, GurpsDamageLinesForStrongAndWeak) {
    // ST 18's row in the table above reads thrust 1 die +2, swing 3 dice +0.
    setValues(12, 7, 7, 7);  // ST 18
    EXPECT_EQ(convert(ConversionSystem::Gurps)[5], "Thrust 1D+2  Swing 3D+0");
    setValues(2, 7, 7, 7);  // ST 3
    // With no dice the line still prints "0D+0" rather than leaving the damage out.
    EXPECT_EQ(convert(ConversionSystem::Gurps)[5], "Thrust 0D+0  Swing 0D+0");
}

TEST_F(Conversion, DamageModifierThresholds) {
    struct Case {
        float b;
        const char* text;
    } cases[] = {{0, "-1D8"},  {5, "-1D8"},  {6, "-1D6"},  {10, "-1D6"},  {11, "-1D4"},
                 {15, "-1D4"}, {16, "-1D2"}, {20, "-1D2"}, {21, ""},      {25, ""},
                 {26, "+1D2"}, {30, "+1D2"}, {31, "+1D4"}, {35, "+1D4"},  {36, "+1D6"},
                 {40, "+1D6"}, {41, "+1D8"}, {45, "+1D8"}, {46, "+1D10"}, {80, "+1D10"}};
    // Each bracket is five wide and is checked at both ends; 21 to 25 give no text, which is why
    // the average character's b of 23 prints no Damage Modifier line.
    for (const Case& c : cases) EXPECT_EQ(runeQuestDamageModifier(c.b), c.text) << c.b;
}

TEST_F(Conversion, WeakCharacterGetsADamageModifierLineAndSmallLocations) {
    setValues(3, 7, 3, 7);  // SIZ 9, ST 4: b = 13; HP = 9 + 4 = 13
    const Lines lines = convert(ConversionSystem::RuneQuest);
    ASSERT_GE(lines.size(), 18u);
    // Values below 10 are padded to two characters, so "STR 4" keeps the columns of "STR10".
    EXPECT_EQ(lines[4], "STR 4 DEX10 CON 4 SIZ 9 INT10");
    // The modifier line shifts every location line down by one: Head is at 9 here and at 8 for the
    // average character, and the block has 18 lines instead of 17.
    EXPECT_EQ(lines[6], "Damage Modifier -1D4");
    EXPECT_EQ(lines[9], "Head       4   ");
    EXPECT_EQ(lines[11], "Chest   2  5  2 ");
    EXPECT_EQ(lines[13], "Abdomen    4   ");
    EXPECT_EQ(lines[15], "Legs     3   3   ");
    EXPECT_EQ(lines.size(), 18u);
}

TEST_F(Conversion, HitLocationsFromHitPoints) {
    struct Case {
        float str, end;
        float hp, unit, leg, abdomen, chest, arm, head;
    } cases[] = {
        {0, 0, 6, 2, 2, 3, 4, 1, 3},  // the smallest HP
        {7, 7, 23, 5, 5, 6, 7, 4, 6},
        {3, 3, 13, 3, 3, 4, 5, 2, 4},
        {12, 12, 36, 8, 8, 9, 10, 7, 9},
    };
    // In every row legs equal the unit, abdomen and head are one more, chest two more and arms one
    // less; the 0/0 row gives the lowest total, 6.
    for (const Case& c : cases) {
        setValues(c.str, 7, c.end, 7);
        // Only the stored profile is checked here, so the returned stats are dropped.
        deriveConversionStats(p);
        const CombatProfile& k = p.state.combat;
        EXPECT_EQ(k.hitTotal, c.hp) << c.str << "/" << c.end;
        EXPECT_EQ(k.locationUnit, c.unit) << c.hp;
        EXPECT_EQ(k.legHits, c.leg) << c.hp;
        EXPECT_EQ(k.abdomenHits, c.abdomen) << c.hp;
        EXPECT_EQ(k.chestHits, c.chest) << c.hp;
        EXPECT_EQ(k.armHits, c.arm) << c.hp;
        EXPECT_EQ(k.headHits, c.head) << c.hp;
    }
}

TEST_F(Conversion, ActionAndHealRoundHalfToEvenStrikeRoundsInTheTemplate) {
    // DEX 10 and INT 10: dx + iq = 30, action 2.5 -> 2. END 6: ht 9, heal 1.5 -> 2.
    setValues(7, 10, 6, 10);
    ConversionStats s = deriveConversionStats(p);
    EXPECT_EQ(s.action, 2);
    EXPECT_EQ(s.heal, 2);
    // END 10: ht 15, heal 2.5 -> 2.
    setValues(7, 10, 10, 10);
    EXPECT_EQ(deriveConversionStats(p).heal, 2);
    // DEX 7 (dx 10) and INT 7.4 (iq 11): strike 10.5, printed 11.
    setValues(7, 7, 7, 7.4f);
    s = deriveConversionStats(p);
    // The stored strike keeps its half; only the printed line rounds it, to 11.
    EXPECT_EQ(s.strike, 10.5f);
    EXPECT_EQ(convert(ConversionSystem::RuneQuest)[5], "Action  2  Heal  2  Strike 11");
}

TEST_F(Conversion, UnarmedDamageFromTheBestMeleeSkill) {
    struct Case {
        const char* skill;
        float level;
        const char* line;
        float best;
    } cases[] = {
        {nullptr, 0, "Load 30kg     Throw 20m     UCDR  0", 0},
        {"BRAWLING", 2, "Load 30kg     Throw 20m     UCDR  2", 2},
        {"BRAWLING", 0.1f, "Load 30kg     Throw 20m     UCDR  1", 0.1f},
        // A ranged skill is no melee skill.
        {"RIFLE", 3, "Load 30kg     Throw 20m     UCDR  0", 0},
    };
    for (const Case& c : cases) {
        // Clears every level so that the previous case's skill does not still count.
        p.state.character.skillLevels.assign(p.state.character.skillLevels.size(), 0.0f);
        if (c.skill) setLevel(c.skill, c.level);
        const Lines lines = convert(ConversionSystem::Tne);
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[5], c.line) << (c.skill ? c.skill : "none");
        EXPECT_EQ(p.state.combat.bestMeleeLevel, c.best);
    }
    // The highest of several melee skills counts.
    setLevel("BRAWLING", 1);
    setLevel("DAGGER", 3);
    setLevel("CUDGEL", 2);
    convert(ConversionSystem::Tne);
    EXPECT_EQ(p.state.combat.bestMeleeLevel, 3);
}

TEST_F(Conversion, EveryPassLeavesTheGurpsSpeedAndClearsTheScreen) {
    // The expected 6.25 is (13 + 12) / 4, as the average character's 5.00 is (10 + 10) / 4.
    setValues(7, 9, 8, 7);  // dx 13, ht 12: speed 6.25
    const ConversionSystem passes[] = {ConversionSystem::Gurps, ConversionSystem::RuneQuest,
                                       ConversionSystem::Tne};
    for (ConversionSystem system : passes) {
        // Text printed beforehand must be gone from row 1 after the pass, and speed is zeroed so
        // that each pass has to set it again itself.
        p.console.printText("left on the screen", true);
        p.state.combat.speed = 0;
        convert(system);
        EXPECT_EQ(p.state.combat.speed, 6.25f);
        EXPECT_EQ(p.state.combat.dodge, 9);
        EXPECT_EQ(p.console.rowText(1), std::string(80, ' '));
    }
}

}  // namespace
}  // namespace zel
