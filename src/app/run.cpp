#include "run.h"

#include <new>

#include "core/files.h"
#include "main_menu.h"

namespace zel {

int runProgram(Program& p) {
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
        } catch (const std::bad_alloc&) {
            abandonFile(p);
            p.console.showFatal("Critical Error #1", "Out of memory");
            return 1;
        } catch (...) {
            // Whatever else carries the run off leaves no report behind either.
            abandonFile(p);
            throw;
        }
    }
}

void runRound(Program& p) {
    startProgram(p);
    showMainMenu(p);
    runChosenTool(p);
}

}  // namespace zel
