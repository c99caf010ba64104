#pragma once
// Records of the description and record sheet that live in the program state and are
// cleared by every restart.

namespace zel {

struct CharacterDescription {};

}  // namespace zel
