#pragma once
// The profile: six digits, one per characteristic, in the order STR DEX END INT EDU SOC.
#include <array>
#include <source_location>
#include <string>

#include "program.h"

namespace zel {

// The six digits for `values`; each value is left rounded, as its digit shows it.
std::string encodeProfile(Program& p, std::array<float, 6>& values,
                          std::source_location where = std::source_location::current());
// The character's profile from its values, which are left rounded.
void encodeCharacterProfile(Program& p, std::source_location where = std::source_location::current());
// The character's values from the six digits of `profile`.
void decodeProfile(Program& p, const std::string& profile);

}  // namespace zel
