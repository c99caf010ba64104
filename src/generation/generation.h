#pragma once
// The character generation front end, the fast NPC generator and the routines the record
// sheet takes from it.
#include <string>

#include "core/program.h"

namespace zel {

// The generation submenu: returns the key (0 for none) and leaves its generator mode in
// MenuState.menuChoice.
float showGenerationMenu(Program& p);

// --- Profile entry and race choice -------------------------------------------------

// The profile screen and the race loop; returns once a race is chosen.
void enterProfile(Program& p);
// Six characteristics of two separately rounded dice each.
void rollProfile(Program& p);
// Lists every race with the profile the character would have as one of them.
void showRaceScreen(Program& p);
// Reads the race; true when the user asked for another pass of the race loop.
bool chooseRace(Program& p);
// Character.profile := values plus modifiers, encoded; the modifiers go back to 0.
void applyRacialModifiers(Program& p);

// --- Fast NPC -------------------------------------------------------------------------

void askSex(Program& p);
void chooseRelation(Program& p);
// The kind of NPC: "C" combatant, "N" non-combatant, FINISH_AS_IT_STANDS for none (any
// other key counts as a combatant).
std::string chooseNpcKind(Program& p);
inline const char* const FINISH_AS_IT_STANDS = "F";
void chooseExperience(Program& p);
// Title, skill entries and characteristic raises of the package for `kind` ("N" is a
// non-combatant, any other key a combatant) and Character.experienceKey.
void applyNpcPackage(Program& p, const std::string& kind);

// --- The end of the generators --------------------------------------------------------

// The common end of the fast NPC, point-buy and marine generators: title prefixes,
// skill entries into catalogue levels, the rebuilt profile: the character as the record
// sheet reads it.
void finishCharacter(Program& p);

// --- Routines of the record sheet -----------------------------------------------------

// Base mass, weight, body, lift and load of the character in work.
void computePhysique(Program& p);
// Draws a motivation card, raises its characteristic and returns the card's text, which
// also stays in Character.motivation.
std::string drawMotivationCard(Program& p);
// Writes the affinity, enmity, power and influence texts.
void rollRelationScales(Program& p);

}  // namespace zel
