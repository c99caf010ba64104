#pragma once
// The combat simulator: the loaded character's side of a fight, turn by turn, with action
// points, attacks rolled against the character's targets, the damage the user enters at
// the end of each turn, and what the wounds do to the body.
#include <string>

#include "core/program.h"

namespace zel {

// Set-up and the turn loop. The fight has no end of its own: it is left only through "Q"
// at a key wait or through the death of the character, which ends the program.
void runCombatSimulator(Program& p);

// --- Set-up and the turn screen ---------------------------------------------------------

// The best ranged and melee skills, the action table, the start values of the fight, the
// speed and the Medic level.
void setUpCombat(Program& p);
// One turn screen drawn anew from the state, targets included.
void drawCombatScreen(Program& p);
// The damage line on row 23.
void drawStatusLine(Program& p);
// Whether action `number` is offered on the current screen.
bool actionListed(Program& p, int number);
// The action chosen by a key (a blank is SKIP), or 0 when the key chooses none that the
// points left allow.
int chooseAction(Program& p, const std::string& key);
// Carries out action `number` and takes its cost off the points left.
void carryOutAction(Program& p, int number);
// One attack roll against the target, its effect on row 23, and a key wait.
void makeAttack(Program& p, float target);

// --- Damage, wounds, first aid and the body panel ---------------------------------------

// The end-of-turn question for the damage received, and the damage taken.
void endCombatTurn(Program& p);
// Damage that got through to the character (armour already taken off and above 0): the
// status text, the loss of characteristics (or death), the wound and its place.
void takeDamage(Program& p, float damage);

struct WoundSeverity {
    const char* letter;
    const char* text;
};
// The class of a hit of `damage` against the start Endurance `hp`.
WoundSeverity classifyWound(float damage, float hp);
// Puts a wound of `damage` at the place the dice show (the second die chooses the side
// of an arm or a leg) and applies its modifiers and speed. Returns the place's text.
std::string applyHitLocation(Program& p, int die, int secondDie, float damage,
                             const std::string& letter);

// Rolls first aid, shows its effect on row 23 and heals.
void applyFirstAid(Program& p);
// Heals `points` into DEX, STR and END, each up to its value at the start of the fight.
void healCharacteristics(Program& p, float points);

// The body figure with its wound letters, speed and modifiers, and the wound list.
void drawBodyPanel(Program& p);

}  // namespace zel
