#pragma once
#include <string>

#include "program.h"

namespace zel {

// Waits for one key (no prompt, no echo) and returns it; a key that is not a digit 1 to 9
// is upper-cased. The key also stays in MenuState.lastKey, where later steps read it.
// "Q" restarts the program.
std::string waitForKey(Program& p);

}  // namespace zel
