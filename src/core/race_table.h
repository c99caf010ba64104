#pragma once
#include <source_location>

#include "program.h"

namespace zel {

void loadRaceTable(Program& p);
// The body values of a row from its mass and gravity; unless deriveOnly, the row is also
// printed (the loading step).
void deriveRaceValues(Program& p, int row, bool deriveOnly,
                      std::source_location where = std::source_location::current());

}  // namespace zel
