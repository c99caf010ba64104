// The second half of the animal generator: speed, size and weight, the creature
// characteristics and profile, numbers, armour, the natural weapon and the skills.
#include <cmath>

#include "console/format.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/print.h"
#include "core/random.h"
#include "core/shared_routines.h"
#include "core/text_ops.h"
#include "creatures.h"

namespace zel {

namespace {

// A dice count above 0 rolls that many dice; otherwise the fixed value is the characteristic.
float rollSize(Program& p, const SizeDice& d) { return d.dice > 0 ? rollDice(p, d.dice) : d.fixed; }

void addProfileDigit(Program& p, float value) {
    // A copy: the characteristic keeps its unrounded value.
    p.state.character.profile += encodeProfileDigit(p, value);
}

}  // namespace

float rollNumberAppearing(Program& p, float pack) {
    // Pack 0 means one animal, and 1 or 2 give 1 to 3. Each further band of three adds a die, so
    // pack 7 rolls 2 dice and 15 or more rolls 5. A pack of 2.5 still gives 1 to 3.
    if (pack == 0) return 1;
    if (pack < 3) return std::floor(3 * drawRandom(p)) + 1;
    if (pack < 6) return rollDice(p, 1);
    if (pack < 9) return rollDice(p, 2);
    if (pack < 12) return rollDice(p, 3);
    if (pack < 15) return rollDice(p, 4);
    return rollDice(p, 5);
}

void rollAnimalSkills(Program& p) {
    AnimalState& a = p.state.animal;
    BehaviourProfile& b = p.state.behaviour;
    Character& ch = p.state.character;
    // The points are instinct times one draw, floored: instinct 8 and a draw of 0.6 give 4.
    a.skillPoints = std::floor(ch.instinct * drawRandom(p));
    p.state.menu.fullSheet = true;
    float* const levels[4] = {&b.athletics, &b.recon, &b.survival, &b.melee};
    // Each pass offers one point to Athletics, Recon, Survival and Melee in turn, spending it on a
    // draw above 0.5, until none remain. The points add to the behaviour's own levels.
    do {
        for (float* level : levels) {
            // Drawn even when no points are left, so every pass takes four draws.
            const float draw = drawRandom(p);
            if (a.skillPoints > 0 && draw > 0.5f) {
                *level += 1;
                a.skillPoints -= 1;
            }
        }
    } while (a.skillPoints > 0);

    float count = 0;
    auto addEntry = [&](const char* name, float level) {
        count += 1;
        SkillEntry& e = tableAt(p, ch.skillEntries, count);
        e.name = name;
        e.level = level;
    };
    // Athletics is always listed, even at 0; the other three are listed only when above 0.
    addEntry("Athletics (Dexterity)", b.athletics);
    if (b.recon > 0) addEntry("Recon", b.recon);
    if (b.survival > 0) addEntry("Survival", b.survival);
    if (b.melee > 0) addEntry("Melee (natural)", b.melee);
    ch.skillEntryCount = count;

    // Names are uppercased in place and printed before a level of 0 becomes 0.2, so the printout
    // shows 0 while the stored level is 0.2.
    for (float k = 1; k <= count; k += 1) {
        SkillEntry& e = tableAt(p, ch.skillEntries, k);
        e.name = upperCase(e.name);
        print(p, {Text(" "), Text(e.name), Number(e.level)});
        if (e.level == 0) e.level = 0.2f;  // trained at level 0
    }
    const SkillCatalogue& c = p.state.catalogue;
    // A level reaches skillLevels only at a catalogue slot whose name equals the uppercased entry
    // name exactly. An entry with no such slot stays only in skillEntries.
    for (float i = 1; i <= c.capacity; i += 1) {
        const std::string& name = tableAt(p, p.state.catalogue.rows, i).name;
        for (float k = 1; k <= count; k += 1) {
            const SkillEntry& e = tableAt(p, ch.skillEntries, k);
            if (e.name != name) continue;
            tableAt(p, ch.skillLevels, i) = e.level;
            print(p, {Text(e.name), Number(e.level)});
        }
    }
}

AnimalDamage animalDamage(float strength, float damageBase) {
    // The whole tens of strength add to the weapon's base, and the tenths become pips, scaled by
    // 3.5 and floored. Strength 27 and base 1 give 3 dice and floor(0.7 × 3.5) = 2 pips.
    const float tens = strength / 10;
    AnimalDamage d{
        damageBase + std::floor(tens),
        static_cast<float>(std::floor(static_cast<double>(tens - std::floor(tens)) * 3.5))};
    if (d.dice == 0) {
        // Too weak for a whole die: one die less its average.
        d.dice = 1;
        // Strength 5 and base 0 give 0 dice and 1 pip, so the result is 1 die and -2.5 pips.
        d.pips -= 3.5f;
    }
    return d;
}

std::string weaponForDiet(float dietNumber, const std::string& weaponText) {
    // Diet number 4 adds teeth unless the text already starts with Teeth or ends in eeth, as
    // Saberteeth does. Claws becomes Teeth and Claws.
    if (dietNumber == 4 && takeLeft(weaponText, 5) != "Teeth" && takeRight(weaponText, 4) != "eeth")
        return "Teeth and " + weaponText;
    return weaponText;
}

void rollAnimalStatistics(Program& p) {
    AnimalState& a = p.state.animal;
    const BehaviourProfile& b = p.state.behaviour;
    Character& ch = p.state.character;
    CombatProfile& cp = p.state.combat;
    auto& c = ch.characteristics;
    const bool flyer = a.movementLetter == "F";
    const bool swimmer = a.movementLetter == "S";

    // The roll is six times a draw plus 1 and the speed modifier, rounded with ties to even. A
    // draw of 0.5 with modifier -3 gives 1, speed becomes 7, and speedWordFor calls that plain
    // "A".
    a.speedRoll = roundToInteger(p, 6 * drawRandom(p) + 1 + b.speedModifier);
    if (a.speedRoll < b.minimumSpeedRoll) a.speedRoll = b.minimumSpeedRoll;
    cp.speed = std::floor(a.speedRoll + 6);
    a.speedWord = speedWordFor(cp.speed);

    // 2d6 is added to the size, movement and world modifiers. The sum is held to 1..20 because it
    // indexes the 20-row tables below, and a flyer's is first held to 7.
    a.sizeRoll = rollDice(p, 2) + a.sizeModifier + a.movementModifier + a.worldModifier;
    if (flyer && a.sizeRoll > 7) a.sizeRoll = 7;
    if (a.sizeRoll < 1) a.sizeRoll = 1;
    if (a.sizeRoll > 20) a.sizeRoll = 20;
    const int size = static_cast<int>(roundToInteger(p, a.sizeRoll));
    const SizeRow& row = SIZE_TABLE[size - 1];
    a.weight = row.weight;
    a.sizeName = row.animal;
    c[STR].value = rollSize(p, row.str);
    c[DEX].value = rollSize(p, row.dex);
    c[END].value = rollSize(p, row.end);
    // A flyer takes its weight and comparison animal from its own table, with sizes above 6
    // sharing the last row, but keeps the land row's characteristics. A swimmer changes only the
    // name.
    if (flyer) {
        const FlyerSize& f = FLYER_SIZES[(size > 6 ? 7 : size) - 1];
        a.weight = f.weight;
        a.sizeName = f.animal;
    }
    if (swimmer) a.sizeName = SWIMMER_ANIMALS[size - 1];

    // A twentieth either way around the table's weight.
    const double spread =
        static_cast<double>(a.weight / 20) * (static_cast<double>(drawRandom(p)) - 0.5);
    // A weight of 400 with a draw of 0.75 gives a spread of 20 × 0.25 = 5, so 405. The floor at 1
    // catches light rows such as the 0.5 Falcon.
    a.weight = static_cast<float>(std::floor(static_cast<double>(a.weight) + spread));
    if (a.weight < 1) a.weight = 1;

    c[STR].value += b.strengthBonus;
    c[DEX].value += b.dexterityBonus;
    c[END].value += b.enduranceBonus;
    ch.instinct = rollDice(p, 2) + b.instinctBonus;

    // The profile is rebuilt from empty in a fixed order: STR, DEX, END, INT, instinct and pack,
    // each encoded by encodeProfileDigit.
    ch.profile.clear();
    addProfileDigit(p, c[STR].value);
    addProfileDigit(p, c[DEX].value);
    addProfileDigit(p, c[END].value);
    // INT is 0 or 1 on a coin.
    c[INT].value = drawRandom(p) > 0.5f ? 1 : 0;
    addProfileDigit(p, c[INT].value);
    addProfileDigit(p, ch.instinct);
    ch.pack = rollDice(p, 2) + b.packBonus;
    if (ch.pack < 0) ch.pack = 0;
    // The Ruzezivodazu's monsters hunt alone.
    if (inGeneratorMode(p.state.menu, GeneratorMode::Ruzezivodazu)) ch.pack = 1;
    addProfileDigit(p, ch.pack);

    // A pack of 1 takes the one-to-three branch of rollNumberAppearing.
    a.numberAppearing = rollNumberAppearing(p, ch.pack);

    cp.armour = 0;
    // 2d6 - 7 centres the roll on the size roll, and the diet and flight modifiers add to it. Size
    // 10, a 2d6 of 7, diet 1 and no flight give 14, which is armour 6.
    a.armourRoll = rollTwoDice(p) - 7 + a.sizeRoll;
    a.armourRoll += dietArmourModifier(a.dietNumber);
    if (flyer) a.armourRoll -= 2;
    const ArmourRow armour = armourFor(a.armourRoll);
    cp.armour = armour.armour;
    a.armourText = coveringFor(a.movementLetter, cp.armour, armour.covering);

    // Diet 3 gives 2d6 + 8, so rows 10 to 20; only a 12 on the dice reaches the Shooter row.
    a.weaponRoll = rollDice(p, 2) + dietWeaponModifier(a.dietNumber);
    a.damageBase = 0;
    const WeaponRow weapon = weaponFor(a.weaponRoll, swimmer);
    a.weaponText = weapon.text;
    a.rangeClass = weapon.rangeClass;
    a.damageBase = weapon.damageBase;
    a.weaponText = weaponForDiet(a.dietNumber, a.weaponText);

    // Damage uses STR after the behaviour bonus has been added.
    const AnimalDamage damage = animalDamage(c[STR].value, a.damageBase);
    a.damageDice = damage.dice;
    a.damagePips = damage.pips;

    const RangeBands bands = rangeBandsFor(a.rangeClass);
    a.closeModifier = bands.close;
    a.extendedModifier = bands.extended;
    a.shortModifier = bands.shortRange;
    a.mediumModifier = bands.medium;

    // Skills come last because they spend the instinct set above.
    rollAnimalSkills(p);
}

}  // namespace zel
