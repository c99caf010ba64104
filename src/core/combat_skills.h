#pragma once
// The character's best ranged and best melee skill, which the combat card shows and the
// combat simulator fights with.
#include "program.h"

namespace zel {

// Replaces the best skills in the combat profile by any the character knows at a higher,
// positive level. Only a strictly higher level replaces, so of equal skills the first in
// the catalogue stays.
void findBestCombatSkills(Program& p);

}  // namespace zel
