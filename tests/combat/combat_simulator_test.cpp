// The combat simulator: set-up, the turn screen, the choice of actions, attacks, the
// damage entered at the end of a turn, wounds and their places, first aid and the body
// panel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "combat/combat.h"
#include "console/cp437.h"
#include "core/random.h"
#include "description/description.h"
#include "loaded_program.h"

namespace zel {
namespace {

using Lines = std::vector<std::string>;

// A started program on a platform with the given keys; its character is "Tester" with
// STR 7, DEX 8, END 9, INT 10, EDU 11, SOC 12 and no skills.
struct Live : testing::StartedProgram {
    explicit Live(const std::string& keys = "") : StartedProgram(keys) {
        Character& c = p.state.character;
        c.title = "Tester";
        c.sex = "M";
        c.pronoun = "He";
        setValues(7, 8, 9, 10, 11, 12);
    }
    // Writes STR, DEX, END, INT, EDU and SOC into characteristics 0 to 5 in that order. Tests call
    // it before setUpCombat to fix the values the run starts from. Some call it again after set-up
    // to lower the current values, which stands in for damage without going through takeDamage.
    void setValues(float str, float dex, float end, float intel, float edu, float soc) {
        const float v[6] = {str, dex, end, intel, edu, soc};
        for (int k = 0; k < 6; ++k) p.state.character.characteristics[k].value = v[k];
    }
    // Goes through the shared test helper, so a level set here is the one setUpCombat reads when
    // it picks the best skills.
    void setLevel(const std::string& name, float level) { testing::setSkillLevel(p, name, level); }
    float value(int characteristic) const {
        return p.state.character.characteristics[characteristic].value;
    }
    // Runs the simulator until the keys run out.
    void play() {
        // The step must end on its own when the keys run out. Ending by starting the program over
        // counts as a failure here, with the message below. The console is presented before the
        // platform finishes.
        EXPECT_NE(testing::runStep(p, [this] { runCombatSimulator(p); }),
                  testing::StepEnd::Restarted)
            << "the simulator started the program over";
        p.console.present();
        platform.finish();
    }
    // Row r of the screen now, as UTF-8.
    std::string row(int r) { return cp437ToUtf8(p.console.rowText(r)); }
    // Row r of recorded screen s, as UTF-8.
    std::string row(std::size_t s, int r) const {
        // Rows are counted from 1 here, as in row(r), but each recorded screen keeps its rows from
        // 0, hence the r - 1. Screens themselves are counted from 0, so screen 0 is the first one
        // drawn.
        return cp437ToUtf8(platform.screens().at(s).at(r - 1));
    }

