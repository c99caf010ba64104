/*
 * Builds the hits summary's text pieces from float values, passing the caller's source location on
 * to each number conversion.
 */
#include "hits_summary.h"

#include "console/format.h"
#include "print.h"
#include "text_ops.h"

namespace zel {

std::string hitsAndSpeedText(Program& p, float hits, float speed, std::source_location where) {
    std::string text = "Hits" + numberText(p, hits, where);
    text += ", Speed" + numberText(p, speed, where) + "m";
    return text;
}

std::string drivenOffAndUnconsciousText(Program& p, float hits, std::source_location where) {
    // With 30 hits, Driven Off takes half (15) and Unconscious a tenth (3), formatted as an
    // integer.
    std::string text = ", Driven Off" + numberText(p, roundDown(hits / 2), where);
    text += ", Unconscious" + formatInteger(roundToShort(p, hits / 10, where));
    return text;
}

}  // namespace zel
