/*
 * Reads up to 28 race rows from the rules data's RaceTable section and derives each row's body
 * values from mass times gravity, printing one line per row while loading. deriveRaceValues can
 * also run alone, without printing.
 */
#include "race_table.h"

#include <cmath>

#include "print.h"
#include "rules_data.h"
#include "text_ops.h"

namespace zel {

void deriveRaceValues(Program& p, int i, bool deriveOnly, std::source_location where) {
    RaceRow& r = p.state.races.rows[i];
    const float w = r.mass * r.gravity;
    // A negative mass (the statter takes it as typed) makes both powers runtime error 5.
    float armour = static_cast<float>((raisePower(p, static_cast<double>(w) * 4.0, 0.21, where) - 4.0) * 1.5);
    if (armour < 0) armour = 0;
    r.armourBase = armour;
    r.massFactor = static_cast<float>(raisePower(p, static_cast<double>(w / 80.0f), 0.6000000238418579, where));
    float t = r.massFactor * 1.22f - 1.22f;
    // A negative bonus is made four times larger: a mass factor of 0.5 gives 0.61 - 1.22 = -0.61,
    // then -2.44.
    if (t < 0) t = t * 4;
    r.strengthBonus = t;
    r.enduranceBonus = roundToInteger(p, t, where);
    // Only above 7000 is massClass set; otherwise it keeps whatever the row already held.
    if (w > 7000) r.massClass = 3;
    if (deriveOnly) return;
    print(p, {Text(" "), Text(r.name), Skip(17.0f - static_cast<float>(r.name.size())),
              Using("##.## A## ", {r.massFactor, r.armourBase}),
              Using("##/###/###/###  ", {r.strengthBonus + 2, r.strengthBonus + 7,
                                         r.strengthBonus + 12, r.strengthBonus + 15}),
              Using("## x### ", {std::floor(r.actionBase), r.speedBase}),
              Using("##.## ST+##.# DX+# END+##",
                    {r.actionBase, r.strengthBonus, r.dexterityBonus, r.enduranceBonus})},
          true, where);
}

void loadRaceTable(Program& p) {
    p.console.clearScreen();
    restoreData(p, "RaceTable");
    RaceTable& table = p.state.races;
    // Rows run 0..28, with row 0 unused; a "XXX" name at row 20 stops loading with a count of 19.
    table.rows.assign(29, RaceRow{});
    table.count = 28;
    for (int i = 1; i <= 28; ++i) {
        RaceRow& r = table.rows[i];
        r.name = readDataText(p);
        if (r.name == "XXX") {
            table.count = static_cast<float>(i - 1);
            return;
        }
        while (!r.name.empty() && r.name.back() == ' ') r.name.pop_back();
        r.column1 = readDataNumber(p);
        r.actionBase = readDataNumber(p) / 2;
        if (r.actionBase < 1) r.actionBase = 1;
        // With actionBase 1 this gives floor(-1) + 1 = 0; with 1.5 it gives floor(0) + 1 = 1.
        r.dexterityBonus = std::floor(r.actionBase * 2 - 3) + 1;
        r.column3 = readDataNumber(p);
        r.column4 = readDataNumber(p);
        r.column5 = readDataNumber(p);
        r.toHit = static_cast<float>(std::floor(static_cast<double>(readDataNumber(p)) * 0.6666));
        r.column7 = readDataNumber(p);
        r.mass = readDataNumber(p);
        r.gravity = readDataNumber(p);
        r.size = readDataNumber(p);
        r.special = readDataText(p);
        // Because actionBase was raised to at least 1 above, its floor here is never 0.
        r.speedBase = static_cast<float>(static_cast<double>(r.column1) /
                                         std::floor(static_cast<double>(r.actionBase)) / 2.65);
        // Called only after mass and gravity are read, because the derived values come from them.
        deriveRaceValues(p, i, false);
    }
}

}  // namespace zel
