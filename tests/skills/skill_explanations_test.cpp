// The skill section of the record sheet: listing order, headings, task lines, effect
// grades, TIMEFRAMES and the creature and characteristic-target variants.
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "core/file_statements.h"
#include "loaded_program.h"
#include "skills/skills.h"

namespace zel {
namespace {

using Lines = std::vector<std::string>;

// A started program (all tables loaded) whose skill section goes into a report file.
struct Explanations : testing::LoadedProgram {
    Explanations() {
        // At 7 the task lines show the skill level alone as modifier, as AIRSHIP-2 gives ROU+2.
        for (auto& c : p.state.character.characteristics) c.value = 7;
    }

    int skill(const std::string& name) {
        // Row 0 holds no skill; a missing name fails the test but row 0 is still returned, so the
        // caller goes on with that row.
        const int i = skillIndex(name);
        if (i == 0) ADD_FAILURE() << "no catalogue skill " << name;
        return i;
    }
    const SkillTask& task(const std::string& name, int t) {
        // Tasks are indexed by catalogue row and then by task number, which these tests count from
        // 1.
        return p.state.catalogue.tasks[static_cast<std::size_t>(skill(name))][t];
    }
    std::string description(const std::string& name) {
        return std::string(p.state.catalogue.rows[static_cast<std::size_t>(skill(name))].description);
    }
    std::string taskTitle(const std::string& name, int t) { return std::string(task(name, t).title); }

