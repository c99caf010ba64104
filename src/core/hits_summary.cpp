#include "hits_summary.h"

#include "console/format.h"
#include "print.h"
#include "text_ops.h"

namespace zel {

std::string hitsAndSpeedText(Program& p, float hits, float speed) {
    std::string text = "Hits" + numberText(p, hits);
    text += ", Speed" + numberText(p, speed) + "m";
    return text;
}

std::string drivenOffAndUnconsciousText(Program& p, float hits) {
    std::string text = ", Driven Off" + numberText(p, roundDown(hits / 2));
    text += ", Unconscious" + formatInteger(roundToShort(p, hits / 10));
    return text;
}

}  // namespace zel
