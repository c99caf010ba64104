#pragma once
// The character description and the record sheet.
#include "core/program.h"

namespace zel {

// Describes the character in work and writes its record sheet; ends by restarting.
[[noreturn]] void explainCharacter(Program& p);
// The parts of the record sheet the creature sheet reuses.
void printCombatCard(Program& p);
void printSheetBody(Program& p);
[[noreturn]] void printSheetTail(Program& p);

}  // namespace zel
