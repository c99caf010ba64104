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

// What the loaded record is for; the list screen's title says it.
enum class RecordUse { RecordSheet, CombatSimulator };

// Clears the screen and lists the templates, two to a row, each with its title, profile
// and rule option.
void printTemplateList(Program& p, RecordUse use);

// The list screen and the answer, again and again until the answer names a record;
// returns the name of the file to read.
std::string chooseRecordFile(Program& p, RecordUse use);

// Reads the record from the file into the character: title, profile, characteristics,
// sex and pronouns, and the skill items turned into entries and catalogue levels.
void readCharacter(Program& p, const std::string& fileName);

}  // namespace zel
