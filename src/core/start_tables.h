#pragma once
// The tables start-up builds from the rules data alone, kept from one start-up for the
// next. A process that starts programs many thousand times (a fuzz target) builds them
// once and hands every program the same copy; start-up then takes each table as kept
// instead of reading and printing it again, and leaves exactly the state and the screen
// the loading would have left. The program itself builds its tables at every start.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "program.h"

namespace zel {

struct StartTables {
    // The block the tables were read from (none: the built-in block): a program that
    // reads another builds its own.
    const RulesBlock* rules = nullptr;
    // The race table and the page its loading prints, from the page it starts on.
    Console::Page pageBeforeRaces, pageAfterRaces;
    RaceTable races;
    std::size_t cursorAfterRaces = 0;
    SkillSynonymGroups synonyms;
    std::size_t cursorAfterSynonyms = 0;
    SkillCatalogue catalogue;
    std::size_t cursorAfterCatalogue = 0;
    // Which of the catalogue's rows loading fills (1 or 0; bytes, since a start reads every
    // one), and its filled tasks by row and task.
    std::vector<unsigned char> filledRows;
    std::vector<std::pair<std::size_t, std::size_t>> filledTasks;
};

// Runs the loading steps of start-up once, on a program of its own that reads this block;
// nothing when the block raises a runtime error there (its dialog belongs to a real start).
std::optional<StartTables> buildStartTables(const RulesBlock* rules = nullptr);

}  // namespace zel
