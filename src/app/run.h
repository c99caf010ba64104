#pragma once
// The run loop: start-up, main menu and one road, again and again until the run ends.
#include <new>

#include "core/memory_reserve.h"
#include "core/program.h"

namespace zel {

// Runs the program until it ends; returns the exit status (0, or 3 after a No answer).
// Memory running out anywhere in the run ends it with the "Critical Error #1" dialog and
// the status 1, the reserve given back for the dialog; when even that dialog finds no
// memory, its caption and text still reach standard error.
// Each round is start-up, main menu and the chosen road; when the road returns, the
// state is reset and the next round begins.
int runProgram(Program& p, MemoryReserve& reserve);
// The same with a reserve of its own, for a run that is not a program's whole process.
int runProgram(Program& p);

// A program's main around its run, which it hands the process's one reserve: nothing is
// tried where not even the reserve can be set aside (so close to the limit a thrown
// exception may find no memory either), and memory running out in the parts around the
// run still ends with the out-of-memory text on standard error, where a dialog's text also
// goes, and the status 1; once only, when the run has shown its dialog already.
template <class Run>
int runWithinMemory(Run run) {
    MemoryReserve reserve(FATAL_PATH_RESERVE);
    if (reserve.held()) {
        try {
            return run(reserve);
        } catch (const std::bad_alloc&) {
            if (reserve.spent()) return 1;
        }
    }
    writeOutOfMemoryToStandardError();
    return 1;
}

// One round of the run: the start-up sequence, the main menu and the road it chooses.
// Returns when that road has finished.
void runRound(Program& p);

}  // namespace zel
