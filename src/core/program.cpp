#include "program.h"

#include <new>

#include "errors.h"
#include "files.h"
#include "main_menu.h"
#include "random.h"
#include "race_table.h"
#include "rule_options.h"
#include "skill_catalogue.h"

namespace zel {

Program::Program(Platform& platform_)
    : platform(platform_), console(platform_, [this](int code) { raiseError(*this, code); }) {}

Program::~Program() { closeFile(*this); }

void resetProgram(Program& p) {
    closeFile(p);
    p.console.reset();
    p.s = State{};
}

int runProgram(Program& p) {
    while (true) {
        try {
            startProgram(p);
        } catch (const RestartRun&) {
            resetProgram(p);
        } catch (const EndRun& end) {
            closeFile(p);
            return end.status;
        } catch (const std::bad_alloc&) {
            closeFile(p);
            p.platform.showFatal("Critical Error #1", "Out of memory");
            return 1;
        }
    }
}

void startProgram(Program& p) {
    p.console.setPaletteColor(1, 255, 255, 255);
    p.console.setColors(0, 1);
    p.console.clearScreen();
    p.s.PI = 3.1415927f;
    loadRaceTable(p);
    p.s.catalogue.capacity = 300;
    p.s.terrains.count = 23;
    p.s.terrains.rows.assign(24, TerrainRow{});
    p.s.terrains.order.assign(24, 0.0f);
    p.s.catalogue.rows.assign(301, SkillDefinition{});
    p.s.character.skillLevels.assign(301, 0.0f);
    // Value-initialised rather than copied from an empty row: the same empty table, built
    // without copying 3311 rows of texts at every start.
    p.s.catalogue.tasks = decltype(p.s.catalogue.tasks)(301);
    readRuleOptions(p);
    loadSkillSynonyms(p);
    p.console.clearScreen();
    seedRandom(p, readTimer(p));
    loadSkillCatalogue(p);
    buildDiceOdds(p);
    buildRankTitles(p);
    showMainMenu(p);
}

void restartProgram(Program&) { throw RestartRun{}; }

void endProgram(Program& p) {
    closeFile(p);
    p.console.confineToBottomRow();
    p.console.printText("", true);
    p.console.printText("Press any key to continue", false);
    p.console.keys().discard();
    while (true) {
        p.console.checkClosed();
        p.platform.waitForKey(p.console.keys(), 100);
        p.console.checkClosed();
        Key k;
        if (p.console.keys().pop(k)) break;
    }
    throw EndRun{0};
}

}  // namespace zel
