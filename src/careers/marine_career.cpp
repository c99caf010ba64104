// The classic marine career, year by year: basic and advanced training, then every year
// a unit and either a special-duty course or an assignment with its survival, decoration,
// promotion and skill rolls. From the third year on the user may end the career after
// each year; a failed survival roll ends the run instead.
#include <array>
#include <cmath>
#include <string>

#include "careers.h"
#include "console/format.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/key_wait.h"
#include "core/print.h"
#include "core/profile.h"
#include "core/shared_routines.h"
#include "core/text_ops.h"

namespace zel {

namespace {

// One row of the assignment table. setAssignment copies the four targets into the marine state,
// and enlistedOnly becomes promotionEnlistedOnly, which makes settlePromotion skip officers (rank
// above 10). A target of 99 can never be reached: two dice give at most 12, or 13 with the
// education bonus to promotion.
struct Assignment {
    const char* code;
    const char* displayName;
    const char* historyName;
    float survival, decoration, promotion, skill;
    bool enlistedOnly;
    bool combat;  // only combat assignments give the Purple Heart
};

// ASSIGNMENT_BY_ROLL indexes these rows by position, so reordering them changes which roll picks
// which assignment.
const Assignment ASSIGNMENTS[] = {
    {"Raid", "Raid", "Raid", 6, 5, 6, 5, false, true},
    {"Ctr Ins", "Counter Insurgency", "Counter Insurgency", 5, 9, 9, 8, false, true},
    {"Intl Sec", "Internal Security", "Internal Security", 4, 12, 6, 99, true, false},
    {"Shp Trp", "Shp Trp", "Ships Troops", 4, 12, 6, 6, true, false},
    {"Garr", "Garrison Duty", "Garrison Duty", 0, 99, 7, 99, true, false},
    {"Trng", "Training Assignment", "Training Assignment", 0, 99, 6, 7, true, false},
    {"Pol Act", "Police Action", "Police Action", 5, 8, 8, 7, false, true},
};

// The assignment of each 2D6 result from 2 to 12.
const std::array<int, 11> ASSIGNMENT_BY_ROLL = {0, 0, 1, 2, 3, 4, 3, 5, 1, 6, 6};

// Finds a row by its code, or nullptr for a code the table lacks, such as "Special".
const Assignment* assignmentOf(const std::string& code) {
    for (const Assignment& a : ASSIGNMENTS)
        if (code == a.code) return &a;
    return nullptr;
}

// The rank is the index into the title table; the caller's source location goes on to tableAt.
const std::string& rankTitle(Program& p, std::source_location where = std::source_location::current()) {
    return tableAt(p, p.state.rankTitles.title, p.state.character.rank, where);
}

// Returns a reference, so callers either replace this year's line or append to it.
std::string& thisYearsHistory(Program& p, std::source_location where = std::source_location::current()) {
    return tableAt(p, p.state.character.serviceHistory, p.state.character.serviceYears, where);
}

// One line per served year, with the age taken as year plus 17, so year 1 shows 18. The template
// only changes the layout of the age.
void printHistory(Program& p, const char* ageTemplate, std::source_location where = std::source_location::current()) {
    const Character& c = p.state.character;
    for (float y = 1; y <= c.serviceYears; ++y)
        print(p,
              {Using(ageTemplate, {y + 17}), Text(" "),
               Text(tableAt(p, p.state.character.serviceHistory, y, where))},
              true, where);
}

// Shows the failed survival roll against its target, then the whole history and the skills, and
// waits for a key. The caller ends the run afterwards.
void dieInService(Program& p, float roll) {
    p.console.clearScreen();
    print(p, {Text(" You rolled a"), Number(roll), Text("but needed a"),
              Number(p.state.marine.survivalTarget), Text("+.")});
    print(p, {});
    print(p, {Text(" Your character died in character generation, get yourself a T-shirt.")});
    print(p, {});
    printHistory(p, "##.");
    print(p, {});
    printCareerSkills(p);
    waitForKey(p);
}

}  // namespace

// Returns true when the user ends the career with X and false when the character dies. The unit is
// rolled before the assignment because a Special unit replaces the assignment with a course, and
// that path has no survival roll.
bool runMarineCareer(Program& p) {
    Character& c = p.state.character;
    MarineCareerState& m = p.state.marine;
    // Starts at 0 so that the first startServiceYear makes it year 1.
    c.serviceYears = 0;
    while (true) {
        startServiceYear(p);
        // The two training years run without a screen of their own.
        if (c.serviceYears <= 2) continue;
        rollUnit(p);
        if (m.unit == "Special") {
            // Overwrites last year's code, so assignmentOf finds no row for it.
            m.assignment = "Special";
            runSpecialDuty(p);
        } else {
            rollAssignment(p);
            showServiceRecord(p);
            if (!rollSurvival(p)) return false;
            // Promotion is settled before the skill roll, so the NCO area in chooseSkillArea
            // already sees this year's rank.
            rollDecoration(p);
            rollPromotion(p);
            rollSkillGain(p);
        }
        if (endServiceYear(p)) return true;
    }
}

// Counts the year and re-encodes the profile. From year 3 on it clears the screen and prints a
// header with age serviceYears + 18, the rank title and the profile.
void startServiceYear(Program& p) {
    Character& c = p.state.character;
    MarineCareerState& m = p.state.marine;
    c.serviceYears += 1;
    encodeCharacterProfile(p);
    if (c.serviceYears >= 3) {
        p.console.clearScreen();
        print(p, {Number(c.serviceYears + 18), Text(", "), Text(rankTitle(p)), Text(" "),
                  Text(c.profile)});
        print(p, {});
    }
    // Officers roll for promotion once per four-year term.
    if (std::fmod(c.serviceYears, 4.0f) == 0) m.promotionRolledThisTerm = false;
    // Year 1 writes skill slot 1 directly and sets the count to 1; gainSkill later scans slots 1
    // to careerSkillCount.
    if (c.serviceYears == 1) {
        thisYearsHistory(p) = "Basic Training, Gun Combat";
        c.skillEntries[1].name = "Gun Combat";
        c.skillEntries[1].level = 1;
        c.careerSkillCount = 1;
    } else if (c.serviceYears == 2) {
        thisYearsHistory(p) = "Advanced Training";
        // rollOnTable only fills skillDrawn; gainSkill is what records it.
        rollOnTable(p, MarineTable::AdvancedTraining);
        gainSkill(p);
    }
}

// Takes 1D6 plus a modifier: +3 for EDU above 7, but -1 for any rank above 10. The rank check
// comes second, so it replaces the education bonus.
void rollUnit(Program& p) {
    MarineCareerState& m = p.state.marine;
    m.tableModifier = 0;
    if (p.state.character.characteristics[EDU].value > 7) m.tableModifier = 3;
    if (p.state.character.rank > 10) m.tableModifier = -1;
    m.roll = rollOneDie(p) + m.tableModifier;
    assignUnit(p);
}

// Traced: an officer with roll 5 - 1 = 4 gets Staff; an enlisted marine with EDU 8 and roll 2 gets
// 5, then Unit through the rank rule.
void assignUnit(Program& p) {
    MarineCareerState& m = p.state.marine;
    if (m.roll < 4)
        m.unit = "Command";
    else if (m.roll < 6)
        m.unit = "Staff";
    else
        m.unit = "Special";
    // Enlisted marines below rank 10 serve in the line, not in a command or staff post.
    if (p.state.character.rank < 10 && m.roll < 6) m.unit = "Unit";
}

// setAssignment takes the roll as a parameter, so a given result can be applied directly.
void rollAssignment(Program& p) { setAssignment(p, rollTwoDice(p)); }

void setAssignment(Program& p, float roll) {
    MarineCareerState& m = p.state.marine;
    m.roll = roll;
    // Two dice give 2 to 12; nothing else names an assignment.
    if (roll < 2 || roll > 12 || roll != std::floor(roll)) {
        raiseError(p, ErrorCode::SubscriptOutOfRange);
        return;
    }
    const Assignment& a = ASSIGNMENTS[ASSIGNMENT_BY_ROLL[static_cast<std::size_t>(roll) - 2]];
    m.assignment = a.code;
    m.dutyText = a.displayName;
    m.survivalTarget = a.survival;
    m.decorationTarget = a.decoration;
    m.promotionTarget = a.promotion;
    m.skillTarget = a.skill;
    m.promotionEnlistedOnly = a.enlistedOnly;
    // An officer who has already rolled this term gets an unreachable target for the rest of it.
    if (m.promotionRolledThisTerm) m.promotionTarget = 99;
    // Replaces the year's history line; later rolls append to it.
    thisYearsHistory(p) = a.historyName;
}

// Runs after setAssignment, so the history shown already includes this year's assignment.
void showServiceRecord(Program& p) {
    const Character& c = p.state.character;
    p.console.clearScreen();
    print(p, {Text(" "), Text(c.profile), Text(" "), Text(rankTitle(p))});
    print(p, {});
    printHistory(p, " ##.");
}

// survivalBonus becomes 1 once takeTableResult handles an MOS roll.
bool rollSurvival(Program& p) {
    return settleSurvival(p, rollTwoDice(p) + p.state.marine.survivalBonus);
}

// Below the target is death; exactly the target on a combat assignment is a wound. Traced with
// Raid (target 6): roll 5 dies, roll 6 gets the Purple Heart, roll 7 passes quietly. Garrison and
// Training (target 0) always survive.
bool settleSurvival(Program& p, float roll) {
    MarineCareerState& m = p.state.marine;
    m.roll = roll;
    if (roll < m.survivalTarget) {
        dieInService(p, roll);
        return false;
    }
    // Null here means the code has no table row, and then no Purple Heart is given.
    const Assignment* a = assignmentOf(m.assignment);
    if (a && a->combat && roll == m.survivalTarget) {
        print(p, {Text(" Your character is wounded and recieves a Purple Heart!")});
        thisYearsHistory(p) += ", PH";
    }
    return true;
}

void rollDecoration(Program& p) { settleDecoration(p, rollTwoDice(p)); }

// The margin over the target picks the award. Traced with Raid (target 5): 5–7 gives MCUF, 8–10
// MCG, 11–12 SEH. With Counter Insurgency (9), SEH would need 15 and cannot be reached.
void settleDecoration(Program& p, float roll) {
    Character& c = p.state.character;
    MarineCareerState& m = p.state.marine;
    m.roll = roll;
    if (roll < m.decorationTarget) return;
    // The largest margin is checked first, so every roll gets only one award.
    if (roll >= m.decorationTarget + 6) {
        print(p, {Text(" SEH Starburst for extreme heroism")});
        c.starburstCount += 1;
        thisYearsHistory(p) += ", SEH";
    } else if (roll >= m.decorationTarget + 3) {
        print(p, {Text(" MCG Medal of cospicious gallantry")});
        c.gallantryMedalCount += 1;
        thisYearsHistory(p) += ", MCG";
    } else {
        print(p, {Text(" MCUF Meritorious conduct under Fire")});
        c.meritoriousConductCount += 1;
        thisYearsHistory(p) += ", MCUF";
    }
}

void rollPromotion(Program& p) { settlePromotion(p, rollTwoDice(p)); }

// An officer on an enlisted-only assignment returns before any roll and leaves the term flag as it
// is. Traced with Garrison (target 7): EDU 7 and roll 6 gives 7, a promotion.
void settlePromotion(Program& p, float roll) {
    Character& c = p.state.character;
    MarineCareerState& m = p.state.marine;
    m.roll = roll;
    if (c.rank > 10 && m.promotionEnlistedOnly) return;
    if (c.characteristics[EDU].value > 6) m.roll += 1;
    if (m.roll >= m.promotionTarget) {
        c.rank += 1;
        // The rank is raised first, so this is the new title; it is copied before the printing
        // calls.
        const std::string title = rankTitle(p);
        print(p, {});
        print(p, {Text(" PROMOTED to "), Text(title)});
        thisYearsHistory(p) += ", " + title;
        print(p, {});
    }
    // Set for officers whether or not they were promoted, and also when this promotion took rank
    // 10 to 11. Enlisted marines roll every year.
    if (c.rank > 10) m.promotionRolledThisTerm = true;
}

// Nothing is gained unless 2D6 reaches the assignment's skill target; 99 rules it out.
void rollSkillGain(Program& p) {
    MarineCareerState& m = p.state.marine;
    m.roll = rollTwoDice(p);
    if (m.roll < m.skillTarget) return;
    chooseSkillArea(p);
}

// Offers areas by this year's unit, by a rank of 3 to 9 for NCO, and by the Ships Troops
// assignment. It asks again until the key equals one of the six uppercase letters exactly.
void chooseSkillArea(Program& p) {
    const MarineCareerState& m = p.state.marine;
    const float rank = p.state.character.rank;
    struct Area {
        const char* key;
        MarineTable table;
    };
    static const Area AREAS[] = {{"L", MarineTable::MarineLife}, {"M", MarineTable::Mos},
                                 {"C", MarineTable::Command},    {"S", MarineTable::Staff},
                                 {"N", MarineTable::Nco},        {"T", MarineTable::ShipsTroops}};
    while (true) {
        print(p, {});
        print(p, {Text(" Choose a skill area")});
        print(p, {});
        std::string options = " Marine (L)ife, (M)OS";
        if (m.unit == "Command") options += ", (C)ommand";
        if (m.unit == "Staff") options += ", (S)taff";
        if (rank > 2 && rank < 10) options += ", (N)CO";
        if (m.assignment == "Shp Trp") options += ", Ships (T)roops";
        print(p, {Text(options + ".")});
        const std::string key = waitForKey(p);
        // Every area's key is taken, shown or not.
        for (const Area& area : AREAS) {
            if (key != area.key) continue;
            rollOnTable(p, area.table);
            gainSkill(p);
            return;
        }
    }
}

// Returns true only after X; any other key keeps the career going. The final rank title is stored
// in c.title before returning.
bool endServiceYear(Program& p) {
    Character& c = p.state.character;
    const MarineCareerState& m = p.state.marine;
    // Year 2 returns without any prompt or output.
    if (c.serviceYears == 2) return false;
    print(p, {});
    print(p, {Text(" "), Text(m.unit), Text(" assignment, "), Text(m.dutyText)});
    print(p, {});
    print(p, {Text(" End of year: ")}, false);
    printCareerSkills(p);
    print(p, {});
    print(p, {Text(" Press X to end career.")});
    if (waitForKey(p) != "X") return false;
    c.title = rankTitle(p);
    return true;
}

}  // namespace zel
