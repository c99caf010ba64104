#pragma once
// The skill section of the record sheet and the conversions into other rule systems.
#include <string>
#include <string_view>
#include <vector>

#include "core/program.h"

namespace zel {

// The skill list with every task's target, dice, chances, effect grades and time frames.
void printSkillExplanations(Program& p);
enum class ConversionSystem { Gurps, RuneQuest, Tne };
// One conversion block, of the system the caller names, with that system's skill list.
void printRuleConversion(Program& p, ConversionSystem system);

// --- Skill explanations ---

// One row of the difficulty table: the target an untrained, unmodified character needs
// and the dice a referee would roll against the characteristic instead.
struct TaskDifficulty {
    const char* code;
    float baseTarget;
    const char* diceText;
};
extern const TaskDifficulty TaskDifficultyTable[7];
// The row of a difficulty code, or nullptr for a code the table does not know.
const TaskDifficulty* findTaskDifficulty(std::string_view code);

struct TaskCheck {
    float target = 0;
    float totalModifier = 0;
    float bestModifier = 0;
    float bestValue = 0;
};

// Whether the characteristic-target option may replace the target (the explanations) or
// not (the conversions).
enum class TargetRule { Explanation, Conversion };

// The catalogue indices of the listed skills, in listing order: whole level 10 down to 0,
// then the first two letters, then catalogue order.
std::vector<int> scanListedSkills(Program& p);
TaskCheck computeTaskCheck(Program& p, int skill, int task, float baseTarget,
                           TargetRule rule = TargetRule::Explanation);
// The task line: target, difficulty, total modifier, dice and time, with its line break.
void printTaskLine(Program& p, const SkillTask& task, const TaskCheck& check);
// Writes the value and, when asked, the two-dice chance of reaching it; no line break.
void printEffectCell(Program& p, float value, bool showChance);
// Writes one cell of the TIMEFRAMES target row; no line break.
void printTimeFrameCell(Program& p, float value);
// The column of a time code in the TIMEFRAMES table (1 to 9).
int timeFrameColumn(std::string_view timeCode);
extern const char* const TimeFrameColumns[9];

// --- Conversions ---

struct ConversionStats {
    float st = 0, dx = 0, iq = 0, ht = 0, siz = 0;
    float thrustDice = 0, thrustAdds = 0, swingDice = 0, swingAdds = 0;
    float action = 0, heal = 0, strike = 0;
    std::string damageModifier;
    float tneStr = 0, tneDex = 0, tneEnd = 0, tneInt = 0, tneEdu = 0, tneSoc = 0;
    float throwRange = 0, unarmedDamage = 0;
};

// Derives every conversion value from the current characteristics and leaves speed,
// dodge, hit points and hit locations in the combat profile.
ConversionStats deriveConversionStats(Program& p);
// The RuneQuest damage modifier for SIZ + STR.
std::string runeQuestDamageModifier(float sizPlusStr);

// --- Per-system skill lists ---

struct ConversionLevel {
    float gurps, runeQuest, tne;
};
// Rows for the targets 0 to 12; a negative target takes `CONVERSION_LEVEL_BELOW_ZERO`.
extern const ConversionLevel ConversionLevelTable[13];
extern const ConversionLevel CONVERSION_LEVEL_BELOW_ZERO;
const ConversionLevel& conversionLevelFor(float target);

// The skill lines of one system; after the TNE/DC/T2K lines the character record follows.
void printSystemSkillList(Program& p, ConversionSystem system);

}  // namespace zel
