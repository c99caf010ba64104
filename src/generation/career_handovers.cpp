// Where the generation front end hands a character to the career generators. Until those
// generators are in place, choosing one starts the program over.
#include "generation.h"

namespace zel {

void handOverToPointBuy(Program& p) { restartProgram(p); }
void handOverToMarineCareer(Program& p) { restartProgram(p); }
void handOverToCareerPackages(Program& p) { restartProgram(p); }

}  // namespace zel
