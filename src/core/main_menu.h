#pragma once
#include "program.h"

namespace zel {

// Waits for one key (no prompt, no echo) into MenuState.lastKey; a key that is not a
// digit 1 to 9 is upper-cased; "Q" restarts the program.
void waitForKey(Program& p);
[[noreturn]] void showMainMenu(Program& p);

}  // namespace zel
