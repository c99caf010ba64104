#pragma once
// Records of the combat simulator that live in the program state and are cleared by every
// restart.
#include <array>
#include <string>

namespace zel {

// The places on the body that a wound letter can mark, in the order of `woundLetters`.
enum WoundPlace { HEAD = 0, RIGHT_ARM, LEFT_ARM, BELLY, CHEST, RIGHT_LEG, LEFT_LEG };

// At most this many actions are read from the combat action table.
constexpr int COMBAT_ACTION_LIMIT = 15;
// Wounds 1 to this many are kept in the wound list.
constexpr int WOUND_LIST_SLOTS = 20;

struct CombatState {
    float actionPoints = 0;
    float roundNumber = 0;
    float actionCount = 0;
    float damageTotal = 0;
    float woundModifier = 0;
    float movementModifier = 0;
    float aim = 0;
    float movement = 0;
    float startEndurance = 0, startStrength = 0, startDexterity = 0;
    std::string woundStatus;
    std::array<std::string, 7> woundLetters{};
    std::array<std::string, WOUND_LIST_SLOTS + 1> woundList{};  // slots 1..20
    float woundCount = 0;
    float rangedTarget = 0, meleeTarget = 0, firstAidTarget = 0;
    // The rows of the combat action table, slots 1..actionCount.
    std::array<std::string, COMBAT_ACTION_LIMIT + 1> actionNames{};
    std::array<float, COMBAT_ACTION_LIMIT + 1> actionCosts{};
};

}  // namespace zel
