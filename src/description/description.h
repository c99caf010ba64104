#pragma once
// The character description and the record sheet.
#include <string>

#include "core/console/cp437.h"  // the boxes' glyphs as report bytes, which the simulator draws too
#include "core/program.h"

namespace zel {

// Describes the character in work and writes its whole record sheet.
void explainCharacter(Program& p);

// Where the sheet tail begins: the full tail, the tail of a creature record (no service
// history), or a short sheet's conversions alone.
enum class TailStep { ServiceHistory, SkillsHeading, Conversions };

// The parts of the record sheet the creature sheet reuses.
void printCombatCard(Program& p);
void printSheetBody(Program& p);
void printSheetTail(Program& p, TailStep from = TailStep::ServiceHistory);

// The steps of the description and the sheet, each usable on its own.
// He, he and His; She, she and Her for a woman; a creature ("A") keeps its letter.
void setPronouns(Program& p);
// Fills CharacterDescription and Character.charisma from the six values.
void composeDescription(Program& p);
// The sheet's file name: the title, a blank, the profile and ".doc", made safe to open in
// the working directory.
std::string sheetFileName(const std::string& title, const std::string& profile);
// The card, the title line and the body.
void printCharacterSheet(Program& p);
// The character in words, the motivation cards and the relationship scales.
void printSheetDescription(Program& p);

}  // namespace zel
