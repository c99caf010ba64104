// The utilities menu and the first half of the animal generator: world size, terrain,
// movement, diet and behaviour for the animal generator, movement, predator kind, size
// and speed class for the Ruzezivodazu, and the behaviour profile for both.
#include <cmath>

#include "core/dice.h"
#include "core/errors.h"
#include "core/key_wait.h"
#include "core/print.h"
#include "core/random.h"
#include "core/rules_data.h"
#include "core/text_ops.h"
#include "creatures.h"

namespace zel {

namespace {

// The default argument captures the caller's location, so tableAt is handed the caller's place,
// not this helper's, for a bad row number.
TerrainRow& terrainRow(Program& p, float row, std::source_location where = std::source_location::current()) {
    return tableAt(p, p.state.terrains.rows, row, where);
}

void listTerrains(Program& p) {
    const TerrainTable& t = p.state.terrains;
    // The number printed is the list position. The row it names comes from the order table that
    // loadTerrainTable fills, and chooseTerrain maps the typed number back through the same table.
    for (float n = 1; n <= t.count; n += 1) {
        const float row = tableAt(p, p.state.terrains.order, n);
        print(p, {Using("##. ", {n}), Text(terrainRow(p, row).name), Zone()}, false);
        // An empty print follows every third entry, so seven terrains stand in rows 1-3, 4-6 and
        // 7.
        if (std::fmod(n, 3.0f) == 0) print(p, {});
    }
    print(p, {});
    print(p, {});
}

// The Ruzezivodazu's movement question; each repeat stands three columns further left.
void askMovement(Program& p) {
    MenuState& m = p.state.menu;
    print(p, {});
    m.indent -= 3;
    print(p, {});
    print(p, {Skip(m.indent), Text(" (W)alking, (S)wimming or (F)lying")});
    // The key is stored unchecked. nameMovement decides whether it names a movement, and
    // runAnimalGenerator calls this again until it does.
    p.state.animal.movementLetter = waitForKey(p);
}

void chooseKindAndSize(Program& p) {
    AnimalState& a = p.state.animal;
    MenuState& m = p.state.menu;
    // The question repeats while behaviour is empty, so any key other than C, K or P asks again.
    // The diet number 3 is set on each pass; dietArmourModifier later turns it into -2 and
    // dietWeaponModifier into +8.
    while (a.behaviour.empty()) {
        print(p, {});
        a.dietNumber = 3;
        print(p, {Skip(m.indent), Text(" (C)haser, (K)iller, (P)ouncer")});
        const std::string kind = waitForKey(p);
        if (kind == "C") a.behaviour = "Chaser";
        if (kind == "K") a.behaviour = "Killer";
        if (kind == "P") a.behaviour = "Pouncer";
    }
    a.dietWord = "Carnivore";
    print(p, {});
    print(p, {Skip(m.indent), Text(" (S)mall, (M)edium, (L)arge, (X)tra Large, (G)odzilla")});
    // Any other key leaves sizeModifier as it already stands. The value is added to the 2d6 size
    // roll in rollAnimalStatistics, so G alone lifts a roll of 7 past the 20 that the size roll is
    // held to.
    const std::string key = waitForKey(p);
    if (key == "S") a.sizeModifier = -2;
    if (key == "M") a.sizeModifier = 0;
    if (key == "L") a.sizeModifier = 2;
    if (key == "X") a.sizeModifier = 6;
    if (key == "G") a.sizeModifier = 20;
}

void askSpeedClass(Program& p) {
    MenuState& m = p.state.menu;
    print(p, {});
    print(p, {Skip(m.indent), Text(" (S)low, (M)edium, (F)ast, (V)ery fast, (X)tremly fast")});
    const std::string key = waitForKey(p);
    // The key adjusts the speed modifier that applyBehaviourProfile has just set, so this must run
    // after it. M or any other key leaves the modifier unchanged, and V turns a walking Killer's
    // -3 into +1.
    float& speed = p.state.behaviour.speedModifier;
    if (key == "S") speed -= 2;
    if (key == "F") speed += 2;
    if (key == "V") speed += 4;
    if (key == "X") speed += 6;
}

}  // namespace

bool showUtilitiesMenu(Program& p) {
    MenuState& m = p.state.menu;
    print(p, {Skip(m.indent), Text("Z E L  R P G  U t i l i t i e s")});
    for (int i = 0; i < 4; ++i) print(p, {});
    print(p, {Skip(m.indent), Text("   1. Animal Generator")});
    print(p, {});
    print(p, {Skip(m.indent), Text("   2. Ruzezivodazu")});
    print(p, {});
    // A key that parses to 0 returns false. 1 and 2 are replaced by the mode codes from
    // modeChoice, and any other number is kept as typed and still returns true.
    m.menuChoice = parseNumber(waitForKey(p));
    if (m.menuChoice == 0) return false;
    if (m.menuChoice == 1) m.menuChoice = modeChoice(GeneratorMode::WorldAnimal);
    if (m.menuChoice == 2) m.menuChoice = modeChoice(GeneratorMode::Ruzezivodazu);
    return true;
}

void askDietAndBehaviour(Program& p) {
    AnimalState& a = p.state.animal;
    // The movement word is printed here before walkers lose it below, so only this prompt says
    // walking.
    print(p, {Text(" "), Text(a.terrainName), Text(", "), Text(a.movementWord)}, false);
    print(p, {Text(" (H)erbivore, (O)mnivore, (C)arnivore, (S)cavenger")});
    std::string key;
    // Only H, O, C or S ends the wait. The letter is stored as is, and rollBehaviour turns it into
    // the diet word.
    do {
        key = waitForKey(p);
    } while (key != "H" && key != "O" && key != "C" && key != "S");
    a.dietWord = key;
    // Walkers are not called walking in the texts.
    if (a.movementLetter == "W") a.movementWord = "";
    rollBehaviour(p);
    print(p, {});
    // This line shows the behaviour text as read from the data, before the cut below. The Size DM
    // is the terrain's size modifier plus the movement cell's modifier, without the world
    // modifier.
    print(p, {Text(" "), Text(a.terrainName), Text(" "), Text(a.behaviour), Text(", Size DM"),
              Number(a.sizeModifier + a.movementModifier)});
    // The text is kept from its fourth character on, so a 10-character text keeps its last 7.
    // findBehaviour matches this cut text against the table names.
    a.behaviour = takeMiddle(a.behaviour, 4);
}

void loadTerrainTable(Program& p) {
    TerrainTable& t = p.state.terrains;
    // Reading restarts at the TerrainTable data point, so each call reads the same rows of name,
    // two modifiers and movement cells.
    restoreData(p, "TerrainTable");
    for (float i = 1; i <= t.count; i += 1) {
        TerrainRow& row = terrainRow(p, i);
        row.name = readDataText(p);
        row.typeModifier = readDataNumber(p);
        row.sizeModifier = readDataNumber(p);
        row.movementCells = readDataText(p);
    }
    // List order: by first letter only, table order within a letter.
    if (t.order.size() < t.rows.size()) t.order.resize(t.rows.size(), 0);
    float filled = 0;
    // Only the first character is compared, so Plain, Desert and Pampas in table rows 1, 2 and 3
    // give the order 2, 1, 3. A name that does not start with an uppercase A to Z is never placed.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        for (float i = 1; i <= t.count; i += 1) {
            if (takeLeft(terrainRow(p, i).name, 1) != std::string(1, letter)) continue;
            filled += 1;
            tableAt(p, t.order, filled) = i;
        }
    }
}

