#pragma once
// Records of the combat simulator that live in the program state and are cleared by every
// restart.

namespace zel {

struct CombatState {};

}  // namespace zel
