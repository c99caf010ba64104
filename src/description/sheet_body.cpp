// The first half of the record sheet: the combat card, the title line, the profile box,
// the hits ruler, the wound bars, the damage table and the hits summary.
#include <algorithm>
#include <cmath>

#include "console/format.h"
#include "core/errors.h"
#include "core/hits_summary.h"
#include "core/print.h"
#include "core/profile.h"
#include "core/shared_routines.h"
#include "core/text_ops.h"
#include "description.h"

namespace zel {

namespace {

// Under the second-edition modifiers the speed follows DEX (or, for Perry Rhodan, the
// race); otherwise it stays what the caller or the record gave.
void applySpeedRule(Program& p) {
    // cp is a reference to the shared combat profile, so the speed set here stays for the card,
    // the damage table and the hits summary that read it afterwards.
    CombatProfile& cp = p.state.combat;
    // With the option off the function returns at once, and a speed already set (or still 0)
    // stands.
    if (!optionOn(p.state.options.secondEditionModifiers)) return;
    // The base 6 plus the DEX modifier; a modifier of +1, for example, gives speed 7.
    cp.speed = 6 + computeCharacteristicModifier(p, p.state.character.characteristics[DEX].value);
    // Perry Rhodan mode replaces the DEX result with the race's speed, so it has to come after the
    // line above.
    if (p.state.menu.perryRhodanMode) cp.speed = p.state.character.raceSpeed;
}

// Prints a six-column box of headings and values, and under some options a row of modifiers or
// card targets; creature mode changes the last two headings and values.
void printProfileBox(Program& p) {
    const bool creature = p.state.menu.creatureMode;
    const RuleOptions& o = p.state.options;
    const Character& ch = p.state.character;
    const auto& c = ch.characteristics;
    // A creature's last two cells hold its instinct and pack.
    const float values[6] = {c[STR].value,
                             c[DEX].value,
                             c[END].value,
                             c[INT].value,
                             creature ? ch.instinct : c[EDU].value,
                             creature ? ch.pack : c[SOC].value};

    printBoxLine(p, "┌───────────┬───────────┬───────────┬───────────┬───────────┬───────────┐");
    // Vargr only changes the last heading to CHA; its cell still holds the SOC value.
    if (creature)
        printBoxLine(p, "│    STR    │    DEX    │    END    │    INT    │    INS    │    PCK    │");
    else
        print(p,
              {boxText("│    STR    │    DEX    │    END    │    INT    │    EDU    │"),
               boxText(ch.raceName == "Vargr" ? "    CHA    │" : "    SOC    │")});
    printBoxLine(p, "├───────────┼───────────┼───────────┼───────────┼───────────┼───────────┤");
    // A character's first cell has room for three digits and a creature's for two; both patterns
    // take the same six values.
    print(p, {boxUsing(creature
                      ? "│    ##     │    ##     │    ##     │    ##     │    ##     │    ##     │"
                      : "│   ###     │    ##     │    ##     │    ##     │    ##     │    ##     │",
                  {values, values + 6})});

    // The extra row is left out when task modifiers are off and no card adjustments are set, or
    // whenever characteristic targets are on.
    const bool noRow =
        (optionOn(o.taskModifiersOff) && !optionSet(o.combatCardAdjustments)) ||
        optionOn(o.characteristicTargets);
    if (!noRow) {
        printBoxLine(p, "├───────────┼───────────┼───────────┼───────────┼───────────┼───────────┤");
        std::vector<PrintItem> row;
        // Each cell shows 10 minus half the value rounded down; STR 9 gives 10 - 4 = 6, printed as
        // "6+", and a bar closes the row.
        if (optionSet(o.combatCardAdjustments)) {
            for (float v : values) row.push_back(boxUsing("│    ##+    ", {10 - roundDown(v / 2)}));
            row.push_back(Text(BOX_BAR));
        } else {
            // Each cell shows the characteristic modifier, or stays blank where it is 0; STR (k 0)
            // and END (k 2) get the wider "+##" field, and the cell at k 5 adds the closing bar.
            for (int k = 0; k < 6; ++k) {
                const float m = computeCharacteristicModifier(p, values[k]);
                const bool last = k == 5;
                if (m == 0)
                    row.push_back(boxText(last ? "│           │" : "│           "));
                else if (k == 0 || k == 2)
                    row.push_back(boxUsing("│   +##     ", {m}));
                else
                    row.push_back(boxUsing(last ? "│    +#     │" : "│    +#     ", {m}));
            }
        }
        print(p, row);
    }
    printBoxLine(p, "└───────────┴───────────┴───────────┴───────────┴───────────┴───────────┘");
}

// The hits ruler counts down from the hits to 0, marking where the character is driven
// off and where he falls unconscious.
void printHitsRuler(Program& p, float hits) {
    // The centring width that is handed to printCentredInBox for each of the four rows.
    const float width = 71;
    std::string gap;
    // Each divisor with hits below 71/divisor adds one blank after every column, so small totals
    // spread wider: hits 20 falls under 35.5 and 23.7 but not under 17.75, which gives two blanks.
    for (float divisor : {2.0f, 3.0f, 4.0f, 5.0f})
        if (hits < width / divisor) gap += ' ';
    // Hits 27 puts D at 13, and U wherever roundToShort places 2.7.
    const float driveOffPoint = roundDown(hits / 2);
    const float unconsciousPoint = static_cast<float>(roundToShort(p, hits / 10));

    std::string tens, units, ticks, letters;
    // One column per number, counting down from the hits and ending at 0.
    for (float i = hits; i >= 0; i -= 1) {
        const float n = std::fabs(i);
        // Only a multiple of ten shows a digit in the tens row, taken as the second character of
        // its number text; every other number shows a blank.
        tens += (n / 10 == std::floor(n / 10) ? takeMiddle(numberText(p, n), 2, 1) : " ") + gap;
        units += takeRight(numberText(p, i), 1) + gap;
        // Both points get a tick; where they fall on the same number, the letter row shows U,
        // because that test comes first.
        ticks += (i == driveOffPoint || i == unconsciousPoint ? BOX_BAR : " ") + gap;
        letters += std::string(i == unconsciousPoint ? "U" : i == driveOffPoint ? "D" : " ") + gap;
    }
    printBoxLine(p, "┌───────────────────────────────────────────────────────────────────────┐");
    printCentredInBox(p, tens, width);
    printCentredInBox(p, units, width);
    printCentredInBox(p, ticks, width);
    printCentredInBox(p, letters, width);
    printBoxLine(p, "└───────────────────────────────────────────────────────────────────────┘");
}

// The rating bars hand the row's value itself to printRatingBar, which caps it at 59 for
// what follows; only the armour goes as a copy.
void printWoundBars(Program& p) {
    Character& ch = p.state.character;
    CombatProfile& cp = p.state.combat;
    auto& c = ch.characteristics;
    const char* const separator =
        "├───────────┼───────────────────────────────────────────────────────────┤";
    // These are taken before any bar runs, so they come from the uncapped STR and DEX, and the
    // bars below may cap these stored copies.
    cp.higherStrDex = std::max(c[STR].value, c[DEX].value);
    cp.lowerStrDex = std::min(c[STR].value, c[DEX].value);
    printBoxLine(p, "┌───────────┬───────────────────────────────────────────────────────────┐");
    // The armour row and its separator appear only when the armour is not 0.
    if (cp.armour != 0) {
        print(p, {boxUsing("│ARMOR   ## │", {cp.armour})}, false);
        float armour = cp.armour;
        printRatingBar(p, armour);
        printBoxLine(p, separator);
    }
    print(p, {boxUsing("│MINOR   ## │", {c[END].value})}, false);
    // Because END itself is passed, a value above 59 stays at 59 afterwards, and printDamageTable,
    // which runs next in printSheetBody, reads it that way.
    printRatingBar(p, c[END].value);
    printBoxLine(p, separator);
    print(p, {boxUsing("│WOUNDED ## │", {cp.higherStrDex})}, false);
    printRatingBar(p, cp.higherStrDex);
    printBoxLine(p, separator);
    print(p, {boxUsing("│SERIOUS ## │", {cp.lowerStrDex})}, false);
    printRatingBar(p, cp.lowerStrDex);
    printBoxLine(p, "└───────────┴───────────────────────────────────────────────────────────┘");
}

void printDamageTable(Program& p) {
    const Character& ch = p.state.character;
    const auto& c = ch.characteristics;
    const float end = c[END].value, speed = p.state.combat.speed;
    const float hitModifier = ch.raceHitModifier;
    const char* const separator =
        "├───────────┼──────────────┼──────────────┼──────────────┼──────────────┤";
    printBoxLine(p, "┌───────────┬──────────────┬──────────────┬──────────────┬──────────────┐");
    // The location fields show the race hit modifier minus 3, 2 and 1; a modifier of 5 gives head
    // +2, arms +3 and legs +4.
    print(p, {boxUsing("│  DAMAGE   │ 1 = HEAD [+#]│ 2 = ARMS [+#]│ 3-5 = TORSO  │ 6 = LEGS [+#]│",
                  {hitModifier - 3, hitModifier - 2, hitModifier - 1})});
    printBoxLine(p, separator);
    // With END 9: minor below 5, major above 4, severe above 9.
    print(p, {boxUsing("│<## Minor  │      ---     │      ---     │      ---     │  Speed ## m  │",
                  {roundDown(end / 2) + 1, speed})});
    printBoxLine(p, separator);
    printBoxLine(p, "│           │    DM-1      │     DM-1     │  DM-1 on all │  DM-1 on all │");
    print(p, {boxUsing("│>## MAJOR  │              │on all actions│ phys. checks │  move checks │",
                  {roundDown(end / 2)})});
    // The speed falls to 5/6 and 4/6, rounded down; speed 6 gives 5 and 4.
    print(p, {boxUsing("│           │on all checks │involving arms│  Speed ## m  │  Speed ## m  │",
                  {roundDown(speed / 6 * 5), roundDown(speed / 6 * 4)})});
    printBoxLine(p, separator);
    printBoxLine(p, "│           │    DM-2      │     DM-2     │  DM-2 on all │ Leg disabled │");
    print(p, {boxUsing("│>## SEVERE │              │on all actions│ phys. checks │              │",
                  {end})});
    printBoxLine(p, "│           │on all checks │involving arms│  Speed  1 m  │  Speed  1 m  │");
    printBoxLine(p, separator);
    printBoxLine(p, "│           │              │ Arm crippled!│              │ Leg crippled!│");
    // The last band runs from twice END up to END + STR + DEX, the same sum as totalHits.
    print(p, {boxUsing("│### to###  │", {2 * end, end + c[STR].value + c[DEX].value}),
              boxText(" UNCONSCIOUS! │              │Incapacitated!│              │")});
    printBoxLine(p, "│           │              │  No Action!  │              │  No Movement!│");
    printBoxLine(p, "└───────────┴──────────────┴──────────────┴──────────────┴──────────────┘");
}

// The hits are STR + END + DEX; 7, 8 and 9 give 24.
float totalHits(const Program& p) {
    const auto& c = p.state.character.characteristics;
    return c[STR].value + c[END].value + c[DEX].value;
}

}  // namespace

void printCharacterSheet(Program& p) {
    Character& ch = p.state.character;
    // Speed and hits are set before the card, and printSheetBody sets them again, since the
    // creature sheet calls it without this function.
    applySpeedRule(p);
    p.state.combat.hits = totalHits(p);
    p.console.clearScreen();
    printCombatCard(p);
    for (int i = 0; i < SHEET_CARD_GAP_LINES; ++i) print(p, {});

    // The profile again, from the values the card decoded.
    encodeCharacterProfile(p);

    std::vector<PrintItem> titleLine;
    // Builds "title - rank profile", each part only where present; a rank of 0 or less leaves out
    // the rank title, which is looked up in rankTitles by rank.
    if (!ch.title.empty()) titleLine.push_back(Text(ch.title + " - "));
    if (ch.rank > 0) titleLine.push_back(Text(tableAt(p, p.state.rankTitles.title, ch.rank) + " "));
    titleLine.push_back(Text(ch.profile));
    print(p, titleLine);
    print(p, {});
    printSheetBody(p);
}

void printSheetBody(Program& p) {
    CombatProfile& cp = p.state.combat;
    applySpeedRule(p);
    cp.hits = totalHits(p);
    // The summary is kept in the combat profile and printed only at the end, after the damage
    // table.
    cp.hitsSummary = hitsAndSpeedText(p, cp.hits, cp.speed) +
                     drivenOffAndUnconsciousText(p, cp.hits);
    printProfileBox(p);

    // A speed nobody set defaults here, after the card and the summary have shown it.
    if (cp.speed == 0)
        cp.speed =
            6 + computeCharacteristicModifier(p, p.state.character.characteristics[DEX].value);

    // The ruler, the bars and the table print in this order; the table sees the speed after the
    // default above and END after the bars may have capped it.
    printHitsRuler(p, cp.hits);
    printWoundBars(p);
    printDamageTable(p);
    print(p, {});
    print(p, {Text(cp.hitsSummary)});
    print(p, {});
}

}  // namespace zel
