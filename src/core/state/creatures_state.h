#pragma once
// Records of the creature tools that live in the program state and are cleared by every
// restart.
#include <string>

namespace zel {

// One terrain of the animal generator, as the rules data holds it.
struct TerrainRow {
    std::string name;  // 20 characters, blank-padded
    float typeModifier = 0;
    float sizeModifier = 0;
    // Six cells of three characters, one per movement die: the letter (W, S, A or F) and
    // a two-character signed modifier ("+2", "-6", or two blanks for none).
    std::string movementCells;
};

// The working values of the animal generator and of the creature statter, from the
// utilities menu to the creature sheet.
struct AnimalState {
    // World, terrain and movement.
    std::string worldText;
    float worldModifier = 0;
    float terrainNumber = 0;  // the list number typed, then the terrain row
    std::string terrainName;
    float typeModifier = 0, sizeModifier = 0;
    float movementDie = 0;
    std::string movementCell, movementLetter, movementWord;
    float movementModifier = 0;
    // Diet and behaviour.
    std::string dietWord;
    float dietNumber = 0;
    float behaviourRoll = 0;
    std::string behaviour;
    std::string description;
    // Statistics.
    float speedRoll = 0;
    std::string speedWord;
    float sizeRoll = 0;
    std::string sizeName;
    float weight = 0;
    float numberAppearing = 0;
    float armourRoll = 0;
    std::string armourText;
    float weaponRoll = 0;
    std::string weaponText, rangeClass;
    float damageBase = 0, damageDice = 0, damagePips = 0;
    float closeModifier = 0, extendedModifier = 0, shortModifier = 0, mediumModifier = 0;
    float skillPoints = 0;
    float attackTarget = 0;
};

// What the animal's behaviour gives it: characteristic bonuses, speed, the reaction
// numbers and its skills.
struct BehaviourProfile {
    float instinctBonus = 0, packBonus = 0;
    float strengthBonus = 0, dexterityBonus = 0, enduranceBonus = 0;
    float speedModifier = 0, minimumSpeedRoll = 0;
    float attackValue = 0, flightValue = 0;
    float athletics = 0, recon = 0, survival = 0, melee = 0;
};

}  // namespace zel
