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
        const StepOutcome round = playRound(p);
        if (round.end == StepEnd::Ended) {
            // The run's last screen, for whoever keeps it.
            p.console.present();
            return round.status;
        }
        resetProgram(p);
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

StepOutcome playRound(Program& p) {
    const StepOutcome round = runRoundStep(p, [&p] { runRound(p); });
    // The road has finished: its round ends here as after a restart.
    if (round.end == StepEnd::Returned) return finishRound(p);
    return round;
}

StepOutcome finishRound(Program& p) {
    try {
        p.console.checkClosed();
        closeFile(p);
        // With the report closed, printing goes to the screen again.
        p.state.report.channel = OutputChannel::Screen;
        return {StepEnd::Restarted};
    } catch (const EndRun& end) {
        return leaveRun(p, end);
    }
}

StepOutcome leaveRun(Program& p, const EndRun& end) {
    abandonFile(p);
    return {StepEnd::Ended, end.status};
}

}  // namespace zel
