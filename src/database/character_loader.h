#pragma once
// The character database: the list of the template records and the user's own record,
// the choice of one, and the record read into the character in work.
#include <string>

#include "core/program.h"

namespace zel {

// The number of template records, "1.DAT" to "34.DAT".
constexpr int TEMPLATE_COUNT = 34;
// The user's own record, chosen with 0 or an empty answer.
inline const char* const OWN_RECORD_FILE = "ZEL RPG Character.DAT";

// Clears the screen and lists the templates, two to a row, each with its title, profile
// and rule option.
void printTemplateList(Program& p);

// The list screen and the answer, again and again until the answer names a record;
// returns the name of the file to read.
std::string chooseRecordFile(Program& p);

// Reads the record from the file into the character: title, profile, characteristics,
// sex and pronouns, and the skill items turned into entries and catalogue levels.
void readCharacter(Program& p, const std::string& fileName);

// The main menu's database and combat simulator choices: the chosen record read, then its
// record sheet or the fight. Returns when that road has finished.
void loadCharacter(Program& p);

}  // namespace zel
