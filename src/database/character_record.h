#pragma once
// The character record: the plain text in which a finished character travels from its
// record sheet (where the user copies it from) into the character database (where the
// loader reads it from a template file or from the user's own file).
#include <functional>
#include <string>
#include <vector>

#include "core/program.h"

namespace zel {

// At most this many skill items follow the type letter; the end mark must be among them.
constexpr int RECORD_SKILL_ITEM_LIMIT = 100;

// One skill item as the reader takes it, before any name normalisation.
struct RecordSkillItem {
    std::string text;  // the item exactly as it stands in the file
    std::string name;  // the skill name as written, without its level
    float level = 0;   // a level of 0 already turned into 0.2
};

struct CharacterRecord {
    std::string tag;
    float ruleOption = 0;
    std::string title;
    std::string profile;
    std::string typeLetter;
    // The skill items in file order (ARMOR and SPEED among them); the end mark is not.
    std::vector<RecordSkillItem> skills;
    // Whether the end mark stood among the first 100 items. Without it the loader keeps
    // no skill entries at all.
    bool ended = false;
};

// Called with every skill item text as soon as it is read, before its level is, so that
// the loader can show each item at the moment it is read.
using RecordItemObserver = std::function<void(const std::string& itemText)>;

// Writes the notice and the record of the character into the report output.
// Side effects: an empty or blank sex becomes "M"; a Virushi's armour becomes 4.
void writeCharacterRecord(Program& p);

// Opens the file, reads the tag, the rule option, the title and the profile, and closes
// it again: what the template list shows.
CharacterRecord readRecordHeader(Program& p, const std::string& fileName);

// Opens the file, reads the whole record up to its end mark (or its 100th skill item)
// and closes it. A read that fails raises its runtime error; the skill list stops at the
// first read that leaves nothing more to read, and goes on past any other failure.
CharacterRecord readCharacterRecord(Program& p, const std::string& fileName,
                                    const RecordItemObserver& onItem = {});

// Whether a skill item carries its level itself ("GUN COMBAT-2", "ZERO-G-1", and
// "GUN COMBAT-%12" for levels of 10 and more) rather than in the item after it.
bool carriesOwnLevel(const std::string& itemText);

}  // namespace zel
