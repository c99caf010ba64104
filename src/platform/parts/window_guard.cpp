#include "window_guard.h"

#include <iostream>

#include "console/run_control.h"

namespace zel {

int runLogic(const std::function<int()>& logic) {
    try {
        return logic();
    } catch (const EndRun& end) {
        // A window closed during a dialog ends the run from inside the dialog.
        return end.status;
    } catch (const std::exception& e) {
        std::cerr << "Critical Error #3\n" << e.what() << "\n";
    } catch (...) {
        // Whatever it was, the window must still learn that the logic is gone.
        std::cerr << "Critical Error #3\n";
    }
    return 1;
}

}  // namespace zel
