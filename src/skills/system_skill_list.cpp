// Each conversion block ends with the character's skills in that system's terms: the
// first task's target number, worked out as on the record sheet, looked up in one table.
#include <algorithm>
#include <cmath>

#include "core/print.h"
#include "database/database.h"
#include "skills.h"

namespace zel {

const ConversionLevel ConversionLevelTable[13] = {
    {20, 110, 22},  // target 0
    {19, 105, 21}, {18, 100, 20}, {16, 95, 20}, {14, 90, 18}, {13, 85, 17}, {12, 75, 15},
    {11, 60, 12},  {9, 45, 8},    {8, 30, 6},   {7, 15, 3},   {6, 10, 2},   {4, 5, 1},
};
const ConversionLevel CONVERSION_LEVEL_BELOW_ZERO = {21, 120, 23};

const ConversionLevel& conversionLevelFor(float target) {
    if (target < 0) return CONVERSION_LEVEL_BELOW_ZERO;
    // A listed skill never needs more than 11; should a larger target ever come, it is
    // read as the hardest row instead of running past the table.
    const double row = std::min(12.0, std::nearbyint(static_cast<double>(target)));
    return ConversionLevelTable[static_cast<std::size_t>(row)];
}

void printSystemSkillList(Program& p, ConversionSystem system) {
    for (const int i : scanListedSkills(p)) {
        const SkillDefinition& skill = p.state.catalogue.rows[i];
        if (skill.taskCount == 0) continue;
        // The first task stands for the skill, at the average difficulty.
        const TaskCheck check = computeTaskCheck(p, i, 1, 8, TargetRule::Conversion);
        const ConversionLevel& level = conversionLevelFor(check.target);
        const float padding = std::max(0.0f, 25.0f - static_cast<float>(skill.name.size()));
        switch (system) {
            case ConversionSystem::Gurps:
                print(p, {Text(skill.name), Using("-##", {level.gurps})});
                break;
            case ConversionSystem::RuneQuest:
                print(p, {Text(skill.name), Skip(padding), Using("###%", {level.runeQuest})});
                break;
            case ConversionSystem::Tne:
                print(p, {Text(skill.name), Skip(padding),
                          Using("##/##", {check.bestValue - 2, level.tne})});
                break;
        }
    }
    // The record for the database is the last text of every sheet.
    if (system == ConversionSystem::Tne) writeCharacterRecord(p);
}

}  // namespace zel
