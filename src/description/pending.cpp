// Routines of this tool that are not written yet.
#include "description.h"

namespace zel {

void explainCharacter(Program& p) { restartProgram(p); }
void printCombatCard(Program&) {}
void printSheetBody(Program&) {}
void printSheetTail(Program& p) { restartProgram(p); }

}  // namespace zel
