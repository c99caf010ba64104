#pragma once
// The tools the main menu hands over to. None of them returns: each ends by restarting
// or ending the program.
#include "program.h"

namespace zel {

[[noreturn]] void showGenerationMenu(Program& p);
[[noreturn]] void loadCharacter(Program& p);
[[noreturn]] void showUtilitiesMenu(Program& p);
[[noreturn]] void showStatterMenu(Program& p);

}  // namespace zel
