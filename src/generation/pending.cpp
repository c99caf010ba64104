// Routines of this tool that are not written yet.
#include "core/program.h"
#include "generation.h"

namespace zel {

void finishCharacter(Program& p) { restartProgram(p); }
void computePhysique(Program&) {}
void drawMotivationCard(Program&) {}
void rollRelationScales(Program&) {}

}  // namespace zel
