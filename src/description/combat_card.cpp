// The combat card: the three boxes at the top of every record and creature sheet with
// what a player needs at the table.
#include <algorithm>
#include <cmath>

#include "core/combat_skills.h"
#include "core/errors.h"
#include "core/print.h"
#include "core/profile.h"
#include "core/shared_routines.h"
#include "core/skill_catalogue.h"
#include "core/text_ops.h"
#include "description.h"

namespace zel {

namespace {

// Both overloads print one line ending in a line break and pass the caller's source location on to
// print.
void line(Program& p, std::initializer_list<PrintItem> items, std::source_location where = std::source_location::current()) {
    print(p, items, true, where);
}

void line(Program& p, const std::vector<PrintItem>& items, std::source_location where = std::source_location::current()) {
    print(p, items, true, where);
}

// The six cells of the characteristic row: modifiers, plain values or targets, as the
// rule options ask.
void printCharacteristicCells(Program& p, std::vector<PrintItem>& items) {
    const RuleOptions& o = p.state.options;
    const auto& c = p.state.character.characteristics;
    for (int k = 0; k < 6; ++k) {
        const float v = c[static_cast<std::size_t>(k)].value;
        // Modifiers are shown only when none of the three options is set. The adjustments option
        // overrides the others and shows 10 - floor(value / 2): 7 gives 7+, and 10 gives 5+.
        if (!optionSet(o.taskModifiersOff) && !optionSet(o.characteristicTargets) &&
            !optionSet(o.combatCardAdjustments)) {
            // Worked out afresh from the value, so a creature's mental cells show theirs too.
            const float m = computeCharacteristicModifier(p, v);
            // A zero modifier leaves the cell blank; below 9.5 the cell shows a single digit after
            // a plus, otherwise a two-digit field.
            if (m == 0)
                items.push_back(boxText("│   "));
            else if (m < 9.5f)
                items.push_back(boxUsing("│+# ", {m}));
            else
                items.push_back(boxUsing("│## ", {m}));
        } else if (!optionSet(o.combatCardAdjustments)) {
            items.push_back(boxUsing("│## ", {v}));
        } else {
            items.push_back(boxUsing("│##+", {10 - roundDown(v / 2)}));
        }
    }
}

}  // namespace

void printCombatCard(Program& p) {
    Character& ch = p.state.character;
    CombatProfile& cp = p.state.combat;
    auto& c = ch.characteristics;
    const RuleOptions& o = p.state.options;

    // Characteristics from the profile digits.
    decodeProfile(p, ch.profile);
    // Modifiers are computed only after decodeProfile has set the values. A creature then has its
    // INT, EDU and SOC modifiers zeroed, which keeps them out of the targets below.
    for (Characteristic& cell : c) cell.modifier = computeCharacteristicModifier(p, cell.value);
    if (p.state.menu.creatureMode) c[INT].modifier = c[EDU].modifier = c[SOC].modifier = 0;

    // This runs before the targets, which read cp.bestRangedLevel and cp.bestMeleeLevel.
    findBestCombatSkills(p);

    // Dodge and the special skills; an untrained one falls back on
    // Jack-of-all-Trades.
    cp.dodge = c[DEX].modifier;
    float tacticsLevel = 0, leaderLevel = 0, zeroGLevel = 0, heavyWeaponsLevel = 0;
    const int last = lastCatalogueRow(p);
    // Each catalogue row is matched by exact name. Athletics (Dexterity) can raise dodge above the
    // DEX modifier, and five other names feed the level variables, one of them ch.medicLevel
    // itself.
    for (int i = 1; i <= last; ++i) {
        const SkillDefinition* row = &p.state.catalogue.rows[static_cast<std::size_t>(i)];
        const float level = ch.skillLevels[static_cast<std::size_t>(i)];
        if (row->name == "ATHLETICS (DEXTERITY)") {
            if (level > cp.dodge) cp.dodge = level;
            continue;
        }
        float* target = row->name == "TACTICS"         ? &tacticsLevel
                        : row->name == "MEDIC"         ? &ch.medicLevel
                        : row->name == "LEADER"        ? &leaderLevel
                        : row->name == "ZERO-G"        ? &zeroGLevel
                        : row->name == "HEAVY WEAPONS" ? &heavyWeaponsLevel
                                                       : nullptr;
        if (!target) continue;
        *target = level;
        // A level of exactly 0 counts as untrained: with jackOfAllTrades 1, the level used is -2.
        if (*target == 0) *target = ch.jackOfAllTrades - 3;
    }

    // Target numbers.
    const float heavyWeaponsTarget =
        8 - heavyWeaponsLevel - std::max(c[DEX].modifier, c[INT].modifier);
    // Every target is 8 minus the skill level minus the relevant modifier: Zero-G level 1 with a
    // DEX modifier of 1 gives 6, printed as 6+.
    const float zeroGTarget = 8 - zeroGLevel - c[DEX].modifier;
    const float tacticsTarget = 8 - tacticsLevel - c[INT].modifier;
    const float medicTarget = 8 - ch.medicLevel - c[EDU].modifier;
    // From here on, ch.medicLevel holds the Medic target rather than the level, just as the two
    // best-level fields do after the combat targets below.
    ch.medicLevel = medicTarget;
    const float leaderTarget = 8 - leaderLevel - std::max(c[INT].modifier, c[SOC].modifier);
    float rangedTarget = 8 - cp.bestRangedLevel - c[DEX].modifier;
    float meleeTarget = 8 - cp.bestMeleeLevel - std::max(c[STR].modifier, c[DEX].modifier);
    // With adjustments on, a STR above 8 or below 5 moves the melee target by one, and DEX does
    // the same for ranged. Values from 5 to 8 leave the targets unchanged.
    if (optionOn(o.combatCardAdjustments)) {
        if (c[STR].value > 8) meleeTarget -= 1;
        if (c[STR].value < 5) meleeTarget += 1;
        if (c[DEX].value > 8) rangedTarget -= 1;
        if (c[DEX].value < 5) rangedTarget += 1;
    }
    cp.bestRangedLevel = rangedTarget;
    cp.bestMeleeLevel = meleeTarget;

    // Melee bonus.
    float meleeBonus = c[STR].modifier;
    // Race names are compared exactly: an Aslan adds 2 to the STR modifier, a Vargr adds 1.
    if (ch.raceName == "Aslan") meleeBonus += 2;
    if (ch.raceName == "Vargr") meleeBonus += 1;

    // Wound bands.
    const float str = c[STR].value, dex = c[DEX].value, end = c[END].value;
    // These bands give the WOUNDED and SERIOUS ranges: STR 7, DEX 9 and END 8 print 9-17 and
    // 18-24.
    cp.higherStrDex = std::max(str, dex);
    cp.lowerStrDex = std::min(str, dex);

    // Hit locations: the total split in fifths, rounded up.
    cp.hitTotal = roundDown(str + end + dex);
    // Adding 0.9999 before rounding down rounds up: a total of 24 gives 4.8, so the unit is 5.
    // That makes legs 5, abdomen 6, chest 7, arms 4 and head 6; an arm unit of 1 or less is not
    // lowered.
    cp.locationUnit = roundDown(cp.hitTotal / 5 + 0.9999f);
    const float unit = cp.locationUnit;
    cp.legHits = unit;
    cp.abdomenHits = unit + 1;
    cp.chestHits = unit + 2;
    cp.armHits = unit > 1 ? unit - 1 : unit;
    cp.headHits = unit + 1;

    // Title, centred in 31 columns.
    const std::string title = takeLeft(ch.title, 31);
    const float length = static_cast<float>(title.size());
    // A 10-character title gets 10 columns on the left and 11 on the right, the odd column going
    // right.
    const float titleLeft = roundDown((31 - length) / 2);
    const float titleRight = 31 - length - titleLeft;

    // The main box.
    line(p, {});
    printBoxLine(p, "┌───────────────────────────────┐");
    line(p, {Text(BOX_BAR), Skip(titleLeft), Text(title), Skip(titleRight), Text(BOX_BAR)});
    printBoxLine(p, "├───┬───┬───┬───┬───┬───┬───┬───┤");
    line(p, {boxUsing("│STR│DEX│END│INT│EDU│SOC│M##│A##│", {cp.speed, cp.armour})});
    printBoxLine(p, "├───┼───┼───┼───┼───┼───┼───┴───┤");
    std::vector<PrintItem> cells;
    printCharacteristicCells(p, cells);
    cells.push_back(boxText("│ MINOR │"));
    line(p, cells);
    line(p, {boxUsing("├───┴───┴───┼───┴───┴───┤  <##  │", {end})});
    line(p, {meleeBonus == 0 ? boxText("│MELEE   ") : boxUsing("│MELEE## ", {meleeBonus}),
             boxUsing("##+│TACTICS###+│WOUNDED│", {meleeTarget, tacticsTarget})});
    line(p, {boxUsing("│DODGE   +# │LEADER ###+│## -###│",
                 {cp.dodge, leaderTarget, end + 1, end + cp.higherStrDex})});
    line(p, {boxUsing("│RANGED ###+│MEDIC  ###+│SERIOUS│", {rangedTarget, medicTarget})});
    const float seriousFrom = end + cp.higherStrDex + 1;
    // A serious start of 100 or more takes the three-digit field, so the box keeps its width.
    line(p, {boxUsing("│HEAVY  ###+│ZERO-G ###+", {heavyWeaponsTarget, zeroGTarget}),
             seriousFrom < 100 ? boxUsing("│## ", {seriousFrom}) : boxUsing("│###", {seriousFrom}), Text("-"),
             boxUsing("###│", {end + cp.higherStrDex + cp.lowerStrDex})});
    // Only the Perry Rhodan mode adds the action, size and to-hit row, read from the race table
    // row of ch.raceIndex.
    if (p.state.menu.perryRhodanMode) {
        const RaceRow& race = tableAt(p, p.state.races.rows, ch.raceIndex);
        line(p,
             {boxUsing("│ACTION #.# │SIZE ##.##m│ToHit+#│", {ch.actionRating, race.size, race.toHit})});
    }
    printBoxLine(p, "└───────────┴───────────┴───────┘");

    // The location box: the hit-location roll beside a figure carrying the hit values.
    // Arm values of 10 and more put their tens beside the figure's arms.
    const float armBand = cp.armHits >= 20 ? 20 : cp.armHits >= 10 ? 10 : 0;
    // An arm value of 10 to 19 draws a 1 in this row's tens columns, and 20 or more draws a 2. The
    // arm cells below show the value less that band, so 13 prints 1 above 3.
    const char* const legRow = armBand == 20   ? "│  #+#  Right Leg   │2│ ##  │2│ │"
                               : armBand == 10 ? "│  #+#  Right Leg   │1│ ##  │1│ │"
                                               : "│  #+#  Right Leg   │ │ ##  │ │ │";
    printBoxLine(p, "┌───────────────────────────────┐");
    printBoxLine(p, "│                      ┌───┐    │");
    line(p, {boxUsing("│ ##d6  LOCATION     R │## │ L  │", {2, cp.headHits})});
    line(p, {boxUsing("│  #    Head        ┌─┬┴───┴┬─┐ │", {2})});
    line(p, {boxUsing(legRow, {3, 4, cp.chestHits})});
    line(p, {boxUsing("│  #    Right Arm   │#├─────┤#│ │",
                 {5, cp.armHits - armBand, cp.armHits - armBand})});
    line(p, {boxUsing("│  #    Upper Torso │ │ ##  │ │ │", {6, cp.abdomenHits})});
    line(p, {boxUsing("│  #    Lower Torso └┬┤     ├┬┘ │", {7})});
    line(p, {boxUsing("│  #    Upper Torso  │└──┬──┘│  │", {8})});
    line(p, {boxUsing("│  #    Left Arm     │   │   │  │", {9})});
    line(p, {boxUsing("│ ##+## Left Leg     │## │## │  │", {10, 11, cp.legHits, cp.legHits})});
    line(p, {boxUsing("│ ##    Head         │   │   │  │", {12})});
    printBoxLine(p, "│                    └───┴───┘  │");
    printBoxLine(p, "└───────────────────────────────┘");

    // The damage box.
    printBoxLine(p, "┌─────────┬─────────────────────┐");
    printBoxLine(p, "│DAM <  # │ SCRATCH -1  on any  │");
    printBoxLine(p, "│DAM >  # │ WOUNDED -2 dice roll│");
    printBoxLine(p, "│DAM > 2x#│ MAIMED     NO ACTION│");
    printBoxLine(p, "│DAM > 3x#│ DESTROYED  IN SHOCK!│");
    printBoxLine(p, "└─────────┴─────────────────────┘");
}

}  // namespace zel
