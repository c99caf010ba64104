/*
 * Rolls six-sided dice as six times a draw, rounded down, plus one per die; the rounded-together
 * roll floors the sum once, so draws 0.6 and 0.6 give 9, not 8.
 */
#include "dice.h"

#include "random.h"
#include "text_ops.h"

namespace zel {

float rollOneDie(Program& p) { return roundDown(6 * drawRandom(p)) + 1; }

float rollTwoDice(Program& p) { return rollDice(p, 2); }

float rollTwoDiceRoundedTogether(Program& p) {
    const float first = drawRandom(p);
    const float second = drawRandom(p);
    return roundDown(6 * first + 6 * second) + 2;
}

float rollDice(Program& p, int count) {
    float sum = 0;
    for (int i = 0; i < count; ++i) sum += rollOneDie(p);
    return sum;
}

}  // namespace zel
