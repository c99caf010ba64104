#include "program.h"

#include "errors.h"
#include "files.h"
#include "random.h"
#include "race_table.h"
#include "rule_options.h"
#include "skill_catalogue.h"

namespace zel {

Program::Program(Platform& platform_)
    : platform(platform_),
      console(platform_, [this](ErrorCode c, std::source_location where) { raiseError(*this, c, where); }) {}

void resetProgram(Program& p) {
    closeFile(p);
    p.console.reset();
    // The skill task table is by far the largest: its rows are released like every other
    // table, but its storage stays for the next start-up, which would otherwise allocate
    // and clear three quarters of a megabyte of fresh memory at every restart.
    auto tasks = std::move(p.state.catalogue.tasks);
    tasks.clear();
    p.state = State{};
    p.state.catalogue.tasks = std::move(tasks);
}

void startProgram(Program& p) {
    p.console.setPaletteColor(1, 255, 255, 255);
    p.console.setColors(0, 1);
    p.console.clearScreen();
    loadRaceTable(p);
    p.state.catalogue.capacity = CATALOGUE_CAPACITY;
    p.state.terrains.count = 23;
    p.state.terrains.rows.assign(24, TerrainRow{});
    p.state.terrains.order.assign(24, 0.0f);
    p.state.catalogue.rows.assign(CATALOGUE_TABLE_ROWS, SkillDefinition{});
    p.state.character.skillLevels.assign(CATALOGUE_TABLE_ROWS, 0.0f);
    // Value-initialised rather than copied from an empty row: the same empty table, built
    // without copying 3311 rows of texts at every start, in the storage a restart kept.
    p.state.catalogue.tasks.clear();
    p.state.catalogue.tasks.resize(CATALOGUE_TABLE_ROWS);
    readRuleOptions(p);
    loadSkillSynonyms(p);
    p.console.clearScreen();
    seedRandom(p, readTimer(p));
    loadSkillCatalogue(p);
    buildDiceOdds(p);
    buildRankTitles(p);
}

void restartProgram(Program&) { throw RestartRun{}; }

void endProgram(Program& p) {
    closeFile(p);
    p.console.confineToBottomRow();
    p.console.printText("", true);
    p.console.printText("Press any key to continue", false);
    // Only a key pressed after the prompt shows counts.
    p.console.discardKeys();
    while (p.console.pollKey(100).empty()) {
    }
    throw EndRun{0};
}

}  // namespace zel
