#pragma once
// The hits summary under a sheet's wound bars: hits, speed, and the damage that drives a
// body off or knocks it out.
#include <source_location>
#include <string>

#include "program.h"

namespace zel {

// "Hits<n>, Speed<n>m" as the sheets write them.
std::string hitsAndSpeedText(Program& p, float hits, float speed,
                             std::source_location where = std::source_location::current());
// ", Driven Off<half the hits, rounded down>, Unconscious<a tenth of the hits, rounded>".
std::string drivenOffAndUnconsciousText(Program& p, float hits,
                                        std::source_location where = std::source_location::current());

}  // namespace zel
