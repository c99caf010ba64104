#pragma once
// The career-based character generators: point buying, the classic marine career year by
// year, and the homeworld and career packages. Each returns with the character it made
// (the marine career says whether there is one): point buying and the marine career for
// the finishing step, the packages for the record sheet.
#include <array>
#include <source_location>
#include <string>

#include "core/program.h"

namespace zel {

// --- Point buy --------------------------------------------------------------------------

struct PointBuyCosts {
    std::array<float, 7> skillLevelCosts{};       // level 0 to 6
    std::array<float, 16> characteristicCosts{};  // value 0 (free) to 15
};

struct PointBuy {
    float pool = 250;
    PointBuyCosts costs;
};

PointBuyCosts readPointBuyCosts(Program& p);
// The characteristics, skills and rank bought, the title and the last screen's key.
void runPointBuy(Program& p);
// One characteristic's screen; charges the pool and returns the bought value.
float buyCharacteristic(Program& p, PointBuy& buy, const std::string& name, float currentValue);
// Rebuilds the profile and shows it with the dice modifiers and the pool.
void showProfileBox(Program& p, const PointBuy& buy);
// Skill purchases until the user ends them with SPACE.
void buySkills(Program& p, PointBuy& buy);
// The commission question and one of the two rank lists.
void buyRank(Program& p, PointBuy& buy);
// " 777777, 160  Points left."
void printPointsLine(Program& p, const PointBuy& buy,
                     std::source_location where = std::source_location::current());

// --- Marine career ------------------------------------------------------------------------

// Year after year until the user ends the career (true: titled, ready for the finishing
// step) or the marine dies in service (false: the death screen was shown and a key read).
bool runMarineCareer(Program& p);


// The steps of a year, in their order.
void startServiceYear(Program& p);
void rollUnit(Program& p);
void rollAssignment(Program& p);
void showServiceRecord(Program& p);
// False when the marine died (the death screen was shown and a key read).
bool rollSurvival(Program& p);
void rollDecoration(Program& p);
void rollPromotion(Program& p);
void rollSkillGain(Program& p);
void chooseSkillArea(Program& p);
// True when the user ended the career here (the title is the rank title).
bool endServiceYear(Program& p);

// What each roll of the year leads to, for a roll already made (MarineCareerState.roll
// for the unit; the argument for the others).
void assignUnit(Program& p);
void setAssignment(Program& p, float roll);
bool settleSurvival(Program& p, float roll);
void settleDecoration(Program& p, float roll);
void settlePromotion(Program& p, float roll);

// The tables that turn a die into a skill name.
enum class MarineTable {
    AdvancedTraining,
    SpecialistSchool,
    MarineLife,
    Mos,
    Command,
    Staff,
    Nco,
    ShipsTroops
};
float marineTableModifier(Program& p, MarineTable table);
// Sets skillDrawn for a result (1D6 + modifier) and what the table does besides.
void takeTableResult(Program& p, MarineTable table, float result);
// One roll on the table, then takeTableResult.
void rollOnTable(Program& p, MarineTable table);

void runSpecialDuty(Program& p);
// The course of a course roll's result: duty text, history line, what the course does.
void runCourse(Program& p, float result);
// Raises the drawn skill in the career's list or adds it; extends the year's history.
void gainSkill(Program& p);
void printCareerSkills(Program& p);

// --- Homeworld and career packages --------------------------------------------------------

// The working values of the package road from the homeworld menu to the benefit screen.
struct PackageRun {
    std::string phrase;  // ends the title
    std::string homeworldBenefit;
    float homeworldCredits = 0;
    std::array<std::string, 18> careerNames{};  // 1 to 17
    float career = 0;
    float credits = 0;
    float raisesLeft = 0;
    std::array<float, 21> optionList{};  // catalogue indexes, slots 1 to 20
    float listed = 0;
};

// The homeworld and the career step; ends the program when a package skill is missing.
void runHomeworldAndCareer(Program& p);
// The six characteristic values := the digits of Character.profile.
void chooseHomeworld(Program& p, PackageRun& run);
// The package at the data cursor: its modifiers into the characteristics and the profile.
void applyPackageModifiers(Program& p);
// The package at the data cursor: its skills into the entries and the catalogue levels;
// ends the program when the first of them is not in the catalogue.
void takePackageSkills(Program& p, bool withAthletics);
// The homeworld part once the package is chosen.
void takeHomeworldPackage(Program& p, PackageRun& run);
void runCareerStep(Program& p, PackageRun& run);
void chooseCareer(Program& p, PackageRun& run);
// The career package once it is chosen: modifiers, skills, benefit and credits.
void takeCareerPackage(Program& p, PackageRun& run);
void chooseServiceOption(Program& p, PackageRun& run);
void raiseSkillsByOne(Program& p, PackageRun& run);
void chooseSkillPair(Program& p);
void chooseBenefit(Program& p, PackageRun& run);
// The profile rebuilt and the credits appended to the benefit text.
void closeBenefits(Program& p, const PackageRun& run);

}  // namespace zel
