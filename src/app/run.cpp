#include "run.h"

#include <new>

#include "core/files.h"
#include "main_menu.h"

namespace zel {

int runProgram(Program& p) {
    while (true) {
        try {
            runRound(p);
        } catch (const RestartRun&) {
            // The road in progress is abandoned; the round ends as if it had finished.
        } catch (const EndRun& end) {
            closeFile(p);
            // The run's last screen, for whoever keeps it.
            p.console.present();
            return end.status;
        } catch (const std::bad_alloc&) {
            closeFile(p);
            p.console.showFatal("Critical Error #1", "Out of memory");
            return 1;
        }
        resetProgram(p);
    }
}

void runRound(Program& p) {
    startProgram(p);
    showMainMenu(p);
    runChosenTool(p);
}

}  // namespace zel
