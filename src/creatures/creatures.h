#pragma once
// The creature tools: the STATTER menu with its displacement-ton calculator and creature
// statter, and the utilities menu with the animal generator and the Ruzezivodazu.
#include <string>

#include "core/program.h"

namespace zel {

// --- The menus ---

// The STATTER menu; returns the key's value: 0 for none, 1 for the creature statter, 2
// to 9 for the displacement-ton calculator.
float showStatterMenu(Program& p);
// The utilities menu; leaves the generator mode of the key in MenuState.menuChoice and
// returns false for a 0 key (no generator).
bool showUtilitiesMenu(Program& p);

// --- Displacement-ton calculator ---

// Loops between its menu and its answers until a 0 key ends it.
void runDisplacementCalculator(Program& p);

// Volumes in displacement tons (14 cubic metres each) from measurements in metres.
float sphereVolume(float pi, float diameter);
float cylinderVolume(float pi, float diameter, float length);
float discVolume(float pi, float diameter, float height);
float boxVolume(float length, float width, float height);
// The volume to two significant figures at most (tens below 1000, hundreds below 10000,
// and so on); beyond the whole-number range runtime error 6 and 0.
float roundDisplacement(Program& p, float volume);

// --- Creature statter ---

// Rates a creature from weight (or body measurements), gravity and speed on the screen and
// waits for a key; returns true then. A 0 measurement returns false at once: the STATTER
// menu comes again.
bool runCreatureStatter(Program& p);

// The strength and endurance bonus as dice to roll: the bonus rounded to hundredths,
// the number of dice (its whole part is printed) and the adds.
struct BonusDice {
    float bonus = 0, dice = 0, adds = 0;
};
BonusDice bonusDice(Program& p, float strengthBonus);

// --- Animal generator ---

// The generator from its title on: the questions and the statistics of the animal, ready
// for its creature sheet. Reads the mode from MenuState.menuChoice (GeneratorMode).
void runAnimalGenerator(Program& p);

// Steps of the generator, each usable on its own.
// Reads the 23 terrains from the rules data and sorts them into list order.
void loadTerrainTable(Program& p);
// The typed list number to a terrain (drawn at random when out of the list).
void chooseTerrain(Program& p, float typed);
// One die picks the terrain's movement cell.
void rollMovementCell(Program& p);
// The movement word of the movement letter; false when the letter names no movement.
bool nameMovement(Program& p);
// The diet number, and the behaviour rolled on the list of the diet key in dietWord.
void rollBehaviour(Program& p);
// The diet question, the behaviour roll and the behaviour line on the screen.
void askDietAndBehaviour(Program& p);
// Title, description and the behaviour profile of the behaviour, the Killer's coin and
// the flyers' and swimmers' speed rules.
void applyBehaviourProfile(Program& p);
// The statistics: size, characteristics, speed, numbers, armour, weapon and skills.
void rollAnimalStatistics(Program& p);
// How many appear, rolled for the pack value.
float rollNumberAppearing(Program& p, float pack);
// Skill points from the instinct, spent on the behaviour's skills; the skill entries and
// the catalogue levels follow from them.
void rollAnimalSkills(Program& p);

// --- Tables of the animal generator ---

struct BehaviourRow {
    const char* name;
    float instinctBonus = 0, packBonus = 0, strengthBonus = 0, dexterityBonus = 0;
    float enduranceBonus = 0;
    float speedModifier = 0, minimumSpeedRoll = 0, attackValue = 0, flightValue = 0;
    float athletics = 0, recon = 0, survival = 0, melee = 0;
    const char* sentence;
};
extern const BehaviourRow BEHAVIOUR_TABLE[15];
// The row of a bare behaviour name, or nullptr.
const BehaviourRow* findBehaviour(const std::string& name);

// A characteristic roll of the size table: a fixed value, or that many dice.
struct SizeDice {
    float fixed;
    int dice;
};
struct SizeRow {
    float weight;
    const char* animal;
    SizeDice str, dex, end;
};
extern const SizeRow SIZE_TABLE[20];
struct FlyerSize {
    float weight;
    const char* animal;
};
extern const FlyerSize FLYER_SIZES[7];
extern const char* const SWIMMER_ANIMALS[20];

struct ArmourRow {
    float armour;
    const char* covering;
};
ArmourRow armourFor(float armourRoll);
// The covering after the flyers' and swimmers' replacements.
std::string coveringFor(const std::string& movementLetter, float armour, std::string covering);

struct WeaponRow {
    const char* text;
    const char* rangeClass;
    float damageBase;
};
WeaponRow weaponFor(float weaponRoll, bool swimmer);

// Range-band modifiers; NO_BAND marks a band the weapon lacks.
constexpr float NO_BAND = -99;
struct RangeBands {
    float close, extended, shortRange, medium;
};
RangeBands rangeBandsFor(const std::string& rangeClass);

std::string speedWordFor(float speed);

// The natural weapon's damage from STR: whole dice and adds (negative for an animal too
// weak for a whole die).
struct AnimalDamage {
    float dice, pips;
};
AnimalDamage animalDamage(float strength, float damageBase);
// A scavenger (diet number 4) also bites, unless its weapon already is teeth.
std::string weaponForDiet(float dietNumber, const std::string& weaponText);
float dietArmourModifier(float dietNumber);
float dietWeaponModifier(float dietNumber);

}  // namespace zel