    // Every line of the file; each must end with CR LF unless it is the unfinished last.
    template <class F>
    Lines report(F write) {
        // Runs `write` with the report file open and returns its lines, so a single task line or
        // cell can be checked on its own.
        return reportLines(intoFile(write));
    }
    Lines explanations() {
        return report([&] { printSkillExplanations(p); });
    }
    std::vector<std::string> listedNames() {
        std::vector<std::string> names;
        // The names in the order scanListedSkills returns their rows, which is the order the
        // section lists them.
        for (int i : scanListedSkills(p)) names.push_back(p.state.catalogue.rows[i].name);
        return names;
    }
};

// The whole section for one skill with two tasks, both with a TIMEFRAMES table.
TEST_F(Explanations, TwoTaskSkillIsWrittenLineForLine) {
    // In every case here the target is the difficulty's base target less the total modifier: ROU 6
    // - 2 = 4 for the first task, AVG 8 - 2 = 6 for the second.
    setLevel("AIRSHIP", 2);
    const Lines expected = {
        "AIRSHIP-2",
        description("AIRSHIP"),
        "",
        taskTitle("AIRSHIP", 1),
        "",
        " 4+ ROU+2, 1D6 x 1 Minutes",
        "",
        "Marginal Failure     =  3",
        "",
        "Marginal Success     =  4 92%",
        "Average Success      =  5 83%",
        "Exceptional Success  =  9 28%",
        "",
        "TIMEFRAMES",
        "1D  x   1Sec   1CoRd 10Sec   1Min  10Min   1Hour  4Hour 10Hour  1Day  ",
        "Target  10+     8+     6+     4+     +      +      +      +      +   ",
        "",
        "",
        taskTitle("AIRSHIP", 2),
        "",
        " 6+ AVG+2, 1D6 x 10 Minutes",
        "",
        "Average Failure      =  2",
        "Marginal Failure     =  5",
        "",
        "Marginal Success     =  6 72%",
        "Average Success      =  7 58%",
        "Exceptional Success  = 11  8%",
        "",
        "TIMEFRAMES",
        "1D  x   1Sec   1CoRd 10Sec   1Min  10Min   1Hour  4Hour 10Hour  1Day  ",
        "Target   -     12+    10+     8+     6+     4+     +      +      +   ",
        "",
        "",
        "",
        "",
    };
    // The percentages match the chance of at least that value on 2D6, 33 of 36 for 4 giving 92%;
    // in each TIMEFRAMES row the task's own column holds the target and each column to its left
    // adds 2, with "-" past 12 and "+" at 2 or below.
    EXPECT_EQ(explanations(), expected);
}

// Single-task skills timed "01S" (no TIMEFRAMES), so the grades and the three empty lines
// after them are the whole block.
TEST_F(Explanations, EffectGradesByTarget) {
    struct Case {
        const char* skill;
        float level;
        const char* heading;
        const char* taskLine;
        Lines grades;
    } cases[] = {
        {"DAGGER",
         0.2f,
         "DAGGER 0",
         " 8+ AVG+0, 1D6 x 1 Seconds",
         {"Exceptional Failure  =  3", "Average Failure      =  4", "Marginal Failure     =  7", "",
          "Marginal Success     =  8 42%", "Average Success      =  9 28%",
          "Exceptional Success  = 13  0%"}},
        {"DAGGER", 8, "DAGGER-8", " 0+ AVG+8, 1D6 x 1 Seconds", {"Exceptional Success  =  5 83%"}},
        {"DAGGER",
         7,
         "DAGGER-7",
         " 1+ AVG+7, 1D6 x 1 Seconds",
         {"Marginal Success     =  1100%", "Average Success      =  2100%",
          "Exceptional Success  =  6 72%"}},
        {"ART (HOLOGRAPHY)",
         0.1f,
         "ART (HOLOGRAPHY) 0",
         "14+ FOR+0, 1D6 x 1 Seconds",
         {"Exceptional Failure  =  9", "Average Failure      = 10", "Marginal Failure     = 13", "",
          "Marginal Success     = 14  0%", "Average Success      = 15  0%",
          "Exceptional Success  = 19  0%"}},
    };
    // A level below 1 prints as " 0" after the name, while whole levels take a dash, as
    // "DAGGER-8".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // Clears every level so that only this case's skill is listed.
        p.state.character.skillLevels.assign(p.state.character.skillLevels.size(), 0.0f);
        setLevel(c.skill, c.level);
        // The fixed lines before the grades: heading, description, empty, task title, empty, task
        // line, empty.
        Lines expected = {c.heading, description(c.skill), "", taskTitle(c.skill, 1),
                          "",        c.taskLine,           ""};
        expected.insert(expected.end(), c.grades.begin(), c.grades.end());
        expected.insert(expected.end(), {"", "", "", "", ""});
        EXPECT_EQ(explanations(), expected);
    }
}

TEST_F(Explanations, TaskLineOfTheWorkedExample) {
    // Target and modifier are set directly rather than through computeTaskCheck; "1D" prints as
    // 1D6 and "10M" as "x 10 Minutes".
    SkillTask t;
    t.difficulty = "AVG";
    t.dice = "1D";
    t.time = "10M";
    TaskCheck check;
    check.target = 8;
    check.totalModifier = 1;
    const Lines lines = report([&] { printTaskLine(p, t, check); });
    EXPECT_EQ(lines, Lines{" 8+ AVG+1, 1D6 x 10 Minutes"});
}

TEST_F(Explanations, TaskLineFieldsAndUnits) {
    struct Case {
        float target, total;
        const char* time;
        const char* line;
    } cases[] = {
        {-2, 10, "10S", " 2- AVG+10, 1D6 x 10 Seconds"},  // a wide modifier, a negative target
        {11, -3, "01H", "11+ AVG-3, 1D6 x 1 Hours"},
        {8, 9, "30D", " 8+ AVG+9, 1D6 x 30 Days"},
        {8, 0, "03X", " 8+ AVG+0, 1D6 x 3X"},  // an unknown unit letter stays as it is
    };
    // Time codes are two digits and a unit letter; the number prints without its leading zero and
    // a known letter is spelled out.
    for (const Case& c : cases) {
        SkillTask t;
        t.difficulty = "AVG";
        t.dice = "1D";
        t.time = c.time;
        TaskCheck check;
        check.target = c.target;
        check.totalModifier = c.total;
        EXPECT_EQ(report([&] { printTaskLine(p, t, check); }), Lines{c.line}) << c.line;
    }
}

TEST_F(Explanations, LevelTenGivesANegativeTargetAndAWideModifier) {
    // Level 10 lowers AVG's 8 to -2, which prints as " 2-", and the modifier takes two digits.
    setLevel("ADMIN", 10);
    const Lines lines = explanations();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "ADMIN-10");
    EXPECT_EQ(lines[5], " 2- AVG+10, 1D6 x 10 Seconds");
}

