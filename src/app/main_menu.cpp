#include "main_menu.h"

#include "console/format.h"
#include "core/key_wait.h"
#include "core/print.h"
#include "roads.h"

namespace zel {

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
    m.menuChoice = parseNumber(waitForKey(p));
}

void runChosenTool(Program& p) {
    MenuState& m = p.state.menu;
    if (m.menuChoice == 0) return;
    m.creatureMode = false;
    if (m.menuChoice == 6) return runStatterTools(p);
    if (m.menuChoice == 5) {
        m.menuChoice = 1;
        m.perryRhodanMode = true;
    }
    if (m.menuChoice == 1) return generateAndDescribe(p);
    if (m.menuChoice == 3) {
        p.console.clearScreen();
        m.creatureMode = true;
        return generateAnimal(p);
    }
    // 2, 4, 7, 8 and 9: a record from the database; the loader's successor is the only
    // difference of 4, and the other keys stay in menuChoice for the sheet to read.
    m.fullSheet = true;
    loadAndUse(p, m.menuChoice == 4 ? RecordUse::CombatSimulator : RecordUse::RecordSheet);
}

}  // namespace zel
