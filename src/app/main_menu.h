#pragma once
#include "core/program.h"

namespace zel {

// Draws the main menu and reads the choice into MenuState.menuChoice.
void showMainMenu(Program& p);
// Takes the road of MenuState.menuChoice and returns when it has finished; a choice of
// no road (0, every key that is not a digit) returns at once, so the run starts over.
void runChosenTool(Program& p);

}  // namespace zel
