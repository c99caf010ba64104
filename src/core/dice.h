#pragma once
// Six-sided dice, drawn from the program's one random-number generator. Every roll takes
// its draws in the order written here: a scenario replays a seed and expects the same
// numbers.
#include "program.h"

namespace zel {

// One die, 1 to 6.
float rollOneDie(Program& p);
// Two dice, each rounded down by itself (2 to 12).
float rollTwoDice(Program& p);
// Two draws rounded down once over their sum: the carry of the two fractions can add one
// (2 to 13).
float rollTwoDiceRoundedTogether(Program& p);
// `count` dice, each rounded down by itself.
float rollDice(Program& p, int count);

}  // namespace zel
