// The skill section of the record sheet: every trained skill with its description and,
// task by task, what a referee needs at the table: target, modifier, time, the effect
// grades with their chances and the targets for working faster or slower.
#include <algorithm>

#include "core/errors.h"
#include "core/print.h"
#include "core/shared_routines.h"
#include "core/skill_catalogue.h"
#include "core/text_ops.h"
#include "skills.h"

namespace zel {

// Each row holds a difficulty code, the base target and the dice text shown when targets are based
// on characteristics.
const TaskDifficulty TaskDifficultyTable[7] = {
    {"SIM", 2, "1D-2"}, {"EAS", 4, "1D"},  {"ROU", 6, "2D-2"}, {"AVG", 8, "2D"},
    {"DIF", 10, "3D"},  {"VDI", 12, "4D"}, {"FOR", 14, "5D"},
};

// Slot k - 1 of this array lines up with column k as returned by timeFrameColumn.
const char* const TimeFrameColumns[9] = {" 1Sec  ", " 1CoRd ", "10Sec  ", " 1Min  ", "10Min  ",
                                         " 1Hour ", " 4Hour ", "10Hour ", " 1Day  "};

// A linear search over the table. An unknown code gives nullptr, and the caller then uses target 0
// and empty dice text.
const TaskDifficulty* findTaskDifficulty(std::string_view code) {
    for (const TaskDifficulty& row : TaskDifficultyTable)
        if (code == row.code) return &row;
    return nullptr;
}

int timeFrameColumn(std::string_view timeCode) {
    static const struct {
        const char* code;
        int column;
    } columns[] = {{"01C", 2}, {"10S", 3}, {"01M", 4}, {"10M", 5},
                   {"01H", 6}, {"04H", 7}, {"10H", 8}, {"01D", 9}};
    for (const auto& c : columns)
        if (timeCode == c.code) return c.column;
    // Anything quicker than a combat round, and the long studies of 3 minutes, 30 or 90
    // days, share the first column and get no table.
    return 1;
}

namespace {

float skillLevel(Program& p, int skill, std::source_location where = std::source_location::current()) {
    return tableAt(p, p.state.character.skillLevels, skill, where);
}

// The characteristic a task code names; nullptr for a code that names none.
const Characteristic* characteristicFor(Program& p, std::string_view code) {
    // The position of each code must match the index of its entry in the character's
    // characteristics array.
    static const char* const codes[6] = {"STR", "DEX", "END", "INT", "EDU", "SOC"};
    for (int k = 0; k < 6; ++k)
        if (code == codes[k]) return &p.state.character.characteristics[k];
    return nullptr;
}

struct Controlling {
    float value = 0;
    float modifier = 0;
};

Controlling controllingCharacteristic(Program& p, std::string_view code) {
    Controlling c;
    const Characteristic* ch = characteristicFor(p, code);
    // A code that names no characteristic leaves the value at 0, and the modifier is computed from
    // that 0.
    if (ch) c.value = ch->value;
    c.modifier = computeCharacteristicModifier(p, c.value);
    // A creature's INT, EDU and SOC cells hold instinct and pack values, which give
    // no dice modifier.
    if (p.state.menu.creatureMode && (code == "INT" || code == "EDU" || code == "SOC"))
        c.modifier = 0;
    return c;
}

struct EffectGrade {
    const char* label;
    float offset;
    bool fromOne;  // printed from a value of 1 on; the others need more than 1
    bool showChance;
};

const EffectGrade EFFECT_GRADES[6] = {
    {"Exceptional Failure  = ", -5, false, false}, {"Average Failure      = ", -4, false, false},
    {"Marginal Failure     = ", -1, false, false}, {"Marginal Success     = ", 0, true, true},
    {"Average Success      = ", 1, false, true},   {"Exceptional Success  = ", 5, false, true},
};
// The index of "Marginal Failure" in EFFECT_GRADES.
constexpr int MARGINAL_FAILURE = 2;

std::string timeUnitText(const std::string& letter) {
    if (letter == "S") return " Seconds";
    if (letter == "M") return " Minutes";
    if (letter == "H") return " Hours";
    if (letter == "D") return " Days";
    // A letter not listed here is returned unchanged as the unit text.
    return letter;
}

void printTaskBlock(Program& p, int skill, int taskIndex) {
    const SkillTask& task = p.state.catalogue.tasks[skill][taskIndex];
    const TaskDifficulty* difficulty = findTaskDifficulty(task.difficulty);
    const float baseTarget = difficulty ? difficulty->baseTarget : 0;
    const std::string diceText = difficulty ? difficulty->diceText : "";

    const TaskCheck check = computeTaskCheck(p, skill, taskIndex, baseTarget);
    // A creature's task gets no title, only the lines that follow.
    if (!p.state.menu.creatureMode) {
        std::string title(task.title);
        printJustified(p, title);
    }
    print(p, {});

    const bool characteristicTargets = optionOn(p.state.options.characteristicTargets);
    if (characteristicTargets) {
        // In this mode a task shows just its dice and target. It gets no effect grades and no
        // timeframe table.
        print(p, {Text(" "), Text(diceText), Text(" <"), Number(check.target)});
    } else {
        printTaskLine(p, task, check);
        print(p, {});
        for (int g = 0; g < 6; ++g) {
            const EffectGrade& grade = EFFECT_GRADES[g];
            // A target of 8 gives 3, 4, 7, 8, 9 and 13 for the six grades. A target of 1 shows
            // only the marginal success (1) and the average success (2).
            const float value = check.target + grade.offset;
            const bool shown = grade.fromOne ? value >= 1 : value > 1;
            if (!shown) continue;
            print(p, {Text(grade.label)}, false);
            printEffectCell(p, value, grade.showChance);
            print(p, {});
            // Failures and successes stand apart, but only when a failure was printed.
            if (g == MARGINAL_FAILURE) print(p, {});
        }
        const int column = timeFrameColumn(task.time);
        // Only "10S" and slower times listed in the table get a timeframe table. "01C" and quicker
        // times stop at column 2 or 1.
        if (column >= 3) {
            print(p, {});
            print(p, {Text("TIMEFRAMES")});
            std::string header = std::string(task.dice) + "  x  ";
            for (const char* label : TimeFrameColumns) header += label;
            print(p, {Text(header)});
            print(p, {Text("Target")}, false);
            for (int k = 1; k <= 9; ++k)
                printTimeFrameCell(p, check.target + 2 * static_cast<float>(column - k));
        }
        // Ends the Target row, or without a table leaves an empty line.
        print(p, {});
        print(p, {});
    }
    print(p, {});
}

}  // namespace

void printTaskLine(Program& p, const SkillTask& task, const TaskCheck& check) {
    const std::string time(task.time);
    // The first two characters of the time code give the count and the last gives the unit, so
    // "10M" reads as 10 Minutes.
    const float count = parseNumber(takeLeft(time, 2));
    const std::string unit = timeUnitText(takeRight(time, 1));
    print(p, {Using("##+", {check.target}), Text(" "), Text(std::string(task.difficulty)),
              Using(check.totalModifier > 9 ? "+##" : "+#", {check.totalModifier}), Text(", "),
              Text(std::string(task.dice)), Text("6 x"), Text(numberText(p, count)), Text(unit)});
}

std::vector<int> scanListedSkills(Program& p) {
    const SkillCatalogue& catalogue = p.state.catalogue;
    const int last = lastCatalogueRow(p);
    struct Listed {
        int index;
        float whole;
        std::string letters;
    };
    std::vector<Listed> listed;
    for (int i = 1; i <= last; ++i) {
        const float level = p.state.character.skillLevels[i];
        const float whole = roundDown(level);
        // Levels below 0.1, and whole levels above 10, are not listed.
        if (level < 0.1f || whole > 10) continue;
        const std::string& name = catalogue.rows[i].name;
        // Only names that begin with two letters are listed: J-DRIVE and M-DRIVE stay out.
        if (name.size() < 2 || name[0] < 'A' || name[0] > 'Z' || name[1] < 'A' || name[1] > 'Z')
            continue;
        listed.push_back({i, whole, name.substr(0, 2)});
    }
    // Sorted by whole level from highest to lowest, then by the first two letters. The stable sort
    // keeps catalogue order when both are equal.
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        if (a.whole != b.whole) return a.whole > b.whole;
        return a.letters < b.letters;
    });
    std::vector<int> order;
    order.reserve(listed.size());
    for (const Listed& l : listed) order.push_back(l.index);
    return order;
}

