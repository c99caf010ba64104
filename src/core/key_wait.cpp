#include "key_wait.h"

#include "console/format.h"

namespace zel {

std::string waitForKey(Program& p) {
    std::string key;
    // A key or a closed window wakes the wait at once; the long timeout only keeps an idle
    // menu from waking the processor.
    while (key.empty()) key = p.console.pollKey(500);
    if (parseNumber(key) == 0) key = upperCase(key);
    p.state.menu.lastKey = key;
    if (key == "Q") restartProgram(p);
    return key;
}

}  // namespace zel