void chooseTerrain(Program& p, float typed) {
    AnimalState& a = p.state.animal;
    const TerrainTable& t = p.state.terrains;
    // terrainNumber first holds the list position typed and, after the mapping below, the table
    // row.
    a.terrainNumber = typed;
    // Numbers off the list draw a terrain; that includes negative and fractional ones
    // that round below 1, for which the list has no entry.
    if (roundToInteger(p, a.terrainNumber) < 1 || a.terrainNumber > t.count)
        a.terrainNumber = std::floor(t.count * drawRandom(p)) + 1;
    a.terrainNumber = tableAt(p, p.state.terrains.order, a.terrainNumber);
    const TerrainRow& row = terrainRow(p, a.terrainNumber);
    a.terrainName = row.name;
    while (!a.terrainName.empty() && a.terrainName.back() == ' ') a.terrainName.pop_back();
    a.typeModifier = row.typeModifier;
    // Only the terrain's two modifiers are copied here; rollMovementCell later reads the movement
    // cells through the row number.
    a.sizeModifier = row.sizeModifier;
}

void rollMovementCell(Program& p) {
    AnimalState& a = p.state.animal;
    a.movementDie = rollOneDie(p);
    // Each cell is three characters, so a die of 4 takes characters 10 to 12 of the cell string.
    a.movementCell =
        takeMiddle(terrainRow(p, a.terrainNumber).movementCells, (a.movementDie - 1) * 3 + 1, 3);
    a.movementLetter = takeLeft(a.movementCell, 1);
    // The last two characters give the signed modifier, so "+2" becomes 2. The word is cleared so
    // that nameMovement alone sets it from the letter.
    a.movementModifier = parseNumber(takeRight(a.movementCell, 2));
    a.movementWord = "";
}

bool nameMovement(Program& p) {
    AnimalState& a = p.state.animal;
    if (a.movementLetter == "W") a.movementWord = "walking";
    if (a.movementLetter == "S") a.movementWord = "swimming";
    if (a.movementLetter == "F") {
        a.movementWord = "flying";
        // A flyer drops the terrain's size modifier, and rollAnimalStatistics also holds its size
        // roll to 7.
        a.sizeModifier = 0;
    }
    if (a.movementLetter == "A") a.movementWord = "amphibious";
    // This returns false for any letter other than W, S, F or A, which makes runAnimalGenerator
    // ask for the movement again.
    return !a.movementWord.empty();
}

