// The creature statter: a creature's weight (or its body measurements), the gravity of
// its world and its running speed, rated with the same body rules as the races.
#include <cmath>

#include "console/format.h"
#include "core/errors.h"
#include "core/hits_summary.h"
#include "core/key_wait.h"
#include "core/print.h"
#include "core/race_table.h"
#include "core/text_ops.h"
#include "creatures.h"

namespace zel {

namespace {

// The statter's own row of the race table.
constexpr float STATTER_ROW = 0;

// Prints the prompt and "? " with print's false flag and passes the caller's source location on,
// then returns the typed number.
float askNumber(Program& p, const char* prompt, std::source_location where = std::source_location::current()) {
    print(p, {Text(prompt), Text("? ")}, false, where);
    return p.console.inputValue(InputKind::Number, true).number;
}

}  // namespace

// The bonus is kept to hundredths through roundToShort, so any rounding error raised by
// roundToShort can come from here.
BonusDice bonusDice(Program& p, float strengthBonus) {
    BonusDice d;
    d.bonus = static_cast<float>(roundToShort(p, strengthBonus * 100)) / 100;
    const float points = d.bonus + 7;
    // Only a negative bonus lands here: a bonus of -1 gives one die and 2.5 adds.
    if (points < 7) {
        // Too weak for the dice form: one die with whatever adds are left.
        d.dice = 1;
        d.adds = d.bonus + 3.5f;
    } else {
        // Each die counts 3.5 points, and the leftover fraction becomes adds: a bonus of 2 gives 9
        // points, 2.571 dice (two printed) and 0.571 × 3.5 = 2 adds.
        d.dice = points / 3.5f;
        d.adds = roundToInteger(p, (d.dice - std::floor(d.dice)) * 3.5f);
    }
    return d;
}

bool runCreatureStatter(Program& p) {
    // Every answer is written into this race-table row, because deriveRaceValues works from that
    // row.
    RaceRow& row = tableAt(p, p.state.races.rows, STATTER_ROW);
    CombatProfile& cp = p.state.combat;

    p.console.clearScreen();
    print(p, {Skip(p.state.menu.indent), Text("Z E L  R P G  -  Creature Statter")});
    print(p, {});
    print(p, {});
    row.mass = askNumber(p, "   Weight in kg (0 lets you enter dimensions) ");
    // A weight of 0 switches to body measurements. A 0 for any of them returns false before
    // anything is derived.
    if (row.mass == 0) {
        print(p, {});
        const float height = askNumber(p, "   Height            in m ");
        if (height == 0) return false;
        print(p, {});
        const float width = askNumber(p, "   Width (Shoulders) in m ");
        if (width == 0) return false;
        print(p, {});
        const float depth = askNumber(p, "   Depth (Ribcage)   in m ");
        if (depth == 0) return false;
        // Half a box of the body's measurements, at a little under water's density.
        const float box = depth * width * height;
        // A body of 2 m by 0.5 m by 0.3 m is a 0.3 cubic-metre box, which comes to about 148.5 kg.
        row.mass = static_cast<float>(static_cast<double>(box) * 990.099 * 0.5);
    }
    print(p, {});
    row.gravity = askNumber(p, "   Gravity in G           ");
    // An answer of 0 stands for the standard 1 G.
    if (row.gravity == 0) row.gravity = 1;
    print(p, {});
    const float kmh = askNumber(p, "   Speed km/h             ");
    // The km/h figure is divided by 2.65 and rounded: 40 km/h gives 15.09, stored as 15.
    cp.speed = static_cast<float>(roundToShort(p, kmh / 2.65f));
    print(p, {});
    // The strength bonus and armour base are read from the row only after this derivation.
    deriveRaceValues(p, static_cast<int>(STATTER_ROW), true);

    const float b = row.strengthBonus;
    const float a = row.armourBase;
    // The average hits lie midway in the printed range: a bonus of 2 gives 25, inside 10 to 40.
    cp.hits = std::floor(2 * b + 21);
    cp.hitsSummary = " Avg. Hits" + numberText(p, cp.hits);
    if (a > 0) cp.hitsSummary += ", Armor" + formatInteger(roundToShort(p, a));
    if (cp.speed > 0) cp.hitsSummary += ", Speed" + numberText(p, cp.speed);
    cp.hitsSummary += drivenOffAndUnconsciousText(p, cp.hits);

    AnimalState& animal = p.state.animal;
    animal.weight = row.mass;
    const float w = animal.weight;
    // Weights under 1000 kg show in whole kilograms and weights under 10000 kg in hundreds.
    // Heavier ones show in whole tonnes, so 12345 kg shows as 12t.
    if (w < 1000)
        print(p, {Text("  "), Text(" Weight"), Number(std::floor(w)), Text("kg,")}, false);
    else if (w < 10000)
        print(p, {Text("  "), Text(" Weight"), Number(std::floor(w / 100) * 100), Text("kg,")},
              false);
    else
        print(p, {Text("  "), Text(" Weight"), Number(std::floor(w / 1000)), Text("t,")}, false);

    const BonusDice d = bonusDice(p, b);
    p.state.character.characteristics[STR].modifier = d.bonus;
    std::vector<PrintItem> bonusLine = {Text(" STR/END +"), Number(d.bonus),
                                        Using("or roll###d", {std::floor(d.dice)})};
    // Adds of 0 are left out of the dice text.
    if (d.adds != 0) bonusLine.push_back(Using("+#", {d.adds}));
    bonusLine.push_back(Text(" to generate."));
    print(p, bonusLine);
    print(p, {});

    print(p, {Text("   Hits"), Number(std::floor(2 * b + 6)), Text("to"),
              Number(static_cast<float>(roundToShort(p, 2 * b + 36)))});
    print(p, {});
    print(p, {Text("  " + cp.hitsSummary)});
    // Returns true only after a key is pressed.
    waitForKey(p);
    return true;
}

}  // namespace zel
