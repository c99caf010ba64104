#include "main_menu.h"

#include "creatures/creatures.h"
#include "database/database.h"
#include "generation/generation.h"
#include "print.h"

namespace zel {

void waitForKey(Program& p) {
    std::string key;
    // A key or a closed window wakes the wait at once; the long timeout only keeps an idle
    // menu from waking the processor.
    while (key.empty()) key = p.console.pollKey(500);
    if (parseNumber(key) == 0) key = upperCase(key);
    p.state.menu.lastKey = key;
    if (key == "Q") restartProgram(p);
}

void showMainMenu(Program& p) {
    MenuState& m = p.state.menu;
    p.console.clearScreen();
    m.indent = 22;
    const char* lines[] = {"Z E L  R P G  U t i l i t i e s", "   1. Character Generation",
                           "   2. Character Database",           "   3. Animal Generator",
                           "   4. Combat Simulator",             "   5. Perry Rhodan Chargen",
                           "   6. S T A T T E R"};
    for (int i = 0; i < 7; ++i) {
        print(p, {Skip(m.indent), Text(lines[i])});
        print(p, {});
        if (i < 6) print(p, {});
    }
    waitForKey(p);
    m.menuChoice = parseNumber(m.lastKey);
}

// The one place where the core calls into the tools (the other place that knows them is
// the gathering of their state in state.h): the main menu's choice, dispatched through
// each tool folder's public header.
void runChosenTool(Program& p) {
    MenuState& m = p.state.menu;
    if (m.menuChoice == 0) return;
    m.creatureMode = 0;
    if (m.menuChoice == 6) return showStatterMenu(p);
    if (m.menuChoice == 5) {
        m.menuChoice = 1;
        m.perryRhodanMode = 1;
    }
    if (m.menuChoice == 1) return showGenerationMenu(p);
    if (m.menuChoice == 3) {
        p.console.clearScreen();
        m.creatureMode = 1;
        return showUtilitiesMenu(p);
    }
    m.fullSheet = 1;
    if (m.menuChoice == 4) m.combatSimulator = 1;
    loadCharacter(p);
}

}  // namespace zel
