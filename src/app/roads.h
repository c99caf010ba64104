#pragma once
// The roads of the main menu, each from its first screen to its last step. A road chains
// the tools; the tools below do their own step and return what they made.
#include "core/program.h"
#include "database/database.h"

namespace zel {

// Items 1 and 5: the generation submenu, the chosen generator, the finishing step and the
// record sheet.
void generateAndDescribe(Program& p);
// Items 2, 4, 7, 8 and 9: a record from the database, then its record sheet or the fight.
void loadAndUse(Program& p, RecordUse use);
// Item 3: the utilities menu, the animal generator and the creature sheet.
void generateAnimal(Program& p);
// Item 6: the STATTER menu, the creature statter or the displacement-ton calculator.
void runStatterTools(Program& p);

}  // namespace zel
