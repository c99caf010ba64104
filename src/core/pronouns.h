#pragma once
#include "program.h"

namespace zel {

// He, he and His; She, she and Her for a woman ("F" or "f"); a creature ("A") keeps its
// letter. The loader and the description both set them.
void setPronouns(Program& p);

}  // namespace zel