TEST_F(Explanations, TimeFrameRowForTheTaskColumn) {
    // AIRSHIP's second task is "AVG 1D 10M": level 0 and no modifier give the target 8.
    setLevel("AIRSHIP", 0.1f);
    const Lines lines = explanations();
    const std::string row = "Target   -      -     12+    10+     8+     6+     4+     +      +   ";
    int found = 0;
    // Counting matches keeps the check free of the section's layout; level 0.1 counts as 0, so the
    // target is 8, not 7.9.
    for (const std::string& line : lines) found += line == row;
    EXPECT_EQ(found, 1);
}

TEST_F(Explanations, EffectAndTimeFrameCells) {
    struct Cell {
        float value;
        bool chance;
        const char* text;
    } effects[] = {{8, true, " 8 42%"},  {3, false, " 3"},     {0, true, " 0100%"},
                   {-2, true, "-2100%"}, {19, true, "19  0%"}, {13, true, "13  0%"},
                   {12, true, "12  3%"}};
    // A value takes two characters and the chance four; 0 and below show 100%, and 13 and above
    // 0%. No cell ends its line.
    for (const Cell& c : effects)
        EXPECT_EQ(report([&] { printEffectCell(p, c.value, c.chance); }),
                  Lines{std::string(c.text) + "<no line end>"})
            << c.value;
    struct Frame {
        float value;
        const char* text;
    } frames[] = {
        {13, "   -   "}, {12, "  12+  "}, {3, "   3+  "}, {2, "   +   "}, {-4, "   +   "}};
    // Each time-frame cell is seven characters wide, so the cells line up under the headings of
    // the row above.
    for (const Frame& f : frames)
        EXPECT_EQ(report([&] { printTimeFrameCell(p, f.value); }),
                  Lines{std::string(f.text) + "<no line end>"})
            << f.value;
}

TEST_F(Explanations, TimeFrameColumnsByCode) {
    struct Case {
        const char* code;
        int column;
    } cases[] = {{"01S", 1}, {"01C", 2}, {"10S", 3}, {"01M", 4}, {"03M", 1}, {"10M", 5},
                 {"01H", 6}, {"04H", 7}, {"10H", 8}, {"01D", 9}, {"30D", 1}, {"90D", 1}};
    // Codes with no column of their own, such as 03M, 30D and 90D, fall back to column 1, the same
    // as 01S.
    for (const Case& c : cases) EXPECT_EQ(timeFrameColumn(c.code), c.column) << c.code;
}

TEST_F(Explanations, DifficultyTable) {
    struct Case {
        const char* code;
        float target;
        const char* dice;
    } cases[] = {{"SIM", 2, "1D-2"}, {"EAS", 4, "1D"},  {"ROU", 6, "2D-2"}, {"AVG", 8, "2D"},
                 {"DIF", 10, "3D"},  {"VDI", 12, "4D"}, {"FOR", 14, "5D"}};
    for (const Case& c : cases) {
        // Base targets rise by 2 per step from SIM to FOR.
        const TaskDifficulty* row = findTaskDifficulty(c.code);
        ASSERT_NE(row, nullptr) << c.code;
        EXPECT_EQ(row->baseTarget, c.target);
        EXPECT_STREQ(row->diceText, c.dice);
    }
    // Codes are matched with their case: lower-case "avg" finds no row.
    EXPECT_EQ(findTaskDifficulty("avg"), nullptr);
}