void rollBehaviour(Program& p) {
    AnimalState& a = p.state.animal;
    // The diet number is rolled apart from the diet chosen.
    a.dietNumber = std::floor(4 * drawRandom(p)) + 1;
    static const struct {
        const char* key;
        const char* startPoint;
        const char* word;
    } diets[] = {{"H", "BehaviourTable1", "Herbivore"},
                 {"O", "BehaviourTable2", "Omnivore"},
                 {"C", "BehaviourTable3", "Carnivore"},
                 {"S", "BehaviourTable4", "Scavenger"}};
    for (const auto& d : diets) {
        if (a.dietWord != d.key) continue;
        // Rewinding here makes the reads below start at the first behaviour of that diet. dietWord
        // then becomes the full word.
        restoreData(p, d.startPoint);
        a.dietWord = d.word;
        break;
    }
    a.behaviourRoll = rollTwoDice(p) + a.typeModifier;
    // 2d6 plus the terrain's type modifier is held to 1..13 and sets how many entries are read.
    // Each read overwrites behaviour, so a roll of 9 leaves the ninth entry.
    if (a.behaviourRoll < 1) a.behaviourRoll = 1;
    if (a.behaviourRoll > 13) a.behaviourRoll = 13;
    for (float i = 1; i <= a.behaviourRoll; i += 1) a.behaviour = readDataText(p);
}

void applyBehaviourProfile(Program& p) {
    AnimalState& a = p.state.animal;
    BehaviourProfile& b = p.state.behaviour;
    p.state.character.title = a.behaviour;
    // A name the table lacks leaves every profile value as it stood before this call.
    if (const BehaviourRow* row = findBehaviour(a.behaviour)) {
        a.description = row->sentence;
        b.instinctBonus = row->instinctBonus;
        b.packBonus = row->packBonus;
        b.strengthBonus = row->strengthBonus;
        b.dexterityBonus = row->dexterityBonus;
        b.enduranceBonus = row->enduranceBonus;
        b.speedModifier = row->speedModifier;
        b.minimumSpeedRoll = row->minimumSpeedRoll;
        b.attackValue = row->attackValue;
        b.flightValue = row->flightValue;
        b.athletics = row->athletics;
        b.recon = row->recon;
        b.survival = row->survival;
        b.melee = row->melee;
    }
    // Every animal spends the draw; only a Killer uses it.
    const float coin = drawRandom(p);
    if (a.behaviour == "Killer") {
        if (coin < 0.5f)
            b.strengthBonus = 4;
        else
            b.dexterityBonus = 4;
    }
    // Flying and swimming adjust the table values after they are copied, so the effects stack: a
    // swimming Grazer ends with speed modifier -4 and a minimum of 0.5.
    if (a.movementLetter == "F") {
        b.speedModifier += 2;
        b.minimumSpeedRoll = 2;
    }
    if (a.movementLetter == "S") {
        b.speedModifier -= 2;
        b.minimumSpeedRoll = 0.5f;
    }
    // This is checked last, so a flyer's minimum of 2 is kept while a table minimum of 1 becomes
    // 0.5. rollAnimalStatistics raises any lower speed roll to this minimum.
    if (b.minimumSpeedRoll == 1) b.minimumSpeedRoll = 0.5f;
}

void runAnimalGenerator(Program& p) {
    MenuState& m = p.state.menu;
    AnimalState& a = p.state.animal;
    // The mode is read once. The Ruzezivodazu skips world size, terrain and the movement roll, and
    // asks for the movement instead.
    const bool ruzezivodazu = inGeneratorMode(m, GeneratorMode::Ruzezivodazu);
    print(p, {Skip(18), Text("Z E L  R P G  Animal Generator")});
    m.creatureMode = true;

    if (!ruzezivodazu) {
        print(p, {});
        print(p, {Skip(16), Text("World Size, (S)mall, (M)edium, (L)arge")});
        print(p, {});
        const std::string worldSize = waitForKey(p);
        // Any key but S or L gives a medium world with modifier 0. The modifier is added to the
        // size roll later.
        if (worldSize == "S") {
            a.worldModifier = 1;
            a.worldText = "Small World";
        } else if (worldSize == "L") {
            a.worldModifier = -1;
            a.worldText = "Large World";
        } else {
            a.worldModifier = 0;
            a.worldText = "Medium sized World";
        }
        loadTerrainTable(p);
        listTerrains(p);
        print(p, {Text(" ")}, false);
        // The number typed is a list position, and chooseTerrain draws one for any value off the
        // list.
        chooseTerrain(p, p.console.inputValue(InputKind::Number, true).number);
        rollMovementCell(p);
    } else {
        askMovement(p);
    }
    while (!nameMovement(p)) askMovement(p);

    if (ruzezivodazu)
        chooseKindAndSize(p);
    else
        askDietAndBehaviour(p);

    // The profile must come before askSpeedClass, which adjusts its speed modifier, and before
    // rollAnimalStatistics, which reads all of it.
    applyBehaviourProfile(p);
    if (ruzezivodazu) askSpeedClass(p);
    rollAnimalStatistics(p);
}

}  // namespace zel
