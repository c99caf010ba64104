#include "program.h"

#include "errors.h"
#include "file_statements.h"
#include "race_table.h"
#include "random.h"
#include "rule_options.h"
#include "skill_catalogue.h"

namespace zel {

Program::Program(Platform& platform_)
    : platform(platform_), console(platform_, [this](ErrorCode c, std::source_location where) {
          raiseError(*this, c, where);
      }) {}

namespace {

// Start-up prints black on bright white.
void prepareScreen(Program& p) {
    p.console.setPaletteColor(1, 255, 255, 255);
    p.console.setColors(0, 1);
    p.console.clearScreen();
}

// The tables the rest of start-up fills, at their sizes and empty. The skill task table's
// rows hold no storage until a task is written into them, so its 301 empty rows are made
// here at every start, like every other table.
void sizeTables(Program& p) {
    p.state.catalogue.capacity = CATALOGUE_CAPACITY;
    p.state.terrains.count = 23;
    p.state.terrains.rows.assign(24, TerrainRow{});
    p.state.terrains.order.assign(24, 0.0f);
    p.state.catalogue.rows.assign(CATALOGUE_TABLE_ROWS, SkillDefinition{});
    p.state.character.skillLevels.assign(CATALOGUE_TABLE_ROWS, 0.0f);
    p.state.catalogue.tasks.assign(CATALOGUE_TABLE_ROWS, SkillTaskRow{});
}

}  // namespace

void resetProgram(Program& p) {
    p.console.reset();
    p.state = State{};
}

void startProgram(Program& p) {
    prepareScreen(p);
    loadRaceTable(p);
    sizeTables(p);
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
