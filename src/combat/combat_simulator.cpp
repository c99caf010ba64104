// The combat simulator's set-up, its turn screen, the choice of an action and the attack
// roll. The opponent is not modelled: the user plays it at the table, applies the
// character's attack effects to it and enters the damage it deals.
#include <algorithm>
#include <cmath>
#include <string>

#include "combat.h"
#include "core/combat_skills.h"
#include "console/format.h"
#include "core/dice.h"
#include "core/key_wait.h"
#include "core/print.h"
#include "core/rules_data.h"
#include "core/shared_routines.h"
#include "core/text_ops.h"

namespace zel {

namespace {

// The actions by their numbers in the combat action table.
enum CombatActionNumber {
    MELEE_ATTACK = 1,
    RANGED_ATTACK = 2,
    MOVEMENT = 3,
    AIMING = 4,
    FIRST_AID = 5,
    SKIP = 6,
};

// Aiming turns stop adding to the ranged target once six turns are saved up.
constexpr float MAX_AIM = 6;
// Each turn starts with this many action points; runCombatSimulator restores them, and
// drawCombatScreen uses them to recognise a turn's first screen.
constexpr float POINTS_PER_TURN = 3;

float dm(Program& p, float value) { return computeCharacteristicModifier(p, value); }

float value(const Program& p, int characteristic) {
    return p.state.character.characteristics[characteristic].value;
}

// A longer text is kept whole, not cut: the count of blanks is held at 0.
std::string padded(const std::string& text, float width) {
    const int blanks = static_cast<int>(width) - static_cast<int>(text.size());
    return text + std::string(static_cast<std::size_t>(std::max(blanks, 0)), ' ');
}

// A rule of the box: the skill part (rules or blanks), then the six characteristic cells.
void printBoxRule(Program& p, bool ruledSkillPart, std::string_view first, std::string_view joint,
                  std::string_view right, std::source_location where = std::source_location::current()) {
    std::string line;
    // The skill part is 29 columns wide, matching the skill rows' two blanks, a 20-column name and
    // the 7-column "## ##+ " field.
    for (int k = 0; k < 29; ++k) line += ruledSkillPart ? "─" : " ";
    // Each of the six cells is a joint followed by seven rules, so the box ends at the `right`
    // glyph after the SOC cell.
    for (int cell = 0; cell < 6; ++cell) {
        line += cell == 0 ? first : joint;
        for (int k = 0; k < 7; ++k) line += "─";
    }
    line += right;
    print(p, {boxText(line)}, true, where);
}

// The dice modifier cell of one characteristic on the Medic row.
PrintItem modifierCell(Program& p, int characteristic) {
    const float modifier = dm(p, value(p, characteristic));
    const bool wide = characteristic == STR || characteristic == DEX || characteristic == END;
    const bool last = characteristic == SOC;
    // A zero modifier leaves the cell blank; SOC's cell also closes the box with its right edge.
    if (modifier == 0) return boxText(last ? "│       │" : "│       ");
    // STR, DEX and END get a two-digit field.
    if (wide) return boxUsing("│ +##   ", {modifier});
    return boxUsing(last ? "│  +#   │" : "│  +#   ", {modifier});
}

float cost(const Program& p, int number) {
    // Action numbers are 1-based; a number outside the table costs nothing.
    if (number < 1 || number > COMBAT_ACTION_LIMIT) return 0;
    return p.state.combatState.actionCosts[static_cast<std::size_t>(number)];
}

}  // namespace

void setUpCombat(Program& p) {
    Character& c = p.state.character;
    CombatProfile& profile = p.state.combat;
    CombatState& cs = p.state.combatState;

    // The -3 levels are the fallback when no better combat skill is found.
    profile.skillNameWidth = 20;
    profile.bestRangedSkill = "Ranged  Combat";
    profile.bestRangedLevel = -3;
    profile.bestMeleeSkill = "Unarmed Combat";
    profile.bestMeleeLevel = -3;
    findBestCombatSkills(p);

    restoreData(p, "CombatActionTable");
    cs.actionCount = 0;
    for (int k = 1; k <= COMBAT_ACTION_LIMIT; ++k) {
        const std::string name(readDataText(p));
        const float actionCost = readDataNumber(p);
        // A cost of 0 ends the table, and actionCount keeps the number of the last real action.
        if (actionCost == 0) break;
        cs.actionNames[static_cast<std::size_t>(k)] = name;
        cs.actionCosts[static_cast<std::size_t>(k)] = actionCost;
        cs.actionCount = static_cast<float>(k);
    }

    cs.actionPoints = POINTS_PER_TURN;
    cs.roundNumber = 1;
    cs.damageTotal = 0;
    // Without any Medic skill first aid is still possible, at the unskilled penalty that
    // Jack-of-all-Trades lessens.
    if (c.medicLevel == 0) c.medicLevel = c.jackOfAllTrades - 3;
    // These start values cap first-aid healing and serve as the hit points in wound
    // classification.
    cs.startEndurance = value(p, END);
    cs.startStrength = value(p, STR);
    cs.startDexterity = value(p, DEX);
    cs.woundLetters.fill(" ");
    // The speed is set here only under that option; otherwise it keeps its earlier value.
    if (optionOn(p.state.options.secondEditionModifiers)) profile.speed = dm(p, value(p, DEX)) + 6;
    c.medicLevel += dm(p, value(p, EDU));
}

bool actionListed(Program& p, int number) {
    const CombatState& cs = p.state.combatState;
    if (number < 1 || number > cs.actionCount) return false;
    // An action that costs more than the points left is never listed.
    if (cost(p, number) > cs.actionPoints) return false;
    const bool creature = isCreatureRecord(p.state.character);
    switch (number) {
        case RANGED_ATTACK:
        case AIMING:
            // Only who has a ranged skill is offered to shoot; a creature never is.
            return !creature && p.state.combat.bestRangedLevel > 0;
        case FIRST_AID:
            // First aid needs a target of 11 or less (drawCombatScreen computes firstAidTarget
            // before it lists actions) and at least 1 point of damage.
            return !(cs.firstAidTarget > 11) && cs.damageTotal >= 1;
        default:
            return true;
    }
}

void drawStatusLine(Program& p) {
    CombatState& cs = p.state.combatState;
    p.console.moveCursor(23, 1);
    print(p, {Text(std::string(75, ' '))});
    p.console.moveCursor(23, 1);
    // The status text goes once first aid has brought the damage below 1.
    if (cs.damageTotal < 1) cs.woundStatus.clear();
    if (cs.damageTotal > 0)
        print(p, {Text("  Damage :"), Number(cs.damageTotal), Text(cs.woundStatus), Text(" DM"),
                  Number(cs.woundModifier), Text("MM"), Number(cs.movementModifier)});
}

void drawCombatScreen(Program& p) {
    Character& c = p.state.character;
    CombatProfile& profile = p.state.combat;
    CombatState& cs = p.state.combatState;
    p.console.clearScreen();

    // woundModifier is 0 or negative, so wounds raise the target and aiming lowers it. For
    // example, a modifier of +1, level 2, woundModifier -1 and aim 2 give 8-1-2+1-2 = 4.
    cs.rangedTarget =
        8 - dm(p, value(p, DEX)) - profile.bestRangedLevel - cs.woundModifier - cs.aim;
    if (isCreatureRecord(c)) {
        profile.bestRangedLevel = 0;
        profile.bestRangedSkill.clear();
    }
    // Melee uses the modifier of the higher of STR and DEX.
    cs.meleeTarget = 8 - dm(p, std::max(value(p, STR), value(p, DEX))) - profile.bestMeleeLevel -
                     cs.woundModifier;

    std::vector<PrintItem> head = {Text("  "), Text(c.title), Text(", Round :"),
                                   Number(cs.roundNumber)};
    if (profile.armour > 0) {
        head.push_back(Text(", Armor :"));
        head.push_back(Number(profile.armour));
    }
    head.insert(head.end(),
                {Text(", Speed :"), Number(profile.speed), Text(", Move :"), Number(cs.movement)});
    print(p, head);
    // The first screen of a turn still shows how far the character moved in the last.
    if (cs.actionPoints == POINTS_PER_TURN) cs.movement = 0;

    printBoxRule(p, true, "┬", "┬", "┐");
    print(p, {Text("  " + padded(profile.bestMeleeSkill, profile.skillNameWidth)),
              boxUsing("## ##+ │  STR  │  DEX  │  END  │  INT  │  EDU  │  SOC  │",
                    {profile.bestMeleeLevel, cs.meleeTarget})});
    printBoxRule(p, false, "├", "┼", "┤");
    std::vector<PrintItem> ranged = {
        Text("  " + padded(profile.bestRangedSkill, profile.skillNameWidth))};
    if (profile.bestRangedLevel > 0)
        ranged.push_back(Using("## ##+ ", {profile.bestRangedLevel, cs.rangedTarget}));
    else
        ranged.push_back(Text(std::string(7, ' ')));
    ranged.push_back(boxUsing("│  ##   │  ##   │  ##   │  ##   │  ##   │  ##   │",
                           {value(p, STR), value(p, DEX), value(p, END), value(p, INT),
                            value(p, EDU), value(p, SOC)}));
    print(p, ranged);
    printBoxRule(p, false, "├", "┼", "┤");
    cs.firstAidTarget = 8 - c.medicLevel - cs.woundModifier;
    std::vector<PrintItem> medic;
    // The Medic label appears only for a target a roll could reach (11 or less), and never for a
    // creature.
    if (cs.firstAidTarget < 12 && !isCreatureRecord(c))
        medic.push_back(Using("  MEDIC (First Aid)   ## ##+ ", {c.medicLevel, cs.firstAidTarget}));
    else
        medic.push_back(Text(std::string(29, ' ')));
    for (int k = STR; k <= SOC; ++k) medic.push_back(modifierCell(p, k));
    print(p, medic);
    printBoxRule(p, true, "┴", "┴", "┘");

    print(p, {Text("      Actions left    "), Number(cs.actionPoints), Text("AP")});
    print(p, {});
    for (int k = 1; k <= static_cast<int>(cs.actionCount); ++k) {
        if (!actionListed(p, k)) continue;
        const std::string& name = cs.actionNames[static_cast<std::size_t>(k)];
        print(p, {Using("  (#) ", {static_cast<float>(k)}), Text(padded(name, 16)),
                  Number(cost(p, k)), Text("AP")});
        print(p, {});
    }
    drawBodyPanel(p);
    drawStatusLine(p);
}

int chooseAction(Program& p, const std::string& key) {
    const CombatState& cs = p.state.combatState;
    // A blank stands for SKIP; any other key is read as a number and truncated, so "2.5" chooses
    // action 2.
    const float number = key == " " ? static_cast<float>(SKIP) : parseNumber(key);
    // The negated test also rejects a parsed value that compares false, as well as numbers outside
    // 1 to actionCount.
    if (!(number >= 1) || number > cs.actionCount) return 0;
    const int chosen = static_cast<int>(number);
    // An action the list leaves out still counts when its key is pressed and the points
    // allow it.
    if (cost(p, chosen) > cs.actionPoints) return 0;
    return chosen;
}

void makeAttack(Program& p, float target) {
    p.state.combatState.aim = 0;
    // The aim is cleared before the roll because it was already folded into rangedTarget when the
    // screen was drawn.
    const float roll = rollTwoDiceRoundedTogether(p);
    // The effect is the margin over the target: a roll of 7 against a target of 4 hits with effect
    // 3; a roll at or below the target misses.
    const float effect = std::floor(roll - target);
    p.console.moveCursor(23, 1);
    print(p, {Text(std::string(30, ' '))});
    p.console.moveCursor(23, 2);
    if (effect <= 0)
        print(p, {Text(" Missed!" + std::string(50, ' '))});
    else
        print(p, {Text(" HIT! Effect :"), Number(effect), Text(std::string(50, ' '))});
    waitForKey(p);
}

void carryOutAction(Program& p, int number) {
    CombatState& cs = p.state.combatState;
    switch (number) {
        case MELEE_ATTACK:
            makeAttack(p, cs.meleeTarget);
            break;
        case RANGED_ATTACK:
            // Without a ranged skill (and always for a creature) there is nothing to roll.
            if (p.state.combat.bestRangedLevel > 0) makeAttack(p, cs.rangedTarget);
            break;
        case MOVEMENT:
            // Moving adds one speed's worth of distance and spoils the aim.
            cs.movement += p.state.combat.speed;
            cs.aim = 0;
            break;
        case AIMING:
            cs.aim = std::min(cs.aim + 1, MAX_AIM);
            break;
        case FIRST_AID:
            applyFirstAid(p);
            waitForKey(p);
            break;
        default:
            break;
    }
    // Any other action spoils the aim.
    if (number != AIMING && cs.aim > 0) cs.aim = 0;
    // SKIP and any other unhandled action only spend their table cost.
    cs.actionPoints -= cost(p, number);
}

void runCombatSimulator(Program& p) {
    CombatState& cs = p.state.combatState;
    setUpCombat(p);
    while (true) {
        // The screen is drawn before the points are checked, so the turn's last state stays
        // visible while the damage question is asked.
        drawCombatScreen(p);
        if (cs.actionPoints < 1) {
            cs.roundNumber += 1;
            cs.actionPoints = POINTS_PER_TURN;
            // endCombatTurn runs after the points are restored, so the next drawing is the new
            // turn's first screen and resets the movement.
            endCombatTurn(p);
            continue;
        }
        int action = 0;
        while (action == 0) {
            action = chooseAction(p, waitForKey(p));
            // An invalid key only redraws the damage line; the wait repeats until a key chooses an
            // affordable action.
            if (action == 0) drawStatusLine(p);
        }
        carryOutAction(p, action);
    }
}

}  // namespace zel
