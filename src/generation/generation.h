#pragma once
// The character generation front end, the fast NPC generator and the routines the record
// sheet takes from it.
#include "core/program.h"

namespace zel {

// The common end of the fast NPC, point-buy and marine generators; hands on to the
// description and record sheet.
[[noreturn]] void finishCharacter(Program& p);
// Base mass, weight, body, lift and load of the character in work.
void computePhysique(Program& p);
// Draws a motivation card into Character.motivation and raises its characteristic.
void drawMotivationCard(Program& p);
// Writes the affinity, enmity, power and influence texts.
void rollRelationScales(Program& p);

}  // namespace zel
