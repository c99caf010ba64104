#pragma once
// Records of the description and record sheet that live in the program state and are
// cleared by every restart.
#include <string>

namespace zel {

// The sentences that describe the character, composed once by explainCharacter and
// printed by the sheet tail.
struct CharacterDescription {
    std::string strengthText;
    std::string dexterityText;
    float agility = 0;
    float grace = 0;
    std::string enduranceText;
    float vigour = 0;
    std::string intelligenceText;
    std::string educationText;
    float practice = 0;
    std::string practiceText;
    std::string socialText;
    std::string charismaText;
    std::string instinctText;
    std::string weightText;
};

}  // namespace zel
