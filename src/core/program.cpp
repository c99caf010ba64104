#include "program.h"

#include "errors.h"
#include "files.h"
#include "random.h"
#include "race_table.h"
#include "rule_options.h"
#include "skill_catalogue.h"
#include "start_tables.h"

namespace zel {

Program::Program(Platform& platform_)
    : platform(platform_),
      console(platform_, [this](ErrorCode c, std::source_location where) { raiseError(*this, c, where); }) {}

namespace {

// Start-up prints black on bright white.
void prepareScreen(Program& p) {
    p.console.setPaletteColor(1, 255, 255, 255);
    p.console.setColors(0, 1);
    p.console.clearScreen();
}

// The tables the rest of start-up fills, at their sizes and empty. Kept tables make the
// whole catalogue equal to theirs later on, whatever it holds: it is left to them.
void sizeTables(Program& p, const StartTables* kept) {
    p.state.terrains.count = 23;
    p.state.terrains.rows.assign(24, TerrainRow{});
    p.state.terrains.order.assign(24, 0.0f);
    p.state.character.skillLevels.assign(CATALOGUE_TABLE_ROWS, 0.0f);
    if (kept) return;
    p.state.catalogue.capacity = CATALOGUE_CAPACITY;
    p.state.catalogue.rows.assign(CATALOGUE_TABLE_ROWS, SkillDefinition{});
    // Value-initialised rather than copied from an empty row: the same empty table, built
    // without copying 3311 rows of texts at every start, in the storage a restart kept.
    p.state.catalogue.tasks.clear();
    p.state.catalogue.tasks.resize(CATALOGUE_TABLE_ROWS);
}

// Kept tables stand for this program's loading only when read from the block it reads.
const StartTables* keptTablesOf(const Program& p) {
    return p.startTables && p.startTables->rules == p.rules ? p.startTables : nullptr;
}

// The race rows print as they load; kept, they are taken with the page their printing
// leaves, but only onto the very page that printing started from. Like the printing, they
// end the run when the window is gone. Where a line entry's cursor last stood is set by
// line entries alone, and printing neither reads nor moves it: it stays as it is.
void startRaceTable(Program& p, const StartTables* kept) {
    if (!kept) {
        loadRaceTable(p);
        return;
    }
    Console::Page page = p.console.page();
    const int entryRow = page.screen.cursorRow, entryColumn = page.screen.cursorColumn;
    page.screen.cursorRow = kept->pageBeforeRaces.screen.cursorRow;
    page.screen.cursorColumn = kept->pageBeforeRaces.screen.cursorColumn;
    if (!(page == kept->pageBeforeRaces)) {
        loadRaceTable(p);
        return;
    }
    p.console.checkClosed();
    // Compared first, as the catalogue's rows are: a run seldom changes them.
    if (!(p.state.races == kept->races)) p.state.races = kept->races;
    p.state.dataCursor = kept->cursorAfterRaces;
    page = kept->pageAfterRaces;
    page.screen.cursorRow = entryRow;
    page.screen.cursorColumn = entryColumn;
    p.console.setPage(page);
}

// Kept, the synonyms are taken by the loading's own loop, reading the kept lists instead
// of the rules data: the same entries written, the rest left as they are.
void startSkillSynonyms(Program& p, const StartTables* kept) {
    if (!kept) {
        loadSkillSynonyms(p);
        return;
    }
    for (std::size_t g = 0; g < kept->synonyms.lists.size(); ++g) {
        auto& list = p.state.synonyms.lists[g];
        for (std::size_t i = 1; i < list.size(); ++i) {
            if (list[i] != kept->synonyms.lists[g][i]) list[i] = kept->synonyms.lists[g][i];
            if (list[i] == "END") {
                p.state.synonyms.counts[g] = static_cast<float>(i - 1);
                break;
            }
        }
    }
    p.state.dataCursor = kept->cursorAfterSynonyms;
}

// A task's texts emptied where they stand, their storage kept for the next copy into them.
// Nearly every task is empty already: only looked at then, not written.
void emptyTask(SkillTask& task) {
    if (task.difficulty.empty() && task.dice.empty() && task.time.empty() && task.characteristic1.empty() &&
        task.characteristic2.empty() && task.title.empty() && task.text.empty())
        return;
    task.difficulty.clear();
    task.dice.clear();
    task.time.clear();
    task.characteristic1.clear();
    task.characteristic2.clear();
    task.title.clear();
    task.text.clear();
}
static_assert(sizeof(SkillTask) == 7 * sizeof(std::string), "emptyTask empties every text of a task");

// Kept, the catalogue is made equal to theirs in place: the rows and tasks loading fills are
// copied in where they differ (into the storage their texts had before), every other task is
// emptied. Copying the whole table (301 rows and 3311 tasks of seven texts, nine in ten of
// them empty) took longer than all the rest of a restart; and a run seldom changes the
// filled ones, which a comparison finds quicker than a copy would rewrite them.
void startSkillCatalogue(Program& p, const StartTables* kept) {
    if (!kept) {
        loadSkillCatalogue(p);
        return;
    }
    SkillCatalogue& to = p.state.catalogue;
    const SkillCatalogue& from = kept->catalogue;
    to.capacity = from.capacity;
    to.count = from.count;
    to.rows.resize(from.rows.size());
    static const SkillDefinition emptyRow{};
    for (std::size_t row = 0; row < from.rows.size(); ++row) {
        if (kept->filledRows[row]) {
            if (!(to.rows[row] == from.rows[row])) to.rows[row] = from.rows[row];
        } else if (!(to.rows[row] == emptyRow))
            to.rows[row] = emptyRow;
    }
    to.tasks.resize(from.tasks.size());
    // The filled tasks are listed in the table's order.
    auto filled = kept->filledTasks.begin();
    for (std::size_t row = 0; row < to.tasks.size(); ++row) {
        for (std::size_t task = 0; task < to.tasks[row].size(); ++task) {
            SkillTask& text = to.tasks[row][task];
            if (filled == kept->filledTasks.end() || *filled != std::pair{row, task}) {
                emptyTask(text);
                continue;
            }
            if (!(text == from.tasks[row][task])) text = from.tasks[row][task];
            ++filled;
        }
    }
    p.state.dataCursor = kept->cursorAfterCatalogue;
}

// The platform of the program that builds kept tables: nothing to show, no keys, and a
// No to any runtime error, which ends the building.
class NoScreenPlatform : public Platform {
public:
    void present(const ScreenImage&) override {}
    std::optional<Key> nextKey(int) override { return std::nullopt; }
    void discardKeys() override {}
    bool closed() override { return false; }
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    void showFatal(const std::string&, const std::string&) override {}
    double secondsSinceMidnight() override { return 0; }
    void pause(int) override {}
};

}  // namespace

void resetProgram(Program& p) {
    closeFile(p);
    p.console.reset();
    SkillCatalogue catalogue = std::move(p.state.catalogue);
    RaceTable races = std::move(p.state.races);
    p.state = State{};
    if (keptTablesOf(p)) {
        // With kept tables the catalogue and the race table stay, texts and all: the next
        // start-up makes them equal to theirs again, and then only what the run changed
        // needs copying.
        p.state.catalogue = std::move(catalogue);
        p.state.races = std::move(races);
        return;
    }
    // The skill task table is by far the largest: its rows are released like every other
    // table, but its storage stays for the next start-up, which would otherwise allocate
    // and clear three quarters of a megabyte of fresh memory at every restart.
    catalogue.tasks.clear();
    p.state.catalogue.tasks = std::move(catalogue.tasks);
}

void startProgram(Program& p) {
    const StartTables* kept = keptTablesOf(p);
    prepareScreen(p);
    startRaceTable(p, kept);
    sizeTables(p, kept);
    readRuleOptions(p);
    startSkillSynonyms(p, kept);
    p.console.clearScreen();
    seedRandom(p, readTimer(p));
    startSkillCatalogue(p, kept);
    buildDiceOdds(p);
    buildRankTitles(p);
}

std::optional<StartTables> buildStartTables(const RulesBlock* rules) {
    NoScreenPlatform platform;
    Program p(platform);
    p.rules = rules;
    StartTables t;
    t.rules = rules;
    try {
        prepareScreen(p);
        t.pageBeforeRaces = p.console.page();
        loadRaceTable(p);
        t.pageAfterRaces = p.console.page();
        t.races = p.state.races;
        t.cursorAfterRaces = p.state.dataCursor;
        sizeTables(p, nullptr);
        loadSkillSynonyms(p);
        t.synonyms = p.state.synonyms;
        t.cursorAfterSynonyms = p.state.dataCursor;
        loadSkillCatalogue(p);
        t.catalogue = p.state.catalogue;
        t.cursorAfterCatalogue = p.state.dataCursor;
        t.filledRows.resize(t.catalogue.rows.size());
        for (std::size_t row = 0; row < t.catalogue.rows.size(); ++row)
            t.filledRows[row] = t.catalogue.rows[row] == SkillDefinition{} ? 0 : 1;
        for (std::size_t row = 0; row < t.catalogue.tasks.size(); ++row)
            for (std::size_t task = 0; task < t.catalogue.tasks[row].size(); ++task)
                if (!(t.catalogue.tasks[row][task] == SkillTask{})) t.filledTasks.emplace_back(row, task);
    } catch (const EndRun&) {
        return std::nullopt;
    }
    return t;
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
