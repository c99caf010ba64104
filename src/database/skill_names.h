#pragma once
// Skill names that arrive as free text (record items, package items) turned into catalogue
// names: the level split off, variant names folded into their synonym group, a bare
// Athletics given its speciality, and the levels handed to the catalogue.
#include <string>
#include <vector>

#include "core/program.h"

namespace zel {

// The name of the catalogue skill that the entries of a synonym group reach. The group's
// label is kept in `SkillEntry.group`; only the Driver group's skill is named differently
// ("DRIVE": the catalogue has no "DRIVER").
std::string synonymGroupSkillName(int group);

struct SplitSkill {
    std::string name;
    float level = 0;
};

// "Vacc Suit 1" -> "Vacc Suit", 1: the last character is the level (anything but a digit
// counts as 0), the character before it a separator. A level of 0 becomes 0.2.
SplitSkill splitSkillLevel(const std::string& text);

// Folds a variant name into its synonym group; the last group that matches wins.
void applySynonymGroups(Program& p, SkillEntry& entry);

// Gives a bare "ATHLETICS" the speciality of the strongest of STR, DEX and END.
void resolveAthletics(Program& p, SkillEntry& entry);

// Where skill names come from; each source runs its own selection of the steps.
enum class SkillNameUser { RecordLoader, HomeworldPackage, CareerPackage };

// How a matched entry's level reaches `Character.skillLevels`.
enum class CatalogueLevelUse { Set, Add };

struct SkillNameSteps {
    // The new name of an entry that fell into a synonym group is shown on the screen.
    bool echoGroupName = false;
    bool athletics = false;
    CatalogueLevelUse levelUse = CatalogueLevelUse::Set;
};

// Which of the common steps each source runs.
SkillNameSteps skillNameSteps(SkillNameUser user);

// The common sequence on one entry whose name and level are already split (the record
// reader splits a record's items, `splitSkillLevel` a package's): upper case, synonym
// groups (with the echo where the source wants it), Athletics where the source wants it,
// upper case again.
//
// The steps of one source alone are that source's own and wrap around this call:
// - the record loader: before it, a name beginning "MEDIC" with a level sets the Medic
//   level and becomes "Medic"; after it, the Jack-of-all-Trades names become "JOT", the
//   end mark test, then the duplicates and the ARMOR, MEDIC and SPEED items around
//   `matchCatalogueSkills`;
// - the homeworld and career packages: after `matchCatalogueSkills`, the end of the
//   program when the package's first entry reached no catalogue skill.
void normaliseSkillEntry(Program& p, SkillEntry& entry, SkillNameUser user);

// Hands the level of each of `Character.skillEntries` 1..count to every catalogue skill
// of exactly the same name, set or added. Result: for each slot (index 0 unused) whether
// its name reached a catalogue skill.
std::vector<bool> matchCatalogueSkills(Program& p, int count, CatalogueLevelUse use);

// --- The record loader's own steps ------------------------------------------------------

// Whether a record names Jack-of-all-Trades by one of the ways it is written
// ("JACK-OF-ALL-TRADES", "JOT", "JACK-O-T", "JACK OF ALL TRADES"), upper case.
bool isJackOfAllTradesName(const std::string& name);

// One record item, its name and level already split, into a skill entry: a name
// beginning "MEDIC" with a level sets the Medic level and becomes "Medic"; then the common
// sequence; then every Jack-of-all-Trades name becomes "JOT", whose level (at most 3) is
// the character's Jack-of-all-Trades.
void normaliseRecordEntry(Program& p, SkillEntry& entry);

// Of entries 1..count with equal names only the highest level stays (of equal levels the
// first); every other one is emptied, with the level -1.
void dropDuplicateEntries(Program& p, int count);

// The levels of entries 1..count go to the catalogue skills of the same names (set), and
// an entry whose name begins "ARMOR", "MEDIC" or "SPEED" with a level above 0 gives the
// armour, the Medic level or the speed: the last such entry wins.
void applyRecordEntries(Program& p, int count);

}  // namespace zel
