// Tools whose screens are not written yet: choosing one starts the program over.
#include "program.h"
#include "tools.h"

namespace zel {

void loadCharacter(Program& p) { restartProgram(p); }
void showUtilitiesMenu(Program& p) { restartProgram(p); }
void showStatterMenu(Program& p) { restartProgram(p); }

}  // namespace zel
