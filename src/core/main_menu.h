#pragma once
#include "program.h"

namespace zel {

// Waits for one key (no prompt, no echo) into MenuState.lastKey; a key that is not a
// digit 1 to 9 is upper-cased; "Q" restarts the program.
void waitForKey(Program& p);
// Draws the main menu and reads the choice into MenuState.menuChoice.
void showMainMenu(Program& p);
// Runs the tool of MenuState.menuChoice and returns when it has finished; a choice of
// no tool (0, every key that is not a digit) returns at once, so the run starts over.
void runChosenTool(Program& p);

}  // namespace zel
