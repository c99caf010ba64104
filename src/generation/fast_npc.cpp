// The fast NPC generator: sex, relation, kind and experience, then one of eight fixed
// skill packages.
#include <array>
#include <string>

#include "console/format.h"
#include "core/dice.h"
#include "core/key_wait.h"
#include "core/print.h"
#include "core/profile.h"
#include "core/random.h"
#include "core/shared_routines.h"
#include "core/text_ops.h"
#include "generation.h"

namespace zel {

namespace {

// How a package level comes about: a fixed number, or a fresh draw r scaled, rounded
// and raised by the base.
enum class LevelForm { Fixed, FloorOf2r, FloorOf3r, NearestOf3r, NearestOf2r };

// One skill of a package. Unfilled entries of the seven-slot array keep the default null name, so
// the list ends at the first of them.
struct PackageSkill {
    const char* name = nullptr;  // nullptr ends the list
    LevelForm form = LevelForm::Fixed;
    float base = 0;
};

// One raise of a package. Unfilled entries keep characteristic -1, which ends the list. The amount
// is added to the characteristic's value, not to its modifier.
struct CharacteristicRaise {
    int characteristic = -1;  // -1 ends the list
    float amount = 0;
};

// One row for each pair of combatant flag and experience key. applyNpcPackage takes the first row
// whose flag and level both match.
struct NpcPackage {
    bool combatant;
    const char* level;  // the experience key
    const char* title;
    // Seven slots, because the elite soldier fills all seven.
    std::array<PackageSkill, 7> skills;
    std::array<CharacteristicRaise, 3> raises;
};

// Eight packages: the four civilian ones first, then the four soldier ones, each group in the
// order G, A, X, E. An empty raises list leaves the characteristics as they were rolled.
const NpcPackage NPC_PACKAGES[] = {
    {false,
     "G",
     "Civilian, Green",
     {{{"Drive (Wheel)", LevelForm::Fixed, 0}, {"Carouse", LevelForm::Fixed, 0}}},
     {}},
    {false,
     "A",
     "Civilian, Average",
     {{{"Drive (Wheel)", LevelForm::Fixed, 0}, {"Carouse", LevelForm::Fixed, 0}, {"Trade", LevelForm::Fixed, 1}}},
     {{{INT, 1}}}},
    {false,
     "X",
     "Civilian, Experienced",
     {{{"Drive (Wheel)", LevelForm::Fixed, 1},
       {"Carouse", LevelForm::Fixed, 1},
       {"Trade", LevelForm::Fixed, 1},
       {"Admin", LevelForm::FloorOf2r, 1}}},
     {{{INT, 2}, {EDU, 1}}}},
    {false,
     "E",
     "Civilian, Elite",
     {{{"Drive (Wheel)", LevelForm::FloorOf2r, 2},
       {"Carouse", LevelForm::FloorOf2r, 2},
       {"Trade", LevelForm::FloorOf2r, 2},
       {"Investigate", LevelForm::FloorOf2r, 2},
       {"Admin", LevelForm::FloorOf3r, 2}}},
     {{{INT, 3}, {EDU, 2}, {SOC, 1}}}},
    {true,
     "G",
     "Soldier, Green",
     {{{"Gun Combat", LevelForm::Fixed, 0}, {"Melee", LevelForm::Fixed, 0}, {"Drive (Wheel)", LevelForm::Fixed, 0}}},
     {}},
    {true,
     "A",
     "Soldier, Average",
     {{{"Gun Combat", LevelForm::Fixed, 1},
       {"Melee", LevelForm::Fixed, 0},
       {"Drive (Wheel)", LevelForm::Fixed, 0},
       {"Recon", LevelForm::Fixed, 0}}},
     {{{DEX, 1}}}},
    {true,
     "X",
     "Soldier, Experienced",
     {{{"Gun Combat", LevelForm::FloorOf2r, 2},
       {"Melee", LevelForm::FloorOf2r, 1},
       {"Drive (Wheel)", LevelForm::FloorOf2r, 1},
       {"Heavy Weapons", LevelForm::FloorOf2r, 1}}},
     {{{DEX, 2}, {END, 1}}}},
    {true,
     "E",
     "Soldier, Elite",
     {{{"Gun Combat", LevelForm::NearestOf3r, 2},
       {"Melee", LevelForm::NearestOf3r, 1},
       {"Drive (Wheel)", LevelForm::NearestOf3r, 1},
       {"Heavy Weapons", LevelForm::NearestOf3r, 1},
       {"Tactics", LevelForm::NearestOf3r, 1},
       {"Leader", LevelForm::NearestOf3r, 1},
       {"Medic", LevelForm::NearestOf2r, 1}}},
     {{{DEX, 3}, {END, 2}, {STR, 1}}}},
};

// Each drawn form takes one fresh drawRandom, in the order of the package's list, so the order of
// the skills decides which draw each one gets. Example: Admin of the experienced civilian is
// FloorOf2r with base 1. A draw of 0.7 gives roundDown(1.4) = 1, so the level is 2. Any draw below
// 0.5 gives level 1.
float packageLevel(Program& p, const PackageSkill& skill) {
    switch (skill.form) {
        case LevelForm::Fixed:
            break;
        case LevelForm::FloorOf2r:
            return roundDown(2 * drawRandom(p)) + skill.base;
        case LevelForm::FloorOf3r:
            return roundDown(3 * drawRandom(p)) + skill.base;
        case LevelForm::NearestOf3r:
            // Example: Gun Combat of the elite soldier has base 2. A draw of 0.6 gives 3 × 0.6 =
            // 1.8, which goes through roundToShort before the base is added.
            return static_cast<float>(roundToShort(p, 3 * drawRandom(p))) + skill.base;
        case LevelForm::NearestOf2r:
            return static_cast<float>(roundToShort(p, 2 * drawRandom(p))) + skill.base;
    }
    // A trained skill at level 0 is marked 0.1, so that it still counts as trained.
    return skill.base == 0 ? 0.1f : skill.base;
}

// True only for a key of exactly one character that appears in keys. "A" passes "ACRE", while an
// empty key or "AC" fails, so the loops that call this ask again.
bool isOneOf(const std::string& key, const char* const keys) {
    return key.size() == 1 && std::string(keys).find(key[0]) != std::string::npos;
}

// The caller's source location is passed on to both console calls.
void printPrompt(Program& p, float row, float column, const char* text, std::source_location where = std::source_location::current()) {
    p.console.moveCursor(row, column, where);
    print(p, {Text(text)}, true, where);
}

}  // namespace

void askSex(Program& p) {
    Character& c = p.state.character;
    // The standard race screen stays visible under the prompt; the Perry Rhodan one fills
    // the rows the prompt needs.
    if (p.state.menu.perryRhodanMode) p.console.clearScreen();
    printPrompt(p, 20, 31, " (M)ale / (F)emale");
    // Any key is stored as the sex; no loop checks it.
    c.sex = waitForKey(p);
    decodeProfile(p, c.profile);
}

void chooseRelation(Program& p) {
    Character& c = p.state.character;
    std::string key;
    // The prompt is drawn again on every pass, until the key is one of A, C, R or E.
    do {
        printPrompt(p, 22, 22, " (A)lly, (C)ontact, (R)ival, (E)nemy");
        key = waitForKey(p);
    } while (!isOneOf(key, "ACRE"));
    // Each roll draws its first value before its second; the two-dice rolls of allies and
    // enemies round once over the sum.
    if (key == "A") {
        c.relation = "Ally";
        c.affinity = rollTwoDiceRoundedTogether(p);
        c.enmity = 0;
    } else if (key == "C") {
        c.relation = "Contact";
        c.affinity = rollOneDie(p) + 1;
        c.enmity = rollOneDie(p) - 1;
    } else if (key == "R") {
        c.relation = "Rival";
        // Each draw gives roundDown(6r + 1), which is 1 to 6 for r below 1. Example: a draw of 0.5
        // gives an affinity of 4, and a second draw of 0.5 gives an enmity of 4 + 2 = 6.
        c.affinity = roundDown(6 * drawRandom(p) + 1) + 1 - 1;
        c.enmity = roundDown(6 * drawRandom(p) + 1) + 1 + 1;
    } else {
        c.relation = "Enemy";
        c.enmity = rollTwoDiceRoundedTogether(p);
        c.affinity = 0;
    }
}

// The key comes back unchecked. The caller compares it with FINISH_AS_IT_STANDS, and
// applyNpcPackage treats any key but N as a combatant.
std::string chooseNpcKind(Program& p) {
    printPrompt(p, 22, 22, " (C)ombat or (N)on-combat NPC or (F)inish?    ");
    return waitForKey(p);
}

// The key goes straight into experienceKey, in the same letters as NpcPackage.level. It is asked
// for again until it is G, A, X or E.
void chooseExperience(Program& p) {
    do {
        printPrompt(p, 22, 18, " (G)reen, (A)verage, E(X)pierienced, (E)lite     ");
        p.state.character.experienceKey = waitForKey(p);
    } while (!isOneOf(p.state.character.experienceKey, "GAXE"));
}

void applyNpcPackage(Program& p, const std::string& kind) {
    Character& c = p.state.character;
    // Any kind but "N", an unexpected key included, selects a soldier package.
    const bool combatant = kind != "N";
    for (const NpcPackage& package : NPC_PACKAGES) {
        if (package.combatant != combatant || c.experienceKey != package.level) continue;
        c.title = package.title;
        // Entries start at slot 1, where finishCharacter's loop also begins. Slots beyond the
        // package's own skills keep whatever they held before.
        int slot = 1;
        for (const PackageSkill& skill : package.skills) {
            if (skill.name == nullptr) break;
            c.skillEntries[slot].name = skill.name;
            c.skillEntries[slot].level = packageLevel(p, skill);
            ++slot;
        }
        for (const CharacteristicRaise& raise : package.raises) {
            if (raise.characteristic < 0) break;
            // The raise goes onto the value itself; the modifiers are left untouched.
            c.characteristics[raise.characteristic].value += raise.amount;
        }
        // Only the first matching package is applied. With no match, the title, the skills and the
        // characteristics all stay as they were.
        return;
    }
}

}  // namespace zel
