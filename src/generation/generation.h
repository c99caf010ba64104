#pragma once
// The character generation front end, the fast NPC generator and the routines the record
// sheet takes from it.
#include <string>

#include "core/program.h"

namespace zel {

// The main menu's character generation entry: the generation submenu and the road of the
// chosen generator to the record sheet. Returns when that road has finished.
void showGenerationMenu(Program& p);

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
// The kind, and unless it is "F" (finish as it stands) the experience, the package and
// the finishing step.
void chooseNpcKind(Program& p);
void chooseExperience(Program& p);
// Title, skill entries and characteristic raises of the package for `kind` ("N" is a
// non-combatant, any other key a combatant) and Character.experienceKey.
void applyNpcPackage(Program& p, const std::string& kind);

// --- The end of the generators --------------------------------------------------------

// The common end of the fast NPC, point-buy and marine generators: title prefixes,
// skill entries into catalogue levels, the rebuilt profile.
void finishCharacter(Program& p);

// --- Routines of the record sheet -----------------------------------------------------

// Base mass, weight, body, lift and load of the character in work.
void computePhysique(Program& p);
// Draws a motivation card into Character.motivation and raises its characteristic.
void drawMotivationCard(Program& p);
// Writes the affinity, enmity, power and influence texts.
void rollRelationScales(Program& p);

}  // namespace zel