    // Shorthand for the per-run combat state that the simulator's functions read and change.
    CombatState& cs() { return p.state.combatState; }
};

// A screen row of 80 columns: `utf8` from column 1, and optionally `overlay` from `column`.
std::string row80(const std::string& utf8, int column = 0, const std::string& overlay = "") {
    // The text is converted to CP437 first, so each screen column is one byte and resize pads by
    // columns, not by UTF-8 bytes. For example, "─" is three bytes in UTF-8 but one in CP437, so a
    // row of box lines still pads to exactly 80 columns.
    std::string bytes = cp437FromUtf8(utf8);
    bytes.resize(80, ' ');
    if (column > 0) {
        const std::string over = cp437FromUtf8(overlay);
        // Columns count from 1, and the overlay replaces as many bytes as it has. The 15-cell
        // body-panel rows placed at column 64 therefore cover columns 64 to 78, leaving the last
        // two as padding.
        bytes.replace(static_cast<std::size_t>(column - 1), over.size(), over);
    }
    return cp437ToUtf8(bytes);
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += s;
    return out;
}

// The first seed from which the draws do what `wanted` asks of them.
std::uint32_t seedFor(const std::function<bool(Program&)>& wanted) {
    // A scratch program on a platform with no keys is used for the search. Each candidate seed is
    // written into its state before `wanted` draws, so a draw made for one seed never carries over
    // to the next. At most 2^24 seeds are tried. If none fits, ADD_FAILURE records the failure and
    // 0 comes back, so the calling test goes on with a failure already logged.
    HeadlessPlatform platform{{}};
    Program scratch(platform);
    for (std::uint32_t seed = 0; seed < (1u << 24); ++seed) {
        scratch.state.seed = seed;
        if (wanted(scratch)) return seed;
    }
    ADD_FAILURE() << "no such seed";
    return 0;
}
// Scales one draw to a die face. A draw of 0.5 gives floor(3.0) + 1 = 4.
int die(Program& p) { return static_cast<int>(std::floor(6 * drawRandom(p))) + 1; }
// The two draws are summed before flooring, which is not the same as adding two die() results.
// With draws 0.3 and 0.3 this gives floor(1.8 + 1.8) + 2 = 5, while two separate dice would give 2
// + 2 = 4. The draws are kept in separate statements so r1 is surely drawn before r2. The operands
// of a single + have no fixed order of evaluation.
int twoDice(Program& p) {
    const float r1 = drawRandom(p);
    const float r2 = drawRandom(p);
    return static_cast<int>(std::floor(6 * r1 + 6 * r2)) + 2;
}
// Every listed die must match, in order, from the seed's first draw on. The lambda stops at the
// first face that differs, so most seeds are rejected after one or two draws.
std::uint32_t seedForDice(const std::vector<int>& dice) {
    return seedFor([&](Program& p) {
        for (int d : dice)
            if (die(p) != d) return false;
        return true;
    });
}
// The tests take it that the simulator's attack and first-aid rolls combine their first two draws
// as twoDice does. Only then does the seed found here produce `roll` in the game.
std::uint32_t seedForRoll(int roll) {
    return seedFor([&](Program& p) { return twoDice(p) == roll; });
}

// The characteristic table spans columns 1 to 78. The first 29 columns hold the skill name, level
// and target. Six 8-column cells follow for STR to SOC, closed by one corner character.
const std::string TOP = repeat("─", 29) + repeat("┬───────", 6) + "┐";
const std::string MIDDLE = std::string(29, ' ') + "├───────" + repeat("┼───────", 5) + "┤";
const std::string BOTTOM = repeat("─", 29) + repeat("┴───────", 6) + "┘";

// --- Set-up and the turn screen ---------------------------------------------------------

TEST(CombatScreen, FirstScreenOfACharacterWithoutCombatSkills) {
    // This is the full 25-row first screen for a character with no skills. Rows 8 to 22 carry the
    // body panel from column 64, and row 8 overlays the panel's top onto the table's bottom
    // border. Rows 23 to 25 stay empty because there is no damage yet.
    Live live;
    setUpCombat(live.p);
    drawCombatScreen(live.p);
    const Lines expected = {
        row80("  Tester, Round : 1 , Speed : 0 , Move : 0"),
        row80(TOP),
        row80("  Unarmed Combat      -3 11+ │  STR  │  DEX  │  END  │  INT  │  EDU  │  SOC  │"),
        row80(MIDDLE),
        row80("  Ranged  Combat             │   7   │   8   │   9   │  10   │  11   │  12   │"),
        row80(MIDDLE),
        row80("  MEDIC (First Aid)   -3 11+ " + repeat("│       ", 5) + "│       │"),
        row80(BOTTOM, 64, "┬─────┴───────┤"),
        row80("      Actions left     3 AP", 64, "│  0 ┌───┐   0│"),
        row80("", 64, "│  R │   │ L  │"),
        row80("  (1) Melee Attack     2 AP", 64, "│ ┌─┬┴───┴┬─┐ │"),
        row80("", 64, "│ │ │     │ │ │"),
        row80("  (3) Movement         1 AP", 64, "│ │ ├─────┤ │ │"),
        row80("", 64, "│ │ │     │ │ │"),
        row80("  (6) or (SPACE) SKIP  1 AP", 64, "│ │ │     │ │ │"),
        row80("", 64, "│ └┬┤     ├┬┘ │"),
        row80("", 64, "│  │└──┬──┘│  │"),
        row80("", 64, "│  │   │   │  │"),
        row80("", 64, "│  │   │   │  │"),
        row80("", 64, "│  │   │   │  │"),
        row80("", 64, "│ 0└───┴───┘ 0│"),
        row80("", 64, "└─────────────┘"),
        row80(""),
        row80(""),
        row80(""),
    };
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(live.row(r), expected[r - 1]) << "row " << r;
    // Targets are 8 minus the skill level. Unarmed at -3 gives 8 - (-3) = 11, which is shown as
    // "11+". Medic shows the same 11 from its default level of -3.
    EXPECT_EQ(live.cs().meleeTarget, 11);
    EXPECT_EQ(live.cs().actionCount, 6);
    EXPECT_EQ(live.p.state.character.medicLevel, -3);
}

TEST(CombatScreen, CreatureShowsNoRangedSkillAndNoFirstAid) {
    // A creature (type "A") is the case here. Even with a STINGER level, the ranged row and the
    // first-aid row are blank and no best ranged level is recorded. The first-aid target is still
    // computed underneath.
    Live live;
    live.p.state.character.sex = "A";
    live.p.state.character.pronoun = "A";
    live.setLevel("STINGER", 2);
    setUpCombat(live.p);
    drawCombatScreen(live.p);
    // The first aid target 11 would show for anyone else.
    EXPECT_EQ(live.cs().firstAidTarget, 11);
    EXPECT_EQ(live.row(5),
              row80(std::string(29, ' ') + "│   7   │   8   │   9   │  10   │  11   │  12   │"));
    EXPECT_EQ(live.row(7), row80(std::string(29, ' ') + repeat("│       ", 5) + "│       │"));
    EXPECT_EQ(live.p.state.combat.bestRangedLevel, 0);
}

// Ties go to the skill found first in the catalogue. RIFLE and GUN COMBAT both at 2 yield GUN
// COMBAT. The last case shows that a RIFLE at -1 is not taken over the -3 default, and that MEDIC
// counts as neither group. Each failure message names the case's first skill so the failing row
// can be found.
TEST(CombatScreen, BestSkillsAreTheHighestAndOfEqualOnesTheFirstInTheCatalogue) {
    struct Case {
        std::vector<std::pair<const char*, float>> levels;
        const char* ranged;
        float rangedLevel;
        const char* melee;
        float meleeLevel;
    } cases[] = {
        {{{"RIFLE", 2}, {"GUN COMBAT", 2}}, "GUN COMBAT", 2, "Unarmed Combat", -3},
        {{{"RIFLE", 2}, {"HANDGUN", 3}}, "HANDGUN", 3, "Unarmed Combat", -3},
        {{{"TEETH", 1}, {"BLADE", 1}, {"MELEE", 0.2f}}, "Ranged  Combat", -3, "BLADE", 1},
        {{{"STINGER", 0.2f}, {"UNARMED", 4}}, "STINGER", 0.2f, "UNARMED", 4},
        {{{"MEDIC", 3}, {"RIFLE", -1}}, "Ranged  Combat", -3, "Unarmed Combat", -3},
    };
    for (const Case& c : cases) {
        Live live;
        for (const auto& [name, level] : c.levels) live.setLevel(name, level);
        setUpCombat(live.p);
        const CombatProfile& profile = live.p.state.combat;
        EXPECT_EQ(profile.bestRangedSkill, c.ranged) << c.levels[0].first;
        EXPECT_EQ(profile.bestRangedLevel, c.rangedLevel) << c.levels[0].first;
        EXPECT_EQ(profile.bestMeleeSkill, c.melee) << c.levels[0].first;
        EXPECT_EQ(profile.bestMeleeLevel, c.meleeLevel) << c.levels[0].first;
        // The name column width stays 20 in every case, whichever skill wins.
        EXPECT_EQ(profile.skillNameWidth, 20);
    }
}

TEST(CombatScreen, RangedSkillAtLevelZeroIsShownAndOffered) {
    Live live;
    // A level of 0.2 makes the target 8 - 0.2 = 7.8. The screen shows the level as 0 and the
    // target as "8+". Because the skill counts as a ranged skill, the ranged attack (2) and aiming
    // (4) are listed.
    live.setLevel("GUN COMBAT", 0.2f);
    setUpCombat(live.p);
    drawCombatScreen(live.p);
    EXPECT_EQ(live.cs().rangedTarget, 7.8f);
    EXPECT_EQ(
        live.row(5),
        row80("  GUN COMBAT           0  8+ │   7   │   8   │   9   │  10   │  11   │  12   │"));
    EXPECT_EQ(live.row(13).substr(0, 27), "  (2) Ranged Attack    2 AP");
    EXPECT_EQ(live.row(17).substr(0, 27), "  (4) Aiming           1 AP");
}

// Armour appears in the header only when it is nonzero. Here it is 4, and a recorded speed of 8
// passes through because the second-edition option is off.
TEST(CombatScreen, ArmourIsShownOnlyWhenWorn) {
    Live live;
    live.p.state.combat.armour = 4;
    live.p.state.combat.speed = 8;
    setUpCombat(live.p);
    drawCombatScreen(live.p);
    EXPECT_EQ(live.row(1), row80("  Tester, Round : 1 , Armor : 4 , Speed : 8 , Move : 0"));
}

TEST(CombatScreen, SpeedFromTheSecondEditionRuleOrFromTheRecord) {
    struct Case {
        float secondEdition, dex, recordSpeed, speed;
    } cases[] = {{1, 9, 3, 7}, {1, 5, 9, 5}, {1, 12, 0, 8}, {0, 9, 3, 3}, {0, 9, 0, 0}};
    for (const Case& c : cases) {
        Live live;
        live.p.state.options.secondEditionModifiers = c.secondEdition;
        live.p.state.character.characteristics[DEX].value = c.dex;
        live.p.state.combat.speed = c.recordSpeed;
        setUpCombat(live.p);
        EXPECT_EQ(live.p.state.combat.speed, c.speed) << c.secondEdition << " " << c.dex;
    }
}

// Each case gives the level setUpCombat derives and the target 8 minus that level. Level -1 gives
// 9+, 2 gives 6+ and 1 gives 7+. At -4 the target would be 12, and the whole first-aid row is left
// blank.
TEST(CombatScreen, MedicLevelAtSetUp) {
    struct Case {
        float medic, jot, edu, secondEdition, level;
        const char* medicRow;  // the first 29 columns of row 7
    } cases[] = {
        {0, 0, 7, 0, -3, "  MEDIC (First Aid)   -3 11+ "},
        {0, 2, 7, 0, -1, "  MEDIC (First Aid)   -1  9+ "},
        {2, 3, 7, 0, 2, "  MEDIC (First Aid)    2  6+ "},
        {0, 2, 12, 1, 1, "  MEDIC (First Aid)    1  7+ "},
        // A target of 12 or more is no first aid at all.
        {0, 0, 5, 1, -4, "                             "},
    };
    for (const Case& c : cases) {
        Live live;
        live.p.state.character.medicLevel = c.medic;
        live.p.state.character.jackOfAllTrades = c.jot;
        live.p.state.character.characteristics[EDU].value = c.edu;
        live.p.state.options.secondEditionModifiers = c.secondEdition;
        setUpCombat(live.p);
        drawCombatScreen(live.p);
        EXPECT_EQ(live.p.state.character.medicLevel, c.level) << c.medic << " " << c.jot;
        EXPECT_EQ(live.row(7).substr(0, std::string(c.medicRow).size()), c.medicRow);
    }
}

// With the second-edition option on, each target also subtracts a characteristic modifier. Melee
// is 8 - (-3) - 2 = 9, and ranged is 8 - 1 - 1 = 6. Row 7 then shows the modifier of each
// characteristic under its column.
TEST(CombatScreen, SecondEditionModifiersInTheTargetsAndTheModifierRow) {
    Live live;
    live.p.state.options.secondEditionModifiers = 1;
    live.setValues(12, 9, 4, 7, 15, 2);
    live.setLevel("RIFLE", 1);
    setUpCombat(live.p);
    drawCombatScreen(live.p);
    // Melee from the larger of STR and DEX (12: +2), ranged from DEX (9: +1).
    EXPECT_EQ(live.cs().meleeTarget, 9);
    EXPECT_EQ(live.cs().rangedTarget, 6);
    EXPECT_EQ(live.row(3).substr(0, 29), "  Unarmed Combat      -3  9+ ");
    EXPECT_EQ(live.row(5).substr(0, 29), "  RIFLE                1  6+ ");
    // Medic -3 at set-up, raised by the EDU modifier +3.
    EXPECT_EQ(
        live.row(7),
        row80("  MEDIC (First Aid)    0  8+ │ + 2   │ + 1   │ - 1   │       │  +3   │  -2   │"));
}

// With no damage, drawing the screen leaves row 23 empty and clears a stale wound status. Once
// damage is nonzero, the line shows the total, the status and both modifiers.
TEST(CombatScreen, StatusLineOnlyWithDamage) {
    Live live;
    setUpCombat(live.p);
    live.cs().woundStatus = "Wounded!";
    drawCombatScreen(live.p);
    EXPECT_EQ(live.row(23), row80(""));
    EXPECT_EQ(live.cs().woundStatus, "");
    live.cs().damageTotal = 5;
    live.cs().woundStatus = "Wounded!";
    live.cs().woundModifier = -1;
    drawCombatScreen(live.p);
    EXPECT_EQ(live.row(23), row80("  Damage : 5 Wounded! DM-1 MM 0"));
}

// Actions 1 to 6 are checked one by one. A medic value of 0 in a case stands for the default level
// -3. Damage under one point does not list first aid (5). A level of -4 means target 12, so there
// is no first aid. A creature never gets the ranged attack or aiming.
TEST(CombatScreen, WhichActionsAreListed) {
    struct Case {
        const char* what;
        float points, damage, medic;
        const char* rangedSkill;
        const char* type;
        std::vector<int> listed;
    } cases[] = {
        {"no ranged skill", 3, 0, 0, nullptr, "M", {1, 3, 6}},
        {"a ranged skill", 3, 0, 0, "RIFLE", "M", {1, 2, 3, 4, 6}},
        {"one point left", 1, 0, 0, "RIFLE", "M", {3, 4, 6}},
        {"none left", 0, 0, 0, "RIFLE", "M", {}},
        {"damage, target 11", 3, 1, 0, nullptr, "M", {1, 3, 5, 6}},
        {"less than a point of damage", 3, 0.5f, 0, nullptr, "M", {1, 3, 6}},
        {"damage, target 12", 3, 1, -4, nullptr, "M", {1, 3, 6}},
        {"a creature with a ranged skill", 3, 0, 0, "STINGER", "A", {1, 3, 6}},
    };
    for (const Case& c : cases) {
        Live live;
        live.p.state.character.sex = c.type;
        live.p.state.character.pronoun = c.type;
        if (c.rangedSkill) live.setLevel(c.rangedSkill, 1);
        setUpCombat(live.p);
        // This is set after setUpCombat so set-up cannot recompute it over the case's level.
        live.p.state.character.medicLevel = c.medic == 0 ? -3 : c.medic;
        live.cs().actionPoints = c.points;
        live.cs().damageTotal = c.damage;
        drawCombatScreen(live.p);
        std::vector<int> listed;
        for (int k = 1; k <= 6; ++k)
            if (actionListed(live.p, k)) listed.push_back(k);
        EXPECT_EQ(listed, c.listed) << c.what;
    }
}

// --- Choosing actions -------------------------------------------------------------------

TEST(CombatActions, KeysThatChooseNoActionAreIgnored) {
    // Two movements leave one point; then the attacks, 0, 7, 8, 9, a letter and an arrow
    // choose nothing; a third movement ends the turn.
    Live live("33120789x{Up}3");
    // Two movements leave one point. The attacks (1, 2) need two points, so they join 0, 7, 8, 9,
    // x and {Up} as ignored keys. Each of those eight keys redraws an identical screen (screens 3
    // to 10). The last movement spends the final point, and screen 11 asks for damage.
    live.setLevel("RIFLE", 1);
    live.play();
    const auto& screens = live.platform.screens();
    ASSERT_EQ(screens.size(), 12u);
    EXPECT_EQ(live.row(2, 9).substr(0, 27), "      Actions left     1 AP");
    EXPECT_EQ(live.row(2, 11).substr(0, 27), "  (3) Movement         1 AP");
    EXPECT_EQ(live.row(2, 13).substr(0, 27), "  (4) Aiming           1 AP");
    EXPECT_EQ(live.row(2, 15).substr(0, 27), "  (6) or (SPACE) SKIP  1 AP");
    for (std::size_t s = 3; s <= 10; ++s) EXPECT_EQ(screens[s], screens[2]) << s;
    EXPECT_EQ(live.row(11, 9).substr(0, 27), "      Actions left     0 AP");
    EXPECT_EQ(live.row(11, 11), row80("", 64, "│ ┌─┬┴───┴┬─┐ │"));
    EXPECT_EQ(live.row(11, 23), row80("  END OF TURN, Damage ? (Y/N or number of damage dice)"));
}

TEST(CombatActions, BlankChoosesSkip) {
    // Space alone is taken as skip. It spends one point, leaving 2, and does not move the
    // character.
    Live live(" ");
    live.play();
    ASSERT_EQ(live.platform.screens().size(), 2u);
    EXPECT_EQ(live.row(1, 9).substr(0, 27), "      Actions left     2 AP");
    EXPECT_EQ(live.cs().movement, 0);
}

// Keys are pressed for an unlisted ranged attack, once by a character without a ranged skill and
// once by a creature. Two points go from 3 to leave 1. The seed staying at 12345 shows that no
// random draw was made.
TEST(CombatActions, UnlistedRangedAttackSpendsItsPointsWithoutARoll) {
    for (const char* type : {"M", "A"}) {
        Live live("2");
        live.p.state.character.sex = type;
        live.p.state.character.pronoun = type;
        if (std::string(type) == "A") live.setLevel("STINGER", 2);
        live.p.state.seed = 12345;
        live.play();
        ASSERT_EQ(live.platform.screens().size(), 2u) << type;
        // No roll, no message and no key wait: the next screen has one point left.
        EXPECT_EQ(live.row(1, 9).substr(0, 27), "      Actions left     1 AP") << type;
        EXPECT_EQ(live.row(1, 23), row80("")) << type;
        EXPECT_EQ(live.p.state.seed, 12345u) << type;
    }
}

// Three aims per turn, then N at the end-of-turn question. The target drops one per aim from 7 and
// stops at 1 once the aim reaches 6, since 7 - 6 = 1. Screen 4 opens round 2 still at 4+, and
// screen 9 is in round 3.
TEST(CombatActions, AimingLowersTheRangedTargetUpToSix) {
    Live live("444N444N4");
    live.setLevel("GUN COMBAT", 1);
    live.play();
    // Target 8 - 1 = 7, less the aim; the aim outlives a turn without damage.
    const char* targets[] = {" 7+", " 6+", " 5+", " 4+", " 4+", " 3+", " 2+", " 1+", " 1+", " 1+"};
    ASSERT_EQ(live.platform.screens().size(), 10u);
    for (std::size_t s = 0; s < 10; ++s) EXPECT_EQ(live.row(s, 5).substr(25, 3), targets[s]) << s;
    EXPECT_EQ(live.cs().aim, 6);
    EXPECT_EQ(live.row(9, 1).substr(0, 19), "  Tester, Round : 3");
}

// Damage 2 makes first aid (5) available, so every non-aiming action can be carried out. Attacks
// cost two points and leave 1, the rest cost one and leave 2. The "x" answers the attack's key
// wait. Aiming instead raises the aim from 2 to 3.
TEST(CombatActions, EveryOtherActionSpoilsTheAim) {
    for (int action : {1, 2, 3, 5, 6}) {
        Live live("x");
        live.setLevel("GUN COMBAT", 1);
        setUpCombat(live.p);
        live.cs().damageTotal = 2;
        drawCombatScreen(live.p);
        live.cs().aim = 2;
        carryOutAction(live.p, action);
        EXPECT_EQ(live.cs().aim, 0) << action;
        EXPECT_EQ(live.cs().actionPoints, action <= 2 ? 1 : 2) << action;
    }
    Live live;
    setUpCombat(live.p);
    live.cs().aim = 2;
    carryOutAction(live.p, 4);
    EXPECT_EQ(live.cs().aim, 3);
}

// Each movement adds the speed of 8. The total of 24 is still shown on round 2's first screen
// (screen 4) and goes back to 0 only after that turn's first action, here a skip.
TEST(CombatActions, MovementGrowsBySpeedAndIsShownOnTheNextTurnsFirstScreen) {
    Live live("333N6");
    live.p.state.combat.speed = 8;
    live.play();
    const char* moves[] = {"0", "8", "16", "24", "24", "0"};
    ASSERT_EQ(live.platform.screens().size(), 6u);
    for (std::size_t s = 0; s < 6; ++s)
        EXPECT_EQ(live.row(s, 1), row80(std::string("  Tester, Round : ") + (s < 4 ? "1" : "2") +
                                        " , Speed : 8 , Move : " + moves[s]))
            << s;
}

TEST(CombatActions, WithoutSpeedMovementNeverGrows) {
    Live live("3");
    live.play();
    EXPECT_EQ(live.cs().movement, 0);
    EXPECT_EQ(live.row(1, 1), row80("  Tester, Round : 1 , Speed : 0 , Move : 0"));
}

// A roll equal to the target misses. The effect is the roll minus the target, so 10 against 7
// gives 3 and 12 against 11 gives 1. Against 7.8 the effect shows as 2. The attack always clears
// the aim and waits for one key, which uses up the "x".
TEST(CombatActions, AttackRollAgainstTheTarget) {
    struct Case {
        int roll;
        float target;
        const char* message;
    } cases[] = {
        {7, 7, "  Missed!"},           {2, 7, "  Missed!"},
        {10, 7, "  HIT! Effect : 3"},  {10, 7.8f, "  HIT! Effect : 2"},
        {12, 11, "  HIT! Effect : 1"},
    };
    for (const Case& c : cases) {
        Live live("x");
        setUpCombat(live.p);
        drawCombatScreen(live.p);
        live.cs().aim = 3;
        live.p.state.seed = seedForRoll(c.roll);
        makeAttack(live.p, c.target);
        EXPECT_EQ(live.row(23), row80(c.message)) << c.roll << " " << c.target;
        EXPECT_EQ(live.cs().aim, 0);
        EXPECT_EQ(live.platform.keysLeft(), 0u);
    }
}

TEST(CombatActions, MeleeAttackFromTheTurnScreen) {
    // BLADE 2 makes the target 6, and roll 9 hits with effect 3. Screen 1 shows the result. The
    // "x" answers the wait, and screen 2 has one point left of three.
    Live live("1x");
    live.setLevel("BLADE", 2);
    live.p.state.seed = seedForRoll(9);
    live.play();
    // Target 8 - 2 = 6; a roll of 9 hits with effect 3; the key after it is waited for.
    ASSERT_EQ(live.platform.screens().size(), 3u);
    EXPECT_EQ(live.row(1, 23), row80("  HIT! Effect : 3"));
    EXPECT_EQ(live.row(2, 9).substr(0, 27), "      Actions left     1 AP");
}

// --- The end of a turn ------------------------------------------------------------------

TEST(CombatTurnEnd, KeysThatEnterNoDamage) {
    // None of these keys enters damage. The aim survives, no dice are drawn (the seed is
    // unchanged), and END keeps its 9.
    for (const char* key : {"N", "x", "0", "{Up}"}) {
        Live live(key);
        setUpCombat(live.p);
        live.cs().aim = 2;
        live.p.state.seed = 999;
        endCombatTurn(live.p);
        EXPECT_EQ(live.cs().aim, 2) << key;
        EXPECT_EQ(live.cs().damageTotal, 0) << key;
        EXPECT_EQ(live.cs().woundCount, 0) << key;
        EXPECT_EQ(live.p.state.seed, 999u) << key;
        EXPECT_EQ(live.value(END), 9) << key;
    }
}

TEST(CombatTurnEnd, QuestionAndTypedAmount) {
    // A lowercase y is accepted. The amount 5 comes off END 20 to leave 15, one wound is recorded
    // and the aim is cleared. Screens 0 and 1 show the question and then the amount prompt.
    Live live("y5{Enter}");
    live.setValues(20, 20, 20, 7, 7, 7);
    setUpCombat(live.p);
    live.cs().aim = 2;
    endCombatTurn(live.p);
    const auto& screens = live.platform.screens();
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(live.row(0, 23), row80("  END OF TURN, Damage ? (Y/N or number of damage dice)"));
    EXPECT_EQ(live.row(1, 23), row80("  Amount of Damage "));
    EXPECT_EQ(live.cs().damageTotal, 5);
    EXPECT_EQ(live.value(END), 15);
    EXPECT_EQ(live.cs().aim, 0);
    EXPECT_EQ(live.cs().woundCount, 1);
    EXPECT_EQ(live.cs().woundStatus, "Wounded!");
}

// The digit 3 rolls three dice, 6 + 5 + 4 = 15, and takes no typed amount. The fourth draw, a 5,
// picks the chest for the location. Against start END 20 the wound is major.
TEST(CombatTurnEnd, DigitKeyRollsThatManyDice) {
    Live live("3");
    live.setValues(20, 20, 20, 7, 7, 7);
    setUpCombat(live.p);
    live.p.state.seed = seedForDice({6, 5, 4, 5});  // the fourth die: the chest
    endCombatTurn(live.p);
    EXPECT_EQ(live.cs().damageTotal, 15);
    EXPECT_EQ(live.cs().woundList[1], " Chest, major wound.");
    EXPECT_EQ(live.cs().woundLetters[CHEST], "M");
}

TEST(CombatTurnEnd, ArmourStopsOrLessensTheDamage) {
    {
        // Armour 4 against an amount of 4 stops everything. A message is shown, a key is waited
        // for, and the status, aim and damage are all cleared.
        Live live("Y4{Enter}x");
        live.setValues(6, 7, 7, 7, 7, 7);
        live.p.state.combat.armour = 4;
        setUpCombat(live.p);
        live.cs().woundStatus = "Wounded!";
        live.cs().aim = 3;
        endCombatTurn(live.p);
        EXPECT_EQ(live.row(23), row80("  Armor stops all damage!"));
        EXPECT_EQ(live.platform.keysLeft(), 0u);  // it waited for a key
        EXPECT_EQ(live.cs().woundStatus, "");
        EXPECT_EQ(live.cs().woundCount, 0);
        EXPECT_EQ(live.cs().damageTotal, 0);
        EXPECT_EQ(live.cs().aim, 0);
    }
    {
        // Armour takes 4 off the amount of 5, so 1 point reaches END 7 and leaves 6. That makes
        // one minor wound.
        Live live("Y5{Enter}");
        live.setValues(6, 7, 7, 7, 7, 7);
        live.p.state.combat.armour = 4;
        setUpCombat(live.p);
        endCombatTurn(live.p);
        EXPECT_EQ(live.cs().damageTotal, 1);
        EXPECT_EQ(live.value(END), 6);
        ASSERT_EQ(live.cs().woundCount, 1);
        const std::string& wound = live.cs().woundList[1];
        EXPECT_EQ(wound.substr(wound.size() - 14), ", minor wound.");
    }
    {
        // An empty amount is no damage either.
        Live live("Y{Enter}x");
        // An empty amount counts as zero, so it gets the same armour message even with no armour
        // at all.
        setUpCombat(live.p);
        endCombatTurn(live.p);
        EXPECT_EQ(live.row(23), row80("  Armor stops all damage!"));
    }
}

// --- Wounds -----------------------------------------------------------------------------

TEST(CombatWounds, SeverityAgainstTheStartEndurance) {
    struct Case {
        float damage, hp;
        const char* letter;
        const char* text;
    } cases[] = {
        {3, 7, "m", ", minor wound."},     {4, 7, "M", ", major wound."},
        {6, 7, "M", ", major wound."},     {7, 7, "S", ", severe wound."},
        {13, 7, "S", ", severe wound."},   {14, 7, "c", ", crippling wound."},
        {21, 7, "C", ", critical wound."}, {28, 7, "X", ", mortal wound."},
        {1, 0, "X", ", mortal wound."},    {0.5f, 1, "M", ", major wound."},
    };
    // The damage is measured against start END 7. The rows sit on each side of a boundary: 3 and
    // 4, 6 and 7, 13 and 14, then 21 and 28. A start END of 0 makes any damage mortal, and 0.5 of
    // 1 is already major.
    for (const Case& c : cases) {
        const WoundSeverity s = classifyWound(c.damage, c.hp);
        EXPECT_STREQ(s.letter, c.letter) << c.damage << " of " << c.hp;
        EXPECT_STREQ(s.text, c.text) << c.damage << " of " << c.hp;
    }
}

TEST(CombatWounds, HitLocationsTheirLettersModifiersAndSpeed) {
    // Start END 7: 7 and more is heavy, 4 to 6 medium, 3 and less minor.
    struct Case {
        int die, second;
        float damage, speed;
        const char* text;
        int place;
        const char* letter;
        float woundModifier, movementModifier, speedAfter;
    } cases[] = {
        {1, 0, 7, 9, " Head", HEAD, "S", -2, 0, 9},
        {1, 0, 4, 9, " Head", HEAD, "M", -1, 0, 9},
        {1, 0, 3, 9, " Head", HEAD, "m", 0, 0, 9},
        {2, 3, 4, 9, " Arm", RIGHT_ARM, "M", -1, 0, 9},
        {3, 0, 7, 9, " Belly", BELLY, "S", -2, 0, 2},
        {4, 0, 4, 9, " Belly", BELLY, "M", -1, 0, 5},
        {5, 0, 5, 7, " Chest", CHEST, "M", -1, 0, 3},
        {5, 0, 3, 7, " Chest", CHEST, "m", 0, 0, 7},
        {6, 1, 4, 9, " Leg", RIGHT_LEG, "M", 0, -1, 5},
        {6, 3, 3, 9, " Leg", RIGHT_LEG, "m", 0, 0, 9},
        {6, 2, 6, 1, " Leg", RIGHT_LEG, "M", 0, -1, -2},
        {6, 6, 8, 9, " Leg", LEFT_LEG, "S", 0, -2, 1},
    };
    // The first die picks head (1), arm (2), belly (3, 4), chest (5) or leg (6). The second die
    // picks the side of a limb: 1 to 3 give the right side and 6 the left. Head, belly and chest
    // wounds set the wound modifier and legs the movement modifier. Belly, chest and leg wounds
    // can lower speed, even below zero, as 1 falls to -2.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.damage));
        Live live;
        live.setValues(7, 8, 7, 10, 11, 12);
        setUpCombat(live.p);
        live.p.state.combat.speed = c.speed;
        const std::string text =
            applyHitLocation(live.p, c.die, c.second, c.damage, classifyWound(c.damage, 7).letter);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(live.cs().woundLetters[c.place], c.letter);
        EXPECT_EQ(live.cs().woundModifier, c.woundModifier);
        EXPECT_EQ(live.cs().movementModifier, c.movementModifier);
        EXPECT_EQ(live.p.state.combat.speed, c.speedAfter);
    }
}

// A hit on the left limb (second die 5) gets the new letter. The right limb's earlier letter is
// replaced by a blank.
TEST(CombatWounds, LeftLimbBlanksTheRightOnesLetter) {
    for (const auto& [die, right, left] :
         {std::tuple{2, RIGHT_ARM, LEFT_ARM}, std::tuple{6, RIGHT_LEG, LEFT_LEG}}) {
        Live live;
        setUpCombat(live.p);
        live.cs().woundLetters[right] = "m";
        applyHitLocation(live.p, die, 5, 4, "M");
        EXPECT_EQ(live.cs().woundLetters[left], "M") << die;
        EXPECT_EQ(live.cs().woundLetters[right], " ") << die;
    }
}

// From END 5, STR 6 and DEX 7: 8 damage empties END (5) and takes 3 from STR, leaving 3. The next
// 10 take the last 3 of STR and all 7 of DEX. With all three at zero, one more point draws the
// death screen and throws EndRun without counting a third wound.
TEST(CombatWounds, DamageTakesEnduranceThenStrengthThenDexterity) {
    Live live;
    live.setValues(6, 7, 5, 7, 7, 7);
    setUpCombat(live.p);
    takeDamage(live.p, 8);
    EXPECT_EQ(live.value(END), 0);
    EXPECT_EQ(live.value(STR), 3);
    EXPECT_EQ(live.value(DEX), 7);
    EXPECT_EQ(live.cs().woundStatus, "Seriously Wounded!");
    takeDamage(live.p, 10);
    EXPECT_EQ(live.cs().woundStatus, "Unconscious!");
    EXPECT_EQ(live.value(END), 0);
    EXPECT_EQ(live.value(STR), 0);
    EXPECT_EQ(live.value(DEX), 0);
    EXPECT_EQ(live.cs().damageTotal, 18);
    EXPECT_EQ(live.cs().woundCount, 2);
    // One more point is the end.
    EXPECT_THROW(takeDamage(live.p, 1), EndRun);
    EXPECT_EQ(live.row(12), row80("                                  D E A D !"));
    EXPECT_EQ(live.row(25), row80("Press any key to continue"));
    EXPECT_EQ(live.cs().woundCount, 2);
}

// With STR 7 and END 9: up to 9 only END falls, giving "Wounded!". From 10 to 16 the damage
// reaches STR, giving "Seriously Wounded!". At 17 it reaches DEX, giving "Unconscious!".
TEST(CombatWounds, StatusTextOfAFirstHit) {
    struct Case {
        float damage;
        const char* status;
    } cases[] = {{3, "Wounded!"},
                 {9, "Wounded!"},
                 {10, "Seriously Wounded!"},
                 {16, "Seriously Wounded!"},
                 {17, "Unconscious!"}};
    for (const Case& c : cases) {
        Live live;  // STR 7, END 9
        setUpCombat(live.p);
        takeDamage(live.p, c.damage);
        EXPECT_EQ(live.cs().woundStatus, c.status) << c.damage;
    }
}

// The wound list has room for 20, at indexes 1 to 20. The 21st and 22nd wounds each raise a
// dialog, still raise the count to 22 and leave the twentieth entry alone. Filling the letters
// with "?" shows that locations are still marked.
TEST(CombatWounds, TheTwentyFirstWoundFindsNoSlot) {
    Live live;
    live.setValues(99, 99, 99, 7, 7, 7);
    setUpCombat(live.p);
    for (int k = 1; k <= 20; ++k) takeDamage(live.p, 1);
    EXPECT_TRUE(live.platform.dialogs().empty());
    const std::string twentieth = live.cs().woundList[20];
    live.cs().woundLetters.fill("?");
    takeDamage(live.p, 60);
    takeDamage(live.p, 60);
    ASSERT_EQ(live.platform.dialogs().size(), 2u);
    EXPECT_EQ(live.platform.dialogs()[0].substr(0, 20), "Unhandled Error #9|L");
    EXPECT_EQ(live.cs().woundCount, 22);
    EXPECT_EQ(live.cs().woundList[20], twentieth);
    // The letters still change.
    int marked = 0;
    for (const std::string& l : live.cs().woundLetters) marked += l != "?";
    EXPECT_GE(marked, 1);
    EXPECT_EQ(live.value(END), 0);
    // The total damage is 20 + 120 = 140. END 99 takes 99 of it, and the other 41 come from STR,
    // leaving 99 - 41 = 58.
    EXPECT_EQ(live.value(STR), 99 - (20 + 120 - 99));
}

// A severe head wound (S) gives a wound modifier of -2, which raises every target by 2. BLADE goes
// from 7 to 9 and MEDIC from 5 to 7.
TEST(CombatWounds, HeavyHeadWoundRaisesEveryTarget) {
    Live live;
    live.setLevel("BLADE", 1);
    live.p.state.character.medicLevel = 3;
    setUpCombat(live.p);
    drawCombatScreen(live.p);
    EXPECT_EQ(live.row(3).substr(0, 29), "  BLADE                1  7+ ");
    EXPECT_EQ(live.row(7).substr(0, 29), "  MEDIC (First Aid)    3  5+ ");
    applyHitLocation(live.p, 1, 0, 9, "S");
    drawCombatScreen(live.p);
    EXPECT_EQ(live.row(3).substr(0, 29), "  BLADE                1  9+ ");
    EXPECT_EQ(live.row(7).substr(0, 29), "  MEDIC (First Aid)    3  7+ ");
}

// --- First aid --------------------------------------------------------------------------

TEST(CombatFirstAid, EffectHealsDexterityThenStrengthThenEndurance) {
    // Medic 3 gives target 5, and roll 10 gives effect 5. DEX needs 4 to go from 3 back to 7, and
    // the remaining 1 lifts STR from 0 to 1. END gets nothing. Damage drops from 8 to 3, and since
    // some remains the status stays.
    Live live;
    live.setValues(6, 7, 5, 7, 7, 7);
    live.p.state.character.medicLevel = 3;
    setUpCombat(live.p);
    live.setValues(0, 3, 0, 7, 7, 7);
    live.cs().damageTotal = 8;
    live.cs().woundStatus = "Unconscious!";
    live.p.state.seed = seedForRoll(10);  // target 8 - 3 = 5: effect 5
    applyFirstAid(live.p);
    EXPECT_EQ(live.row(23), row80("  First Aid,  5 HP restored."));
    EXPECT_EQ(live.value(DEX), 7);
    EXPECT_EQ(live.value(STR), 1);
    EXPECT_EQ(live.value(END), 0);
    EXPECT_EQ(live.cs().damageTotal, 3);
    EXPECT_EQ(live.cs().woundStatus, "Unconscious!");
}

// The wound modifier -2 raises the target to 8 - 3 + 2 = 7. A roll of exactly 7 does nothing.
TEST(CombatFirstAid, NoEffectAndTheWoundModifier) {
    Live live;
    live.p.state.character.medicLevel = 3;
    setUpCombat(live.p);
    live.cs().woundModifier = -2;  // target 8 - 3 + 2 = 7
    live.cs().damageTotal = 4;
    live.setValues(7, 8, 5, 7, 7, 7);
    live.p.state.seed = seedForRoll(7);
    applyFirstAid(live.p);
    EXPECT_EQ(live.cs().firstAidTarget, 7);
    EXPECT_EQ(live.row(23), row80("  First Aid, no effect."));
    EXPECT_EQ(live.cs().damageTotal, 4);
    EXPECT_EQ(live.value(END), 5);
}

// Roll 12 against target 5 gives effect 7. The damage of 2 stops at 0 and the status is cleared.
// DEX and STR are already at their start values, so END rises only from 7 to its start of 9, and
// the rest is lost.
TEST(CombatFirstAid, DamageNeverFallsBelowZero) {
    Live live;
    live.p.state.character.medicLevel = 3;
    setUpCombat(live.p);
    live.setValues(7, 8, 7, 7, 7, 7);
    live.cs().damageTotal = 2;
    live.cs().woundStatus = "Wounded!";
    live.p.state.seed = seedForRoll(12);  // effect 7
    applyFirstAid(live.p);
    EXPECT_EQ(live.cs().damageTotal, 0);
    EXPECT_EQ(live.cs().woundStatus, "");
    EXPECT_EQ(live.value(END), 9);  // healed up to its start value, not beyond
}

TEST(CombatFirstAid, HealingFillsEachCharacteristicUpToItsStart) {
    struct Case {
        float str, dex, end, points;
        float strAfter, dexAfter, endAfter;
    } cases[] = {
        {0, 3, 0, 5, 1, 7, 0},  // DEX first, the rest to STR
        {0, 7, 0, 5, 5, 7, 0},  // DEX at its start passes everything on
        {6, 7, 2, 3, 6, 7, 5},  // only END below its start
        {6, 7, 8, 3, 6, 7, 9},  // what is left after END is lost
        {0, 0, 0, 20, 6, 7, 7},
    };
    // The start values STR 6, DEX 7 and END 9 are fixed at set-up, and the case values are set
    // after it. Points fill DEX, then STR, then END. In the last case 20 points fill exactly 7 + 6
    // + 7 and stop END at 7.
    for (const Case& c : cases) {
        Live live;
        live.setValues(6, 7, 9, 7, 7, 7);
        setUpCombat(live.p);
        live.setValues(c.str, c.dex, c.end, 7, 7, 7);
        healCharacteristics(live.p, c.points);
        EXPECT_EQ(live.value(STR), c.strAfter) << c.points;
        EXPECT_EQ(live.value(DEX), c.dexAfter) << c.points;
        EXPECT_EQ(live.value(END), c.endAfter) << c.points;
    }
}

// --- The body panel ---------------------------------------------------------------------

TEST(CombatBodyPanel, FigureLettersAndTheFirstSevenWounds) {
    // Eight wounds are listed but only seven fit. They go at column 36 on odd rows from 11 to 23.
    // The panel corners show the damage 12, the wound modifier -2, the speed 5 and the movement
    // modifier -1.
    Live live;
    setUpCombat(live.p);
    live.p.console.clearScreen();
    CombatState& cs = live.cs();
    cs.damageTotal = 12;
    cs.woundModifier = -2;
    cs.movementModifier = -1;
    live.p.state.combat.speed = 5;
    const char* letters[7] = {"S", "m", "M", "c", "C", "X", "m"};
    for (int k = 0; k < 7; ++k) cs.woundLetters[k] = letters[k];
    for (int k = 1; k <= 8; ++k) cs.woundList[k] = " Wound " + std::to_string(k);
    cs.woundCount = 8;
    drawBodyPanel(live.p);
    const Lines figure = {
        "┬─────┴───────┤", "│ 12 ┌───┐  -2│", "│  R │ S │ L  │", "│ ┌─┬┴───┴┬─┐ │",
        "│ │ │  C  │ │ │", "│ │m├─────┤M│ │", "│ │ │     │ │ │", "│ │ │  c  │ │ │",
        "│ └┬┤     ├┬┘ │", "│  │└──┬──┘│  │", "│  │   │   │  │", "│  │ X │ m │  │",
        "│  │   │   │  │", "│ 5└───┴───┘-1│", "└─────────────┘",
    };
    for (int r = 8; r <= 22; ++r) {
        std::string wound;
        // Wound k sits on row 9 + 2k: wound 1 on row 11 and wound 7 on row 23. That is why (r - 9)
        // / 2 recovers k.
        if (r >= 11 && r % 2 == 1) wound = " Wound " + std::to_string((r - 9) / 2);
        EXPECT_EQ(live.row(r), row80(std::string(35, ' ') + wound, 64, figure[r - 8])) << r;
    }
    EXPECT_EQ(live.row(23), row80(std::string(35, ' ') + " Wound 7"));
    // The cursor is left at row 24, column 36, just below the last wound.
    EXPECT_EQ(live.p.console.row(), 24);
    EXPECT_EQ(live.p.console.column(), 36);
    // The status line of the turn screen overwrites the seventh.
    drawStatusLine(live.p);
    EXPECT_EQ(live.row(23), row80("  Damage : 12  DM-2 MM-1"));
}

// --- Whole runs from the main menu ------------------------------------------------------

struct CombatRun : ::testing::Test {
    // Each whole run gets its own temporary working directory. It holds the usual files plus a
    // character record whose name, BLADE skill and speed show up on the combat screen.
    testing::TempWorkDir dir;
    void SetUp() override {
        dir.writeWorkdirFiles();
        dir.write("ZEL RPG Character.DAT",
                  "CT, 0 \r\nFrail Fighter\r\n111777\r\nM\r\nBLADE-1\r\nSPEED, 4 \r\nEND,0\r\n");
    }
};

TEST_F(CombatRun, QRestartsToTheMainMenu) {
    // Keys 4 and Enter reach the simulator from the main menu, and Q goes back to it. That takes
    // four screens in all, and the last one is the main menu with no error dialogs.
    zel::testing::Run run("4{Enter}Q");
    EXPECT_EQ(run.go(), 0);
    ASSERT_EQ(run.platform.screens().size(), 4u);
    EXPECT_EQ(cp437ToUtf8(run.row(2, 1)),
              row80("  Frail Fighter, Round : 1 , Speed : 4 , Move : 0"));
    // The record's BLADE falls into the Blade Combat group.
    EXPECT_EQ(run.row(2, 3).substr(0, 29), "  BLADE COMBAT         1  7+ ");
    EXPECT_EQ(run.lastScreen()[0].substr(22, 31), "Z E L  R P G  U t i l i t i e s");
    EXPECT_TRUE(run.platform.dialogs().empty());
}

TEST_F(CombatRun, DeathEndsTheProgram) {
    // STR 1, DEX 1, END 1: nine points of damage are the end, after one more key.
    zel::testing::Run run("4{Enter}666Y9{Enter}x");
    EXPECT_EQ(run.go(), 0);
    EXPECT_EQ(run.platform.keysLeft(), 0u);
    EXPECT_EQ(run.lastScreen()[11].substr(34, 9), "D E A D !");
    EXPECT_EQ(run.lastScreen()[24].substr(0, 25), "Press any key to continue");
    EXPECT_TRUE(run.platform.dialogs().empty());
}

}  // namespace
}  // namespace zel
