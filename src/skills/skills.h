#pragma once
// The skill section of the record sheet and the conversions into other rule systems.
#include <vector>

#include "core/program.h"

namespace zel {

// The skill list with every task's target, dice, chances, effect grades and time frames.
void printSkillExplanations(Program& p);
// One conversion block; the pass is chosen by the flags in RoutineArgs.
void printRuleConversion(Program& p);

}  // namespace zel
