#pragma once
// The run loop: start-up, main menu and one road, again and again until the run ends.
#include <new>

#include "core/memory_reserve.h"
#include "core/program.h"

namespace zel {

// The fatal dialog of a run that has run out of memory.
inline constexpr char OUT_OF_MEMORY_CAPTION[] = "Critical Error #1";
inline constexpr char OUT_OF_MEMORY_TEXT[] = "Out of memory";

// Runs the program until it ends; returns the exit status (0, or 3 after a No answer).
// Memory running out anywhere in the run ends it with the "Critical Error #1" dialog and
// the status 1; when even that dialog finds no memory, its caption and text still reach
// standard error.
// Each round is start-up, main menu and the chosen road; when the road returns, the
// state is reset and the next round begins.
int runProgram(Program& p);

// A program's main around its run: nothing is tried where not even the reserve can be set
// aside (roomToStart), and memory running out in the parts around the run (which ends in
// its own dialog) still ends with the out-of-memory text on standard error, where a
// dialog's text also goes, and the status 1.
template <class Run>
int runWithinMemory(Run run) {
    if (roomToStart()) {
        try {
            return run();
        } catch (const std::bad_alloc&) {
        }
    }
    writeFatalToStandardError(OUT_OF_MEMORY_CAPTION, OUT_OF_MEMORY_TEXT);
    return 1;
}

// One round of the run: the start-up sequence, the main menu and the road it chooses.
// Returns when that road has finished.
void runRound(Program& p);

}  // namespace zel
