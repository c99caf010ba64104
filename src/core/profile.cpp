/*
 * Turns the character's six characteristic values into the six-digit profile and back, one digit
 * per value. Encoding clears the old profile first, and rounds each value it reads.
 */
#include "profile.h"

#include "shared_routines.h"
#include "text_ops.h"

namespace zel {

std::string encodeProfile(Program& p, std::array<float, 6>& values, std::source_location where) {
    std::string profile;
    for (float& value : values) profile += encodeProfileDigit(p, value, where);
    return profile;
}

void encodeCharacterProfile(Program& p, std::source_location where) {
    Character& c = p.state.character;
    c.profile.clear();
    for (Characteristic& ch : c.characteristics) c.profile += encodeProfileDigit(p, ch.value, where);
}

void decodeProfile(Program& p, const std::string& profile) {
    Character& c = p.state.character;
    for (std::size_t i = 0; i < c.characteristics.size(); ++i) {
        // Positions here start at 1, so STR (index 0) reads position 1 and SOC position 6.
        std::string digit = takeMiddle(profile, static_cast<float>(i + 1), 1);
        c.characteristics[i].value = decodeProfileDigit(p, digit);
    }
}

}  // namespace zel
