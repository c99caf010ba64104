// What happens to the fighting character's body: the damage entered at the end of a turn,
// the characteristics it costs, the wound it makes and where, first aid, and the body
// figure with the wound list on every turn screen.
#include <cmath>
#include <string>

#include "combat.h"
#include "console/cp437.h"
#include "console/format.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/key_wait.h"
#include "core/print.h"
#include "core/random.h"

namespace zel {

namespace {


// Blanks `blanks` columns of row 23 and leaves the cursor at its start for the next message.
void clearRow23(Program& p, int blanks, std::source_location where = std::source_location::current()) {
    p.console.moveCursor(23, 1, where);
    print(p, {Text(std::string(static_cast<std::size_t>(blanks), ' '))}, true, where);
    p.console.moveCursor(23, 1, where);
}

[[noreturn]] void dieInCombat(Program& p) {
    p.console.clearScreen();
    p.console.moveCursor(12, 35);
    print(p, {Text("D E A D !")});
    // endProgram does not return, which the [[noreturn]] relies on.
    endProgram(p);
}

// A wound to the head, an arm or the trunk makes every roll harder; a leg wound slows.
void woundPenalty(float& modifier, bool heavy, bool medium) {
    // applyHitLocation never sets both flags, so a hit costs 2 when heavy, 1 when medium and
    // nothing when minor.
    if (heavy) modifier -= 2;
    if (medium) modifier -= 1;
}

void slowDown(Program& p, bool heavy, bool medium, float heavySpeed) {
    float& speed = p.state.combat.speed;
    if (heavy) speed = heavySpeed;
    // A medium wound cuts the speed to five sixths, rounded down, less 2: a speed of 8 becomes 6-2
    // = 4. A heavy wound sets the fixed speed instead.
    if (medium) speed = std::floor(speed / 6 * 5) - 2;
}

}  // namespace

// Worked example with hp 7 (half is 3): damage 3 is minor "m", 4 major "M", 7 severe "S", 14
// crippling "c", 21 critical "C", 28 mortal "X". Each later test overrides the earlier ones, so
// the worst class that applies wins.
WoundSeverity classifyWound(float damage, float hp) {
    WoundSeverity severity{"m", ", minor wound."};
    if (damage > std::floor(hp / 2)) severity = {"M", ", major wound."};
    if (damage >= hp) severity = {"S", ", severe wound."};
    if (damage >= 2 * hp) severity = {"c", ", crippling wound."};
    if (damage >= 3 * hp) severity = {"C", ", critical wound."};
    if (damage >= 4 * hp) severity = {"X", ", mortal wound."};
    return severity;
}

std::string applyHitLocation(Program& p, int die, int secondDie, float damage,
                             const std::string& letter) {
    CombatState& cs = p.state.combatState;
    auto& letters = cs.woundLetters;
    const float hp = cs.startEndurance;
    // These bounds match classifyWound's: heavy is a severe wound or worse, medium is a major
    // wound.
    const bool heavy = damage >= hp;
    const bool medium = std::floor(hp / 2) < damage && damage < hp;
    switch (die) {
        case 1:
            letters[HEAD] = letter;
            woundPenalty(cs.woundModifier, heavy, medium);
            return " Head";
        case 2:
            // On a second die of 1 to 3 the right side takes the wound; on a higher roll the wound
            // goes to the left side and the right letter is reset.
            if (secondDie <= 3) {
                letters[RIGHT_ARM] = letter;
            } else {
                letters[LEFT_ARM] = letter;
                letters[RIGHT_ARM] = ' ';
            }
            woundPenalty(cs.woundModifier, heavy, medium);
            return " Arm";
        case 3:
        case 4:
            letters[BELLY] = letter;
            woundPenalty(cs.woundModifier, heavy, medium);
            slowDown(p, heavy, medium, 2);
            return " Belly";
        case 5:
            letters[CHEST] = letter;
            woundPenalty(cs.woundModifier, heavy, medium);
            slowDown(p, heavy, medium, 2);
            return " Chest";
        // A die of 6, and any value not handled above, hits a leg, which worsens the movement
        // modifier instead of the dice modifier.
        default:
            if (secondDie <= 3) {
                letters[RIGHT_LEG] = letter;
            } else {
                letters[LEFT_LEG] = letter;
                letters[RIGHT_LEG] = ' ';
            }
            woundPenalty(cs.movementModifier, heavy, medium);
            slowDown(p, heavy, medium, 1);
            return " Leg";
    }
}

void takeDamage(Program& p, float damage) {
    CombatState& cs = p.state.combatState;
    auto& ch = p.state.character.characteristics;
    cs.damageTotal += damage;

    // The status compares the damage so far with the body as it stood before this hit.
    cs.woundStatus.clear();
    if (cs.damageTotal > 0) cs.woundStatus = "Wounded!";
    // The status levels compare the damage so far with END, then with STR plus END.
    if (cs.damageTotal > ch[END].value) cs.woundStatus = "Seriously Wounded!";
    if (cs.damageTotal > ch[STR].value + ch[END].value) cs.woundStatus = "Unconscious!";

    // Endurance goes first, then Strength; when Dexterity is used up too, the character
    // is dead.
    ch[END].value -= damage;
    // Worked example with END 5, STR 6, DEX 7: damage 8 leaves END 0 and STR 3. Damage 14 leaves
    // END and STR at 0 and DEX at 4. Damage 19 would push DEX below 0, and the character dies.
    if (ch[END].value < 0) {
        ch[STR].value += ch[END].value;
        ch[END].value = 0;
        if (ch[STR].value < 0) {
            ch[DEX].value += ch[STR].value;
            ch[STR].value = 0;
            if (ch[DEX].value < 0) dieInCombat(p);
        }
    }

    const WoundSeverity severity = classifyWound(damage, cs.startEndurance);
    const int die = static_cast<int>(rollOneDie(p));
    // Only an arm or a leg needs the second die for its side.
    const int secondDie = die == 2 || die == 6 ? static_cast<int>(rollOneDie(p)) : 0;
    const std::string place = applyHitLocation(p, die, secondDie, damage, severity.letter);
    cs.woundCount += 1;
    // The list is 1-based, and drawBodyPanel shows only entries 1 to 7.
    tableAt(p, cs.woundList, cs.woundCount) = place + severity.text;
}

void endCombatTurn(Program& p) {
    CombatState& cs = p.state.combatState;
    p.console.moveCursor(23, 1);
    print(p,
          {Text("  END OF TURN, Damage ? (Y/N or number of damage dice)" + std::string(20, ' '))});
    const std::string key = waitForKey(p);
    float damage = 0;
    // A non-zero key is a number of dice to roll: "2" rolling 4 and 5 gives 9, and armour 3 leaves
    // 6.
    const float dice = parseNumber(key);
    if (dice != 0) {
        for (int k = 1; k <= static_cast<int>(dice); ++k) damage += rollOneDie(p);
    } else {
        // No damage this turn: an aim taken before the turn ended still holds.
        if (key != "Y") return;
        clearRow23(p, 60);
        print(p, {Text("  Amount of Damage ")}, false);
        // Only "Y" asks for a typed amount; armour is taken off it as well.
        damage = p.console.inputValue(InputKind::Number, true).number;
    }
    damage -= p.state.combat.armour;
    if (damage <= 0) {
        clearRow23(p, 70);
        print(p, {Text("  Armor stops all damage!")});
        waitForKey(p);
    }
    // Reaching here means the character was hit, even if armour stopped the damage, so the aim is
    // lost.
    cs.aim = 0;
    if (damage <= 0) {
        cs.woundStatus.clear();
        return;
    }
    takeDamage(p, damage);
}

void healCharacteristics(Program& p, float points) {
    auto& ch = p.state.character.characteristics;
    const CombatState& cs = p.state.combatState;
    const struct {
        int characteristic;
        float start;
    } order[] = {{DEX, cs.startDexterity}, {STR, cs.startStrength}, {END, cs.startEndurance}};
    for (const auto& step : order) {
        float& value = ch[step.characteristic].value;
        // A characteristic at or above its start value takes nothing and passes all the points on.
        if (!(value < step.start)) continue;
        value += points;
        points = 0;
        if (value > step.start) {
            // Points above the cap go on to the next characteristic. For example, DEX 5 of 7 and
            // STR 3 of 6 healed by 4 end at DEX 7 and STR 5.
            points = value - step.start;
            value = step.start;
        }
    }
}

void applyFirstAid(Program& p) {
    CombatState& cs = p.state.combatState;
    // The target is recomputed here with the same formula as on the turn screen.
    cs.firstAidTarget = 8 - p.state.character.medicLevel - cs.woundModifier;
    const float roll = rollTwoDiceRoundedTogether(p);
    const float effect = std::floor(roll - cs.firstAidTarget);
    clearRow23(p, 70);
    if (effect <= 0) {
        print(p, {Text("  First Aid, no effect." + std::string(40, ' '))});
        return;
    }
    print(p, {Text("  First Aid, "), Number(effect), Text("HP restored." + std::string(35, ' '))});
    cs.damageTotal -= effect;
    // Healing beyond the damage taken sets the damage to 0 and clears the status text.
    if (cs.damageTotal < 0) {
        cs.damageTotal = 0;
        cs.woundStatus.clear();
    }
    healCharacteristics(p, effect);
}

void drawBodyPanel(Program& p) {
    const CombatState& cs = p.state.combatState;
    const auto& l = cs.woundLetters;
    // The wound letters stand between the glyphs, so those rows join their bytes first.
    auto glyphs = [](std::string_view utf8) { return cp437FromUtf8(utf8); };
    const std::vector<std::vector<PrintItem>> rows = {
        {boxText("┬─────┴───────┤")},
        {boxUsing("│### ┌───┐ ###│", {cs.damageTotal, cs.woundModifier})},
        {Text(glyphs("│  R │ ") + l[HEAD] + glyphs(" │ L  │"))},
        {boxText("│ ┌─┬┴───┴┬─┐ │")},
        {Text(glyphs("│ │ │  ") + l[CHEST] + glyphs("  │ │ │"))},
        {Text(glyphs("│ │") + l[RIGHT_ARM] + glyphs("├─────┤") + l[LEFT_ARM] + glyphs("│ │"))},
        {boxText("│ │ │     │ │ │")},
        {Text(glyphs("│ │ │  ") + l[BELLY] + glyphs("  │ │ │"))},
        {boxText("│ └┬┤     ├┬┘ │")},
        {boxText("│  │└──┬──┘│  │")},
        {boxText("│  │   │   │  │")},
        {Text(glyphs("│  │ ") + l[RIGHT_LEG] + glyphs(" │ ") + l[LEFT_LEG] + glyphs(" │  │"))},
        {boxText("│  │   │   │  │")},
        {boxUsing("│##└───┴───┘##│", {p.state.combat.speed, cs.movementModifier})},
        {boxText("└─────────────┘")},
    };
    for (std::size_t k = 0; k < rows.size(); ++k) {
        p.console.moveCursor(static_cast<float>(8 + k), 64);
        print(p, rows[k]);
    }
    // The list has room for seven wounds beside the figure.
    for (int k = 1; k <= 7; ++k) {
        const std::string& wound = cs.woundList[static_cast<std::size_t>(k)];
        if (wound.empty()) continue;
        // Wound k goes on row 9+2k at column 36, so the seven entries fill rows 11 to 23.
        p.console.moveCursor(static_cast<float>(9 + 2 * k), 36);
        print(p, {Text(wound)});
    }
    // The cursor is left at row 24, column 36.
    p.console.moveCursor(24, 36);
}

}  // namespace zel
