#pragma once
// Records of the career generators that live in the program state and are cleared by
// every restart.
#include <string>

namespace zel {

// The classic marine career's own working state; the character's part of the career
// (years, rank, history, skills, decorations) lives in Character.
struct MarineCareerState {
    std::string unit;        // "Unit", "Command", "Staff" or "Special"
    std::string assignment;  // the assignment code, or "Special" in a special-duty year
    std::string dutyText;    // what the end of the year shows after "assignment, "
    // This year's targets; 99 is out of reach of any roll.
    float survivalTarget = 0, decorationTarget = 0, promotionTarget = 0, skillTarget = 0;
    bool promotionEnlistedOnly = false;
    bool promotionRolledThisTerm = false;
    float survivalBonus = 0;
    float tableModifier = 0;
    float roll = 0;
    std::string skillDrawn;
};

}  // namespace zel
