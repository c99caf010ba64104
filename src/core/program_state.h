#pragma once
// Every value the program keeps for a run. A restart returns all of it to these start
// values (numbers 0, texts empty, tables released); start-up then fills it again.
//
// The records that a single tool fills and reads (the description's sentences, the
// careers' working state, the combat simulator's turn, the animal generator's values) are
// declared here too, in state/: all of the run's state is one object, so a restart clears
// every tool's record at once. The core declares those records but calls no tool; the
// code that fills them stays in the tool's own folder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/careers_state.h"
#include "state/combat_state.h"
#include "state/creatures_state.h"
#include "state/description_state.h"

namespace zel {

struct Characteristic {
    float value = 0;
    float modifier = 0;
};

struct SkillEntry {
    std::string name;
    float level = 0;
    std::string group;  // label of the synonym group the name matched
};

// Characteristic cells in their fixed order.
enum CharacteristicIndex { STR = 0, DEX = 1, END = 2, INT = 3, EDU = 4, SOC = 5 };

struct Character {
    std::string title;
    std::string profile;
    std::array<Characteristic, 6> characteristics{};
    float instinct = 0, pack = 0;
    float charisma = 0;
    std::string raceName;
    float raceIndex = 0;
    float actionRating = 0, raceSpeed = 0, raceHitModifier = 0;
    std::string sex;
    std::string pronoun, pronounLower, pronounPossessive;
    std::vector<float> skillLevels;  // sized 0..300 at start-up, aligned with the catalogue
    std::array<SkillEntry, 101> skillEntries{};
    float skillEntryCount = 0, careerSkillCount = 0;
    float jackOfAllTrades = 0, medicLevel = 0;
    float rank = 0, serviceYears = 0;
    std::array<std::string, 101> serviceHistory{};
    float meritoriousConductCount = 0, gallantryMedalCount = 0, starburstCount = 0;
    std::string benefits;
    std::string motivation, affinityText, enmityText, powerText, influenceText;
    std::string relation, experienceKey;
    float affinity = 0, enmity = 0;
};

// A skill level above 0 is a trained skill: a trained level 0 is kept as 0.1 or 0.2.
inline bool isTrained(float level) { return level > 0; }

// A record of type "A" from the database is a creature. The loader keeps the type letter
// in sex and in pronoun, which a character's record then turns into "He" or "She"; a
// character typed "A" at the generators' sex prompt keeps its pronoun, so the pronoun is
// the one to ask.
inline bool isCreatureRecord(const Character& c) { return c.pronoun == "A"; }

struct CombatProfile {
    float speed = 0, armour = 0, hits = 0;
    std::string hitsSummary;
    float dodge = 0, lowerStrDex = 0, higherStrDex = 0;
    float bestRangedLevel = 0;
    std::string bestRangedSkill;
    float bestMeleeLevel = 0;
    std::string bestMeleeSkill;
    float skillNameWidth = 0, hitTotal = 0, locationUnit = 0;
    float legHits = 0, abdomenHits = 0, chestHits = 0, armHits = 0, headHits = 0;
};

struct Physique {
    float baseMass = 0, weight = 0, body = 0, lift = 0, load = 0;
};

// The options keep the numbers read from VERSION.TXT (the record text writes one back).
struct RuleOptions {
    float taskModifiersOff = 0;
    float secondEditionModifiers = 0;
    float combatCardAdjustments = 0;
    float characteristicTargets = 0;
};

// An option is on when it is 1: a 2 in the file counts as off.
inline bool optionOn(float option) { return option == 1; }
// The combat card's characteristic row and the profile box's target row ask instead
// whether an option is anything but 0, so there a 2 counts as set.
inline bool optionSet(float option) { return option != 0; }

struct MenuState {
    std::string lastKey;
    float menuChoice = 0;
    float indent = 0;
    bool perryRhodanMode = false, creatureMode = false, fullSheet = false;
};

// The tool a submenu chose, held in MenuState.menuChoice in place of the key (the program
// keeps every number as a float, so the choice stays one).
enum class GeneratorMode {
    WorldAnimal = 3,
    FastNpc = 6,
    Ruzezivodazu = 7,
    Marine = 8,
    PointBuy = 9,
    CareerPackages = 10,
};

constexpr float modeChoice(GeneratorMode mode) { return static_cast<float>(mode); }
inline bool inGeneratorMode(const MenuState& m, GeneratorMode mode) {
    return m.menuChoice == modeChoice(mode);
}

// The single-precision value nearest to pi, which the displacement-ton calculator uses.
constexpr float PI = 3.1415927f;

// Blank lines every sheet prints after its combat card.
constexpr int SHEET_CARD_GAP_LINES = 29;

// Where every block writer prints.
enum class OutputChannel { Screen, ReportFile };

struct ReportOutput {
    OutputChannel channel = OutputChannel::Screen;
};

// The start-up tables compare whole (defaulted operator==, so a field added later is
// compared without a word): a restart must leave them exactly as a fresh start makes them,
// and the tests prove it by comparing them.

// A race row keeps the table's own column names: column1 is what the speed base derives
// from; columns 3, 4, 5 and 7 are read with the row and kept, but nothing uses them.
struct RaceRow {
    std::string name;
    float column1 = 0, actionBase = 0, column3 = 0, column4 = 0, column5 = 0;
    float toHit = 0, column7 = 0, mass = 0, gravity = 0, size = 0;
    std::string special;
    float dexterityBonus = 0, speedBase = 0, massFactor = 0, strengthBonus = 0;
    float enduranceBonus = 0, armourBase = 0, massClass = 0;
    bool operator==(const RaceRow&) const = default;
};

struct RaceTable {
    float count = 0;
    std::vector<RaceRow> rows;  // 0..28 once loaded
    bool operator==(const RaceTable&) const = default;
};

// The catalogue's texts are read in place: they are the rules data's own bytes, which stay
// unchanged for as long as the program runs, so loading the catalogue copies none of them.
struct SkillTask {
    std::string_view difficulty, dice, time, characteristic1, characteristic2, title, text;
    bool operator==(const SkillTask&) const = default;
};

struct SkillDefinition {
    std::string name;              // upper case, without its RAN or MEL mark
    std::string_view description;  // in place in the rules data
    float taskCount = 0;
    bool ranged = false, melee = false;
    bool operator==(const SkillDefinition&) const = default;
};

// Tasks a skill can hold: the task table's rows are 1..MAX_SKILL_TASKS.
constexpr int MAX_SKILL_TASKS = 10;

// One skill's tasks, 0..MAX_SKILL_TASKS. The catalogue's 3311 task slots hold 286 tasks, and
// 138 of its 301 rows none at all: a row holds only the tasks up to the last one written, so
// the empty table every start makes and every restart releases is 301 empty rows, and
// loading makes the few hundred tasks it fills, not 3311 tasks of seven texts each. A task
// never written reads as an empty one.
class SkillTaskRow {
public:
    static constexpr std::size_t size() { return MAX_SKILL_TASKS + 1; }
    const SkillTask& operator[](std::size_t task) const {
        return task < tasks_.size() ? tasks_[task] : noTask();
    }
    // The task to write; the tasks before it are made with it, empty.
    SkillTask& write(std::size_t task) {
        // Loading writes a row's tasks one after another: room for all of them at the first.
        if (tasks_.empty()) tasks_.reserve(size());
        if (task >= tasks_.size()) tasks_.resize(task + 1);
        return tasks_[task];
    }
    // A task written empty equals one never written.
    bool operator==(const SkillTaskRow& other) const {
        for (std::size_t t = 0; t < size(); ++t)
            if (!((*this)[t] == other[t])) return false;
        return true;
    }

private:
    static const SkillTask& noTask() {
        static const SkillTask none;
        return none;
    }
    std::vector<SkillTask> tasks_;  // 0 up to the last task written
};

// Skills the catalogue holds; its tables have a row 0 besides.
constexpr int CATALOGUE_CAPACITY = 300;
constexpr int CATALOGUE_TABLE_ROWS = CATALOGUE_CAPACITY + 1;

struct SkillCatalogue {
    float capacity = 0, count = 0;
    std::vector<SkillDefinition> rows;                                // 0..capacity
    std::vector<SkillTaskRow> tasks;                                // 0..capacity
    bool operator==(const SkillCatalogue&) const = default;
};

struct SkillSynonymGroups {
    std::array<std::array<std::string, 101>, 7> lists{};
    std::array<float, 7> counts{};
    bool operator==(const SkillSynonymGroups&) const = default;
};

struct DiceOdds {
    std::array<float, 101> twoDice{};
    bool operator==(const DiceOdds&) const = default;
};

struct RankTitles {
    std::array<std::string, 21> title{};
    bool operator==(const RankTitles&) const = default;
};

struct TerrainTable {
    float count = 0;
    std::vector<TerrainRow> rows;  // 0..count once sized
    std::vector<float> order;
};

struct State {
    Character character;
    CombatProfile combat;
    Physique physique;
    RuleOptions options;
    MenuState menu;
    ReportOutput report;
    std::size_t dataCursor = 0;  // item index into the rules data
    RaceTable races;
    SkillCatalogue catalogue;
    SkillSynonymGroups synonyms;
    DiceOdds diceOdds;
    RankTitles rankTitles;
    TerrainTable terrains;
    std::uint32_t seed = 327680;
    CharacterDescription description;
    MarineCareerState marine;
    CombatState combatState;
    AnimalState animal;
    BehaviourProfile behaviour;
};

}  // namespace zel
