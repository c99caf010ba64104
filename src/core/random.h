#pragma once
// The program's one random-number generator and the clock that seeds it.
#include "program.h"

namespace zel {

float drawRandom(Program& p);
void seedRandom(Program& p, double x);
float readTimer(Program& p);

}  // namespace zel
