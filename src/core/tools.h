#pragma once
// The tools the main menu hands over to. Each returns when its road has finished, and
// the run loop then starts the program over.
#include "program.h"

namespace zel {

void showGenerationMenu(Program& p);
void loadCharacter(Program& p);
void showUtilitiesMenu(Program& p);
void showStatterMenu(Program& p);

}  // namespace zel