TEST_F(Explanations, ListingOrder) {
    struct Case {
        const char* why;
        std::vector<std::pair<const char*, float>> levels;
        std::vector<std::string> order;
    } cases[] = {
        {"whole level first",
         {{"ZERO-G", 0.1f}, {"ADMIN", 1}, {"MEDIC", 3}},
         {"MEDIC", "ADMIN", "ZERO-G"}},
        {"first two letters",
         {{"ANIMAL (HANDLING)", 1}, {"ADMIN", 1}},
         {"ADMIN", "ANIMAL (HANDLING)"}},
        {"letters before catalogue order",
         {{"VACC SUIT", 2}, {"ZERO-G", 2}},
         {"VACC SUIT", "ZERO-G"}},
        {"same letters: catalogue order, fractions ignored",
         {{"ADVOCATE", 1}, {"ADMINISTRATION", 1.2f}, {"ADMIN", 1.9f}},
         {"ADMIN", "ADMINISTRATION", "ADVOCATE"}},
        {"levels 0.1 and 0.2 with the level-0 skills, below them nothing",
         {{"ADMIN", 0.2f}, {"BROKER", 0.05f}, {"CAROUSE", -1}, {"COMMS", 0.1f}, {"DRIVE", 1}},
         {"DRIVE", "ADMIN", "COMMS"}},
        {"level 10 listed, 11 and more never",
         {{"ADMIN", 11}, {"BROKER", 10.5f}, {"COMMS", 12}},
         {"BROKER"}},
        {"names without two leading letters never",
         {{"J-DRIVE", 2}, {"M-DRIVE", 0.2f}, {"MEDIC", 2}},
         {"MEDIC"}},
    };
    for (const Case& c : cases) {
        // Clears every level so that skills set by the previous case are not listed.
        p.state.character.skillLevels.assign(p.state.character.skillLevels.size(), 0.0f);
        for (const auto& [name, level] : c.levels) setLevel(name, level);
        EXPECT_EQ(listedNames(), c.order) << c.why;
    }
}

TEST_F(Explanations, SkillWithoutTasksHasHeadingDescriptionAndOneEmptyLine) {
    setLevel("JACK-OF-ALL-TRADES", 1);
    setLevel("ZERO-G", 0.2f);  // listed after it, at level 0
    const Lines lines = explanations();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "JACK-OF-ALL-TRADES-1");
    EXPECT_EQ(lines[1], description("JACK-OF-ALL-TRADES"));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "ZERO-G 0");
}

// A task count from outside the table's range never becomes an integer unchecked: below one
// (or NaN) it explains no task, above ten it explains the ten the table holds.
TEST_F(Explanations, TaskCountsBeyondTheTableAreLimited) {
    setLevel("ADVOCATE", 1);
    const std::size_t advocate = static_cast<std::size_t>(skill("ADVOCATE"));
    // A reference into the catalogue, so each value assigned below is what the section reads.
    float& count = p.state.catalogue.rows[advocate].taskCount;
    count = 0;
    const Lines none = explanations();
    // Ten is the most the table holds; every larger count must give exactly these lines.
    count = 10;
    const Lines ten = explanations();
    ASSERT_GT(ten.size(), none.size());
    const float inf = std::numeric_limits<float>::infinity();
    // NaN, negative infinity and negatives far below the int range must all explain no task, as a
    // count of 0 does.
    for (float x : {std::numeric_limits<float>::quiet_NaN(), -inf, -1e19f, -3e38f}) {
        count = x;
        EXPECT_EQ(explanations(), none) << x;
    }
    for (float x : {inf, 1e19f, 3e38f}) {
        count = x;
        EXPECT_EQ(explanations(), ten) << x;
    }
}

TEST_F(Explanations, CreatureGetsTheFirstTaskOnlyWithoutTitleOrMentalModifier) {
    // ADVOCATE: "AVG 1D 10S EDU EDU; AVG 1D 10S INT INT". EDU 12 would give +2.
    p.state.options.secondEditionModifiers = 1;
    p.state.character.characteristics[EDU].value = 12;
    setLevel("ADVOCATE", 1);

    const Lines person = explanations();
    ASSERT_GE(person.size(), 6u);
    EXPECT_EQ(person[3], taskTitle("ADVOCATE", 1));
    // EDU 12 adds +2 to level 1: +3 lowers AVG's 8 to 5.
    EXPECT_EQ(person[5], " 5+ AVG+3, 1D6 x 10 Seconds");

    p.state.menu.creatureMode = true;
    const Lines creature = explanations();
    // In creature mode the title and the empty line after it become one empty line, so the task
    // line moves from index 5 to 4; without EDU's +2 the target is 8 - 1 = 7.
    const Lines expectedStart = {"ADVOCATE-1", description("ADVOCATE"), "", "",
                                 " 7+ AVG+1, 1D6 x 10 Seconds"};
    ASSERT_GE(creature.size(), expectedStart.size());
    EXPECT_EQ(Lines(creature.begin(), creature.begin() + 5), expectedStart);
    int taskLines = 0;
    // Counts lines holding " AVG" to show that only the first task is explained.
    for (const std::string& line : creature) taskLines += line.find(" AVG") != std::string::npos;
    EXPECT_EQ(taskLines, 1);
}

