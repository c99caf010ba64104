#pragma once
#include "program.h"

namespace zel {

// Reads the four rule switches from "VERSION.TXT" and makes them agree with each other.
void readRuleOptions(Program& p);
void normaliseRuleOptions(RuleOptions& o);

}  // namespace zel