TaskCheck computeTaskCheck(Program& p, int skill, int task, float baseTarget, TargetRule rule) {
    auto& tasks = tableAt(p, p.state.catalogue.tasks, static_cast<float>(skill));
    const SkillTask& t = tableAt(p, tasks, static_cast<float>(task));
    const Controlling first = controllingCharacteristic(p, t.characteristic1);
    const Controlling second = controllingCharacteristic(p, t.characteristic2);

    TaskCheck check;
    check.bestModifier = first.modifier;
    check.bestValue = first.value;
    // The higher modifier wins, and its characteristic's value goes with it. On a tie the first
    // characteristic is kept.
    if (second.modifier > first.modifier) {
        check.bestModifier = second.modifier;
        check.bestValue = second.value;
    }
    // Switching task modifiers off zeroes only the modifier. bestValue keeps the chosen
    // characteristic.
    if (optionOn(p.state.options.taskModifiersOff)) check.bestModifier = 0;
    const float whole = roundDown(skillLevel(p, skill));
    check.totalModifier = whole + check.bestModifier;
    // An AVG task (8) with skill level 2 and modifier 1 gives target 5 and a total modifier of 3.
    check.target = baseTarget - check.bestModifier - whole;
    if (rule == TargetRule::Explanation && optionOn(p.state.options.characteristicTargets))
        check.target = whole + check.bestValue;
    return check;
}