TEST_F(Explanations, PhysicalModifierCountsForACreature) {
    p.state.options.secondEditionModifiers = 1;
    p.state.menu.creatureMode = true;
    p.state.character.characteristics[DEX].value = 12;  // +2
    setLevel("DAGGER", 1);
    const Lines lines = explanations();
    ASSERT_GE(lines.size(), 5u);
    // DEX 12's +2 still counts for a creature: +3 and target 5, at index 4 as in creature mode
    // above.
    EXPECT_EQ(lines[4], " 5+ AVG+3, 1D6 x 1 Seconds");
}

TEST_F(Explanations, CharacteristicTargetsReplaceGradesAndTimeFrames) {
    p.state.options.characteristicTargets = 1;
    p.state.character.characteristics[DEX].value = 8;
    setLevel("DAGGER", 1);
    const Lines expected = {
        "DAGGER-1", description("DAGGER"), "", taskTitle("DAGGER", 1), "", " 2D < 9 ", "", "", ""};
    EXPECT_EQ(explanations(), expected);
}

TEST_F(Explanations, TaskCheckTakesTheBetterModifierTiesKeepTheFirst) {
    // BLADE-CBT's task is controlled by STR, then DEX.
    p.state.options.secondEditionModifiers = 1;
    const int blade = skill("BLADE-CBT");
    p.state.character.skillLevels[static_cast<std::size_t>(blade)] = 1;
    struct Case {
        float str, dex;
        float modifier, value, target;
    } cases[] = {
        {5, 12, 2, 12, 5},  // DEX is better
        {12, 5, 2, 12, 5},  // STR is better
        {9, 11, 1, 9, 6},   // equal modifiers: the first (STR) stays
        {2, 2, -2, 2, 9},   // both poor
    };
    for (const Case& c : cases) {
        p.state.character.characteristics[STR].value = c.str;
        p.state.character.characteristics[DEX].value = c.dex;
        // The target comes out as 8 less the total modifier in every case, as 8 - (1 + 2) = 5 in
        // the first.
        const TaskCheck check = computeTaskCheck(p, blade, 1, 8);
        EXPECT_EQ(check.bestModifier, c.modifier) << c.str << "/" << c.dex;
        EXPECT_EQ(check.bestValue, c.value) << c.str << "/" << c.dex;
        EXPECT_EQ(check.target, c.target) << c.str << "/" << c.dex;
        EXPECT_EQ(check.totalModifier, 1 + c.modifier) << c.str << "/" << c.dex;
    }
    // The task-modifier option takes the modifier away but keeps the winner's value.
    p.state.options.taskModifiersOff = 1;
    p.state.character.characteristics[STR].value = 5;
    p.state.character.characteristics[DEX].value = 12;
    const TaskCheck off = computeTaskCheck(p, blade, 1, 8);
    EXPECT_EQ(off.bestModifier, 0);
    EXPECT_EQ(off.bestValue, 12);
    // The check still names DEX 12 as winner, but only the level counts: 8 - 1 = 7.
    EXPECT_EQ(off.target, 7);
}

TEST_F(Explanations, CharacteristicTargetOnlyInTheExplanations) {
    p.state.options.characteristicTargets = 1;
    p.state.character.characteristics[DEX].value = 8;
    const int dagger = skill("DAGGER");
    p.state.character.skillLevels[static_cast<std::size_t>(dagger)] = 1;
    EXPECT_EQ(computeTaskCheck(p, dagger, 1, 8, TargetRule::Explanation).target, 9);
    // The Conversion rule ignores the option and gives the ordinary 8 - 1 = 7.
    EXPECT_EQ(computeTaskCheck(p, dagger, 1, 8, TargetRule::Conversion).target, 7);
}

}  // namespace
}  // namespace zel
