#pragma once
// The character description and the record sheet.
#include <string>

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
// Fills CharacterDescription and Character.charisma from the six values.
void composeDescription(Program& p);
// The sheet's file name: the title, a blank, the profile and ".doc", made safe to open in
// the working directory.
std::string sheetFileName(const std::string& title, const std::string& profile);
// The card, the title line and the body.
void printCharacterSheet(Program& p);
// The character in words, the motivation cards and the relationship scales.
void printSheetDescription(Program& p);

// --- The creature sheet ---

// The animal of the generator in one paragraph on the screen, then its document: the
// combat card, its own lines, the sheet body and the tail.
void writeCreatureSheet(Program& p);
// The summary of the first steps of the sheet: speed, hits, the description's hits text;
// returns the paragraph that the screen and the sheet show.
std::string composeCreatureParagraph(Program& p);
// The sheet's file name: behaviour, ", ", profile and ".doc", safe for the working
// directory.
std::string creatureSheetFileName(const std::string& behaviour, const std::string& profile);

}  // namespace zel
