#pragma once
// The run loop: start-up, main menu and one road, again and again until the run ends.
#include <new>

#include "console/run_control.h"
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

// How a step of a round came back: it returned (the road goes on with its next step, or,
// where the step was the whole round, the round is over), the program starts over, or the
// run ended (endProgram, a No answer, the window closed).
enum class StepEnd { Returned, Restarted, Ended };
struct StepOutcome {
    StepEnd end = StepEnd::Returned;
    int status = 0;  // where the run ended, its exit status
};

// The end of a round, its road returned or abandoned by a restart: a window closed (or a
// signal come) meanwhile ends the run, since the restart would make a whole report of what
// the run is leaving; otherwise the report file is closed whole, and a No answer to that
// close's error ends the run like any other, and printing goes to the screen again. Where
// the run ends, the report is dropped. Nothing else is touched: the run loop resets the
// screen and the state before the next round.
StepOutcome finishRound(Program& p);

// The run ends from inside a round: the report in progress is dropped, never closed, so an
// earlier file of its name stays as it was.
StepOutcome leaveRun(Program& p, const EndRun& end);

// Runs one step of a round (for the run loop, the whole round) and ends the round or the
// run where the step asks for it. A step that returns leaves the round open.
template <class Step>
StepOutcome runRoundStep(Program& p, Step&& step) {
    try {
        step();
        return {StepEnd::Returned};
    } catch (const RestartRun&) {
        // The road in progress is abandoned; the round ends as if it had finished.
    } catch (const EndRun& end) {
        return leaveRun(p, end);
    }
    return finishRound(p);
}

// One whole round and its end (finishRound), the state left as the round left it.
StepOutcome playRound(Program& p);

}  // namespace zel
