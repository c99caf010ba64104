#include "run.h"

#include <new>

#include "core/file_statements.h"
#include "core/memory_reserve.h"
#include "main_menu.h"

namespace zel {

namespace {

// The rounds one after another until the run ends; returns its exit status.
int runRounds(Program& p) {
    while (true) {
        try {
            try {
                runRound(p);
            } catch (const RestartRun&) {
                // The road in progress is abandoned; the round ends as if it had finished.
            }
            // A window closed (or a signal come) while the round finished ends the run
            // here: the restart would make a whole report of what the run is leaving.
            p.console.checkClosed();
            // The reset closes the report file, which may still raise its error: a No
            // answer there ends the run like any other.
            resetProgram(p);
        } catch (const EndRun& end) {
            abandonFile(p);
            // The run's last screen, for whoever keeps it.
            p.console.present();
            return end.status;
        }
    }
}

}  // namespace

int runProgram(Program& p) {
    return runWithinMemory([&p](MemoryReserve& reserve) { return runProgram(p, reserve); });
}

int runProgram(Program& p, MemoryReserve& reserve) {
    try {
        return runRounds(p);
    } catch (const std::bad_alloc&) {
        // Whatever ran out (a round, the reset, the way out of a run that had ended), the
        // dialog comes next, with the reserve given back for it to use.
        reserve.release();
        try {
            abandonFile(p);
            p.console.showFatal(OUT_OF_MEMORY_CAPTION, OUT_OF_MEMORY_TEXT);
        } catch (const std::bad_alloc&) {
            writeOutOfMemoryToStandardError();
        }
        return 1;
    } catch (...) {
        // Whatever else carries the run off leaves no report behind either.
        abandonFile(p);
        throw;
    }
}

void runRound(Program& p) {
    startProgram(p);
    showMainMenu(p);
    runChosenTool(p);
}

}  // namespace zel
