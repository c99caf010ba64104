// Routines of this tool that are not written yet.
#include "skills.h"

namespace zel {

void printSkillExplanations(Program&) {}
void printRuleConversion(Program&) {}

}  // namespace zel
