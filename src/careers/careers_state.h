#pragma once
// Records of the career generators that live in the program state and are cleared by
// every restart.

namespace zel {

struct MarineCareerState {};

}  // namespace zel
