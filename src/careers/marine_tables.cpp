// The marine career's tables: the die results that name a skill (or a characteristic
// raise written like one), the special-duty courses, and the bookkeeping that raises or
// adds the drawn skill and writes it into the year's history line.
#include <array>
#include <string>

#include "careers.h"
#include "core/dice.h"
#include "console/format.h"
#include "core/errors.h"
#include "core/print.h"

namespace zel {

namespace {

// Each table lists its rows from result 1 on; a result past the last row has none.
const std::vector<const char*>& rowsOf(MarineTable table) {
    static const std::vector<const char*> advanced = {
        "Gun Combat", "Gun Combat", "Zero-G", "Zero-G", "Heavy Weapons", "Forward Observer"};
    static const std::vector<const char*> specialist = {"Admin",    "Medical",    "Commo",
                                                        "Computer", "Mechanical", "Electronics"};
    static const std::vector<const char*> marineLife = {"Brawling", "Gambling", "+1 Str",
                                                        "+1 Dex",   "+1 Endur", "Blade",
                                                        "+1 Educ",  "+1 Soc",   "+1 Soc"};
    static const std::vector<const char*> command = {"+1 Endur",      "Gun Combat", "Vehicle",
                                                     "Heavy Weapons", "Leader",     "Tactics",
                                                     "Tactics",       "Leader"};
    static const std::vector<const char*> staff = {
        "Mechanic", "Forward Observer", "Computer", "Electronics",
        "Medical",  "Instruction",      "Admin",    "Admin"};
    // The longest list, with 11 rows: its largest modifier, 5, plus a 6 on the die reaches row 11,
    // Admin.
    static const std::vector<const char*> nco = {
        "Heavy Weapons", "Mechanic", "Tactics", "Heavy Weapons", "Mechanic", "Tactics",
        "Leader",        "Leader",   "Admin",   "Instruction",   "Admin"};
    static const std::vector<const char*> shipsTroops = {
        "Forward Observer", "Ships Boat", "Gunnery", "Vacc Suit", "Gunnery", "Vacc Suit"};
    switch (table) {
        case MarineTable::AdvancedTraining:
        case MarineTable::Mos:
            return advanced;
        case MarineTable::SpecialistSchool:
            return specialist;
        case MarineTable::MarineLife:
            return marineLife;
        case MarineTable::Command:
            return command;
        case MarineTable::Staff:
            return staff;
        case MarineTable::Nco:
            return nco;
        case MarineTable::ShipsTroops:
            break;
    }
    return shipsTroops;
}

// The characteristic a raise result names, or -1 for a skill.
int raisedCharacteristic(const std::string& drawn) {
    static const struct {
        const char* name;
        int characteristic;
    } raises[] = {
        {"+1 Str", STR}, {"+1 Dex", DEX}, {"+1 Endur", END}, {"+1 Educ", EDU}, {"+1 Soc", SOC}};
    for (const auto& r : raises)
        if (drawn == r.name) return r.characteristic;
    return -1;
}

// Each listed skill gets its own 1D6 and is gained on needed or more. With 5 (Commando School),
// each skill has a 2 in 6 chance, and every gain is appended to the history.
void gainEach(Program& p, const std::vector<const char*>& skills, float needed) {
    for (const char* skill : skills) {
        if (rollOneDie(p) < needed) continue;
        // gainSkill reads the skill from state, not from an argument.
        p.state.marine.skillDrawn = skill;
        gainSkill(p);
    }
}

}  // namespace

// Returns the modifier added to a table's 1D6. Ranks above 10 get officer bands at 11, 14 and 17,
// and NCO bands run from rank 4 to 9. Traced: rank 15 gives +2 on Marine Life and +1 on Command or
// Staff.
float marineTableModifier(Program& p, MarineTable table) {
    const float rank = p.state.character.rank;
    switch (table) {
        case MarineTable::SpecialistSchool:
            // The same modifier as the year's unit roll.
            return p.state.character.characteristics[EDU].value > 7 ? 3 : 0;
        case MarineTable::MarineLife:
            if (rank >= 17) return 3;
            if (rank >= 14) return 2;
            if (rank >= 11) return 1;
            return 0;
        case MarineTable::Command:
        case MarineTable::Staff:
            if (rank >= 17) return 2;
            if (rank >= 14) return 1;
            return 0;
        case MarineTable::Nco:
            if (rank >= 9) return 5;
            if (rank >= 8) return 4;
            if (rank >= 7) return 3;
            if (rank >= 6) return 2;
            if (rank >= 4) return 1;
            return 0;
        case MarineTable::AdvancedTraining:
        case MarineTable::Mos:
        case MarineTable::ShipsTroops:
            break;
    }
    return 0;
}

// Traced on Marine Life at rank 17: 6 + 3 = 9 gives "+1 Soc". SOC rises by 1, and the text stays
// in skillDrawn for the gainSkill that follows. On the Specialist School table, a +3 modifier can
// give 7 to 9, which have no row.
void takeTableResult(Program& p, MarineTable table, float result) {
    MarineCareerState& m = p.state.marine;
    const auto& rows = rowsOf(table);
    // A result without a row draws nothing new: the skill drawn last is gained again.
    if (result >= 1 && result <= static_cast<float>(rows.size())) {
        m.skillDrawn = rows[static_cast<std::size_t>(result) - 1];
        const int raised = raisedCharacteristic(m.skillDrawn);
        if (raised >= 0) p.state.character.characteristics[raised].value += 1;
    }
    // The bonus is set even when the result has no row.
    if (table == MarineTable::Mos) m.survivalBonus = 1;
}

// Stores the modifier and the roll in state and only sets skillDrawn; each caller follows with
// gainSkill.
void rollOnTable(Program& p, MarineTable table) {
    MarineCareerState& m = p.state.marine;
    m.tableModifier = marineTableModifier(p, table);
    m.roll = rollOneDie(p) + m.tableModifier;
    takeTableResult(p, table, m.roll);
}

// The special-duty roll uses +1 for EDU above 7, so it runs from 1 to 7.
void runSpecialDuty(Program& p) {
    MarineCareerState& m = p.state.marine;
    m.tableModifier = p.state.character.characteristics[EDU].value > 7 ? 1 : 0;
    m.roll = rollOneDie(p) + m.tableModifier;
    runCourse(p, m.roll);
}

// 1 or less gives Cross Training, with no skill. 2 to 5 give a course each, and 6 or more gives
// OCS. Traced: EDU 8 and a roll of 5 gives 6, a commission.
void runCourse(Program& p, float result) {
    MarineCareerState& m = p.state.marine;
    Character& c = p.state.character;
    // The course name is written before any gainSkill, so the skills gained are appended after it
    // on the same line.
    std::string& history = tableAt(p, c.serviceHistory, c.serviceYears);
    if (result <= 1) {
        m.dutyText = "Cross Training";
        history = "Cross Training";
    } else if (result == 2) {
        m.dutyText = "Specialist School";
        history = "Specialist School";
        rollOnTable(p, MarineTable::SpecialistSchool);
        gainSkill(p);
    } else if (result == 3) {
        m.dutyText = "Commando School";
        history = "Commando School";
        gainEach(p,
                 {"Brawling", "Gun Combat", "Demolitons", "Survival", "Recon", "Vacc Suit",
                  "Blade Combat", "Instruction"},
                 5);
    } else if (result == 4) {
        m.dutyText = "Protected forces";
        history = "Protected Forces Training";
        gainEach(p, {"Vacc-Suit", "Zero-G"}, 3);
    } else if (result == 5) {
        m.dutyText = "Recruiting";
        history = "Recruiting Station";
        m.skillDrawn = "Recruiting";
        gainSkill(p);
    } else {
        m.dutyText = "OCS, commission to O1: Second Lieutnant";
        // The rank is set to 11 outright, not raised.
        c.rank = 11;
        history = m.dutyText;
    }
}

// Compares names in uppercase and rewrites each scanned slot's name in uppercase. Every matching
// slot goes up one level. With no match, a new slot is added at level 1 under the name as drawn.
// Traced: "Gun Combat" from year 1 drawn again becomes "GUN COMBAT" at level 2.
void gainSkill(Program& p) {
    Character& c = p.state.character;
    const std::string& drawn = p.state.marine.skillDrawn;
    const std::string wanted = upperCase(drawn);
    bool matched = false;
    for (float k = 1; k <= c.careerSkillCount; ++k) {
        SkillEntry& slot = tableAt(p, c.skillEntries, k);
        slot.name = upperCase(slot.name);
        if (slot.name != wanted) continue;
        slot.level += 1;
        matched = true;
    }
    if (!matched) {
        c.careerSkillCount += 1;
        SkillEntry& slot = tableAt(p, c.skillEntries, c.careerSkillCount);
        slot.name = drawn;
        slot.level = 1;
    }
    // Appended whether the skill was raised or added.
    tableAt(p, c.serviceHistory, c.serviceYears) += ", " + drawn;
}

// Prints all entries on one line as "name -level", then ends the line.
void printCareerSkills(Program& p) {
    Character& c = p.state.character;
    for (float k = 1; k <= c.careerSkillCount; ++k) {
        const SkillEntry& slot = tableAt(p, c.skillEntries, k);
        print(p, {Text(slot.name), Text(" -"), Text(numberText(p, slot.level) + " ")}, false);
    }
    print(p, {});
}

}  // namespace zel
