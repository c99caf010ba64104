#pragma once
// The character description and the record sheet.
#include <string>

#include "core/program.h"

namespace zel {

// Describes the character in work and writes its record sheet; ends by restarting.
[[noreturn]] void explainCharacter(Program& p);
// The parts of the record sheet the creature sheet reuses.
void printCombatCard(Program& p);
void printSheetBody(Program& p);
[[noreturn]] void printSheetTail(Program& p);

// The steps of the description and the sheet, each usable on its own.
// He, he and His; She, she and Her for a woman; a creature ("A") keeps its letter.
void setPronouns(Program& p);
// Fills CharacterDescription and Character.charisma from the six values.
void composeDescription(Program& p);
// The sheet's file name: the title, a blank, the profile and ".doc", made safe to open in
// the working directory.
std::string sheetFileName(const std::string& title, const std::string& profile);
// The card, the title line and the body; continues into the description and the tail.
[[noreturn]] void printCharacterSheet(Program& p);
// The character in words, the motivation cards and the relationship scales; continues
// into the tail.
[[noreturn]] void printSheetDescription(Program& p);

}  // namespace zel