void printEffectCell(Program& p, float value, bool showChance) {
    std::vector<PrintItem> items{Using("##", {value})};
    if (showChance) {
        // The chance comes from the two-dice odds table, with the lookup kept within entries 1 to
        // 13.
        const float entry = std::clamp(value, 1.0f, 13.0f);
        items.push_back(Using("###%", {tableAt(p, p.state.diceOdds.twoDice, entry)}));
    }
    print(p, items, false);
}

void printTimeFrameCell(Program& p, float value) {
    // A value above 12 prints a dash, a value of 2 or less prints a plus, and any other value
    // prints as a number.
    if (value > 12)
        print(p, {Text("   -   ")}, false);
    else if (value <= 2)
        print(p, {Text("   +   ")}, false);
    else
        print(p, {Using("  ##+  ", {value})}, false);
}

void printSkillExplanations(Program& p) {
    const SkillCatalogue& catalogue = p.state.catalogue;
    for (const int i : scanListedSkills(p)) {
        const SkillDefinition& skill = catalogue.rows[i];
        std::string heading = skill.name + numberText(p, -roundDown(skillLevel(p, i)));
        printJustified(p, heading);
        std::string description(skill.description);
        printJustified(p, description);
        print(p, {});
        // Limited before it becomes an integer (a NaN gives no tasks); the table holds 10.
        const float count = skill.taskCount;
        // A NaN fails both comparisons and gives 0 tasks.
        int tasks = count >= MAX_SKILL_TASKS ? MAX_SKILL_TASKS
                    : count >= 1             ? static_cast<int>(count)
                                             : 0;
        if (tasks == 0) continue;
        // A creature's skills are instincts: one check each is all a referee needs.
        if (p.state.menu.creatureMode) tasks = 1;
        // Tasks are numbered from 1 up to the limited count.
        for (int j = 1; j <= tasks; ++j) printTaskBlock(p, i, j);
        print(p, {});
        print(p, {});
    }
}

}  // namespace zel
