// The creature sheet: the animal in one paragraph on the screen, then its document with
// the combat card, its origin, statistics, attack and flight numbers, skills and natural
// weapon, the sheet body and the shared tail.
#include <cmath>

#include "console/format.h"
#include "core/file_statements.h"
#include "core/hits_summary.h"
#include "core/print.h"
#include "core/shared_routines.h"
#include "core/text_ops.h"
#include "creatures/creatures.h"
#include "description.h"

namespace zel {

namespace {

void printOriginLine(Program& p) {
    const AnimalState& a = p.state.animal;
    const float mode = p.state.menu.menuChoice;
    const std::string herd =
        numberText(p, a.numberAppearing) + " x " + a.movementWord + " " + a.behaviour;
    // Modes numbered below the Ruzezivodazu mode print world, terrain and herd on one line. That
    // mode prints the herd alone, justified, and higher modes print no origin.
    if (mode < modeChoice(GeneratorMode::Ruzezivodazu))
        print(p, {Text(a.worldText + ", " + a.terrainName + "," + herd)});
    else if (mode == modeChoice(GeneratorMode::Ruzezivodazu))
        printJustifiedCopy(p, herd);
}

void printSkillLine(Program& p) {
    const BehaviourProfile& b = p.state.behaviour;
    // Negated, so that the field's sign shows as a hyphen before the level (also for 0).
    std::vector<PrintItem> line = {Using("Athletics+# ", {-b.athletics})};
    // Recon and Survival appear only above 0, while Athletics is always listed.
    if (b.recon > 0) line.push_back(Using("Recon+# ", {-b.recon}));
    if (b.survival > 0) line.push_back(Using("Survival+# ", {-b.survival}));
    print(p, line);
}

// The weapon line stays open: the sheet tail's first line break ends it.
void printWeaponLine(Program& p) {
    AnimalState& a = p.state.animal;
    std::vector<PrintItem> line = {Text(a.weaponText), Using("##D6", {a.damageDice})};
    if (a.damagePips != 0) line.push_back(Using("+#", {a.damagePips}));
    const float dexModifier =
        computeCharacteristicModifier(p, p.state.character.characteristics[DEX].value);
    // The target is stored on the animal, and every band is an offset from it: a DEX modifier of 1
    // and melee 2 give 5, and a close modifier of 1 then gives Close 4+.
    a.attackTarget = 8 - dexModifier - p.state.behaviour.melee;
    const float close = a.attackTarget - a.closeModifier;
    // Close is left out when the weapon has no close band or the target falls to -9 or below.
    // Short and Medium appear only between 1 and 12; Extended always appears.
    if (a.closeModifier != NO_BAND && close > -9) line.push_back(Using(", Close##+", {close}));
    line.push_back(Using(", Extended##+", {a.attackTarget - a.extendedModifier}));
    const float shortTarget = a.attackTarget - a.shortModifier;
    if (shortTarget > 0 && shortTarget < 13) line.push_back(Using(", Short##+", {shortTarget}));
    const float mediumTarget = a.attackTarget - a.mediumModifier;
    if (mediumTarget > 0 && mediumTarget < 13) line.push_back(Using(", Medium##+", {mediumTarget}));
    print(p, line, false);
}

}  // namespace

std::string creatureSheetFileName(const std::string& behaviour, const std::string& profile) {
    // The behaviour followed by a comma is passed as the title, so the name follows
    // sheetFileName's rules.
    return sheetFileName(behaviour + ",", profile);
}

std::string composeCreatureParagraph(Program& p) {
    AnimalState& a = p.state.animal;
    CombatProfile& cp = p.state.combat;
    Character& ch = p.state.character;
    const auto& c = ch.characteristics;
    const float dexModifier = computeCharacteristicModifier(p, c[DEX].value);
    // Under second-edition modifiers, the speed is recomputed as the DEX modifier plus 6.
    if (optionOn(p.state.options.secondEditionModifiers)) cp.speed = dexModifier + 6;
    cp.hits = c[STR].value + c[END].value + c[DEX].value;
    const std::string hits =
        hitsAndSpeedText(p, cp.hits, cp.speed) + drivenOffAndUnconsciousText(p, cp.hits);
    // The hits text is appended to the animal's description, and the returned paragraph ends with
    // that description.
    a.description += " " + hits;
    return a.speedWord + " " + a.dietWord + ", the size of a " + a.sizeName + "," + a.armourText +
           "and armed with " + a.weaponText + ". " + a.description;
}

void writeCreatureSheet(Program& p) {
    AnimalState& a = p.state.animal;
    Character& ch = p.state.character;
    CombatProfile& cp = p.state.combat;

    p.console.clearScreen();
    // The paragraph is composed once and printed both on the screen and, after the channel switch,
    // into the report file.
    const std::string paragraph = composeCreatureParagraph(p);
    printJustifiedCopy(p, paragraph);
    ch.sex = 'A';

    openFile(p, creatureSheetFileName(a.behaviour, ch.profile), FileMode::Output);
    // The channel is switched right after the file opens, so everything from the combat card on
    // goes to the report.
    p.state.report.channel = OutputChannel::ReportFile;
    p.console.clearScreen();

    printCombatCard(p);
    for (int i = 0; i < SHEET_CARD_GAP_LINES; ++i) print(p, {});
    printOriginLine(p);
    print(p, {});
    printJustifiedCopy(p, paragraph);
    print(p, {});
    print(p, {Text(ch.profile + ","), Number(a.weight), Text("kg, Speed:"), Number(cp.speed),
              Text(", Armor :"), Number(cp.armour)});
    print(p, {});

    // This is set after the combat card and before printSheetBody, so the body and tail run in
    // creature mode.
    p.state.menu.creatureMode = true;
    printSheetBody(p);

    print(p, {});
    print(p, {Using("Attack ##+/Flight##",
                    {p.state.behaviour.attackValue, p.state.behaviour.flightValue}),
              Text("-")});
    print(p, {});
    printSkillLine(p);
    print(p, {});
    printWeaponLine(p);
    printSheetTail(p);
}

}  // namespace zel
