// The race screens and the race choice: the nine races with their built-in modifiers, or,
// in the Perry Rhodan mode, every row of the race table with its body and combat values.
#include <array>
#include <cmath>
#include <string>

#include "console/format.h"
#include "core/errors.h"
#include "core/key_wait.h"
#include "core/print.h"
#include "core/profile.h"
#include "core/shared_routines.h"
#include "core/text_ops.h"
#include "generation.h"

namespace zel {

namespace {

struct RacialModifiers {
    const char* name;
    std::array<float, 6> modifiers;  // STR, DEX, END, INT, EDU, SOC
};

// The races of the standard screen; the key is the row number.
const RacialModifiers RacialModifierTable[10] = {
    {"", {0, 0, 0, 0, 0, 0}},
    {"Human", {0, 0, 0, 0, 0, 0}},
    {"Aslan", {2, -2, 0, 0, 0, 0}},
    {"Darrian", {-1, 1, -1, 1, 2, 0}},
    {"Ithklur", {2, 0, 1, 1, 0, 0}},
    {"K'Kree", {6, 0, 6, 2, 2, 0}},
    {"Vargr", {-1, 1, -1, 0, 0, 0}},
    {"Vargr Urzaeng", {1, 1, 0, -2, 0, 0}},
    {"Vargr Kokasha", {-2, 0, -2, 2, 0, 0}},
    {"Virushi", {8, 2, 8, 0, 0, -2}},
};

// The highest row number the race table has room for.
constexpr int RACE_TABLE_ROOM = 28;

void takeStandardRace(Program& p, int key) {
    Character& c = p.state.character;
    c.raceName = RacialModifierTable[key].name;
    for (int i = 0; i < 6; ++i)
        c.characteristics[i].modifier = RacialModifierTable[key].modifiers[i];
    applyRacialModifiers(p);
}

// The modifiers of a race-table row, as the screen and the choice both set them.
void setRaceRowModifiers(Program& p, const RaceRow& row) {
    Character& c = p.state.character;
    c.profile = "";
    for (int i = STR; i <= EDU; ++i) c.characteristics[i].modifier = 0;
    c.raceName = row.name;
    c.characteristics[DEX].modifier = row.dexterityBonus;
    c.characteristics[STR].modifier = row.strengthBonus;
    c.characteristics[END].modifier = row.enduranceBonus;
    c.characteristics[INT].modifier = row.massClass;
}

// A tenth of the bonus on top of the race's action, kept below the next whole action.
float actionRatingFor(const RaceRow& row, float bonus) {
    float rating = row.actionBase + bonus / 10;
    if (roundDown(rating) > row.actionBase) rating = roundDown(row.actionBase) + 0.9f;
    return rating;
}

float armourFor(Program& p, const RaceRow& row, std::source_location where = std::source_location::current()) {
    return static_cast<float>(
        roundToShort(p, p.state.character.characteristics[END].value * (row.armourBase / 7), where));
}

void showStandardScreen(Program& p) {
    for (int key = 1; key <= 9; ++key) {
        takeStandardRace(p, key);
        const std::string& name = p.state.character.raceName;
        const std::string number = std::to_string(key);
        print(p, {Skip(24), Text(" " + number + ". "), Text(name),
                  Skip(20 - static_cast<float>(name.size())), Text(p.state.character.profile)});
        if (key == 1) print(p, {});
    }
}

void showPerryRhodanScreen(Program& p) {
    Character& c = p.state.character;
    for (Characteristic& ch : c.characteristics) ch.modifier = 0;
    c.raceName = "Human";
    applyRacialModifiers(p);
    print(p, {Skip(28), Text("Human"), Skip(15), Text(c.profile)});
    print(p, {});
    const int count = static_cast<int>(p.state.races.count);
    for (int i = 1; i <= count; ++i) {
        const RaceRow& row = tableAt(p, p.state.races.rows, static_cast<float>(i));
        setRaceRowModifiers(p, row);
        applyRacialModifiers(p);
        const float dm = computeCharacteristicModifier(p, c.characteristics[DEX].value);
        c.actionRating = actionRatingFor(row, dm);
        const float movement = row.speedBase + dm / row.actionBase;
        p.state.combat.armour = armourFor(p, row);
        const float armour = p.state.combat.armour;
        std::vector<PrintItem> entry = {Using(" ##. ", {static_cast<float>(i)}), Text(c.raceName),
                                        Skip(14 - static_cast<float>(c.raceName.size())),
                                        Text(c.profile)};
        if (armour < 1)
            entry.push_back(Text("    "));
        else if (armour < 10)
            entry.push_back(Using(" A# ", {armour}));
        else
            entry.push_back(Using(" A##", {armour}));
        if (c.actionRating >= 2)
            entry.push_back(Using("#x", {roundDown(c.actionRating)}));
        else
            entry.push_back(Text("  "));
        entry.push_back(Using("M##", {movement}));
        if (row.toHit != 0)
            entry.push_back(Using(" TH+#", {row.toHit}));
        else
            entry.push_back(Text("     "));
        entry.push_back(Text(" "));
        print(p, entry, false);
    }
}

bool chooseStandardRace(Program& p) {
    const std::string key = waitForKey(p);
    Character& c = p.state.character;
    c.raceIndex = parseNumber(key);
    // One key gives 0 to 9; anything outside the table's keys means another pass.
    if (c.raceIndex < 1 || c.raceIndex > 9) {
        c.profile = "";
        return true;
    }
    takeStandardRace(p, static_cast<int>(c.raceIndex));
    return false;
}

// A row number of the race table, or 0; anything else is asked for again, since it
// names no row. The old entry is blanked first so that no stale digits stand beside
// the new prompt.
float readRaceNumber(Program& p) {
    bool first = true;
    while (true) {
        if (!first) {
            p.console.moveCursor(23, 37);
            p.console.printText(std::string(44, ' '), false);
        }
        first = false;
        p.console.moveCursor(23, 37);
        print(p, {Text("? ")}, false);
        const float number = p.console.inputValue(InputKind::Number, true).number;
        if (number >= 0 && number <= RACE_TABLE_ROOM && number == std::floor(number)) return number;
    }
}

bool choosePerryRhodanRace(Program& p) {
    Character& c = p.state.character;
    c.raceIndex = readRaceNumber(p);
    if (c.raceIndex == 0) return true;
    const RaceRow& row = tableAt(p, p.state.races.rows, c.raceIndex);
    setRaceRowModifiers(p, row);
    c.raceHitModifier = row.toHit;
    p.state.physique.baseMass = row.mass;
    p.state.combat.armour = armourFor(p, row);
    c.raceSpeed = static_cast<float>(roundToShort(p, row.speedBase));
    c.actionRating = actionRatingFor(row, c.characteristics[DEX].modifier);
    applyRacialModifiers(p);
    return false;
}

}  // namespace

void applyRacialModifiers(Program& p) {
    Character& c = p.state.character;
    std::array<float, 6> totals{};
    for (int i = 0; i < 6; ++i) {
        float& t = totals[i];
        t = c.characteristics[i].value + c.characteristics[i].modifier;
        // Only strength and endurance have a floor: a body needs both to exist at all.
        if ((i == STR || i == END) && t < 1) t = 1;
    }
    c.profile = encodeProfile(p, totals);
    for (Characteristic& ch : c.characteristics) ch.modifier = 0;
}

void showRaceScreen(Program& p) {
    p.state.character.profile = "";
    if (!p.state.menu.perryRhodanMode)
        showStandardScreen(p);
    else
        showPerryRhodanScreen(p);
}

bool chooseRace(Program& p) {
    if (!p.state.menu.perryRhodanMode) return chooseStandardRace(p);
    return choosePerryRhodanRace(p);
}

}  // namespace zel
