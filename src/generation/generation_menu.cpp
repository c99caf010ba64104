// The door into the character generators: the submenu, and the profile screen and race
// loop that every generator but point buying goes through.
#include "console/format.h"
#include "core/dice.h"
#include "core/key_wait.h"
#include "core/print.h"
#include "core/profile.h"
#include "core/shared_routines.h"
#include "core/text_ops.h"
#include "generation.h"

namespace zel {

namespace {

// Generator modes of the submenu keys 1 to 4; keys 5 to 9 keep their own value.
float generatorMode(float key) {
    static const float modes[] = {0, modeChoice(GeneratorMode::FastNpc), modeChoice(GeneratorMode::Marine),
                                  modeChoice(GeneratorMode::PointBuy),
                                  modeChoice(GeneratorMode::CareerPackages)};
    if (key >= 1 && key <= 4) return modes[static_cast<int>(key)];
    return key;
}

}  // namespace

float showGenerationMenu(Program& p) {
    MenuState& m = p.state.menu;
    p.console.clearScreen();
    print(p, {Skip(m.indent), Text("Z E L  R P G  Character Generation")});
    for (int i = 0; i < 5; ++i) print(p, {});
    m.indent = m.indent - 3;
    static const char* const items[] = {
        "   1. Fast NPC Generation", "   2. CT Mercenary MARINE Character Generation",
        "   3. MGT2E Point Buy Character Generation", "   4. MGT2E Background & Career Packages"};
    for (int i = 0; i < 4; ++i) {
        print(p, {Skip(m.indent), Text(items[i])});
        if (i < 3) {
            print(p, {});
            print(p, {});
        }
    }
    m.fullSheet = true;
    const float key = parseNumber(waitForKey(p));
    m.menuChoice = generatorMode(key);
    return key;
}

void enterProfile(Program& p) {
    Character& c = p.state.character;
    c.pronoun = 'M';
    p.console.clearScreen();
    p.console.moveCursor(1, 24);
    print(p, {Text("   Z E L  R P G    C h a r G e n")});
    if (p.state.menu.perryRhodanMode) {
        p.console.moveCursor(1, 24);
        print(p, {Text("   Perry Rhodan    C h a r G e n")});
    }
    p.console.moveCursor(3, 24);
    print(p, {Text("  Either insert values for SDEIES")});
    p.console.moveCursor(4, 24);
    print(p, {Text("      or hit ENTER for random    ")});
    p.console.moveCursor(6, 24);
    print(p, {Text("             SDEIES")});
    c.profile = "";
    for (Characteristic& ch : c.characteristics) ch.modifier = 0;
    p.console.moveCursor(8, 36);
    print(p, {Text(" ")}, false);
    const std::string typed = p.console.inputValue(InputKind::Text, true).text;
    if (!typed.empty()) {
        c.profile = typed;
        decodeProfile(p, typed);
    }
    // A typed profile is shown again unchanged on every pass; an empty one means a new
    // roll for every pass.
    do {
        p.console.moveCursor(6, 1);
        if (typed.empty()) rollProfile(p);
        showRaceScreen(p);
    } while (chooseRace(p));
}

void rollProfile(Program& p) {
    for (Characteristic& ch : p.state.character.characteristics) ch.value = rollTwoDice(p);
}

}  // namespace zel
