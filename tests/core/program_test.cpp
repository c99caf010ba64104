// Start-up and restart: a start after a run, whatever the run left in the tables start-up
// fills and on the screen, is the start of a fresh program. And the skill task table's rows,
// which hold storage only once a task is written into them, read and compare as full rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "scenario.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// Traces of a run in every table start-up fills, in a task of a row loading leaves empty,
// and on the screen.
void scribble(Program& p) {
    State& s = p.state;
    s.races.rows.at(28).name = "Stale";
    s.races.rows.at(1).speedBase = -7;
    s.races.count = 3;
    s.synonyms.lists[0][1] = "STALE";
    s.synonyms.lists[6][100] = "STALE";
    s.synonyms.counts[2] = 50;
    s.catalogue.rows.at(2).name = "STALE";
    s.catalogue.rows.at(299).description = "stale";
    s.catalogue.count = 3;
    s.catalogue.tasks.at(1).write(1).text = "stale";
    s.catalogue.tasks.at(300).write(10).title = "a long stale title, longer than any short text";
    s.character.skillLevels.at(5) = 3;
    s.dataCursor += 17;
    p.console.setColors(4, 2);
    p.console.printText("stale", true);
}

// What start-up leaves that a run can see: its tables, the data cursor, the seed and the
// screen with the cursor and colours printing goes on from.
void expectSameStart(const Program& fresh, const Program& again) {
    const State& a = fresh.state;
    const State& b = again.state;
    EXPECT_TRUE(a.races == b.races);
    EXPECT_TRUE(a.synonyms == b.synonyms);
    EXPECT_TRUE(a.catalogue == b.catalogue);
    EXPECT_TRUE(a.diceOdds == b.diceOdds);
    EXPECT_TRUE(a.rankTitles == b.rankTitles);
    EXPECT_EQ(a.dataCursor, b.dataCursor);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.character.skillLevels, b.character.skillLevels);
    EXPECT_EQ(a.terrains.count, b.terrains.count);
    EXPECT_EQ(a.terrains.rows.size(), b.terrains.rows.size());
    EXPECT_TRUE(fresh.console.screen() == again.console.screen());
    EXPECT_EQ(fresh.console.row(), again.console.row());
    EXPECT_EQ(fresh.console.column(), again.console.column());
    EXPECT_EQ(fresh.console.foreground(), again.console.foreground());
    EXPECT_EQ(fresh.console.background(), again.console.background());
    EXPECT_EQ(fresh.console.held(), again.console.held());
}

class ProgramStart : public ::testing::Test {
protected:
    testing::TempWorkDir dir;
    void SetUp() override { dir.writeDefaultOptions(); }
};

TEST_F(ProgramStart, AStartAfterAResetEqualsAFreshStart) {
    testing::Run fresh("", 43200.5), again("", 43200.5);
    startProgram(fresh.program);
    Program& p = again.program;
    startProgram(p);
    // The scribbles reach the tables: otherwise the comparison below would prove nothing.
    scribble(p);
    EXPECT_FALSE(p.state.catalogue == fresh.program.state.catalogue);
    EXPECT_FALSE(p.state.races == fresh.program.state.races);
    EXPECT_FALSE(p.state.synonyms == fresh.program.state.synonyms);
    EXPECT_FALSE(p.console.screen() == fresh.program.console.screen());
    // Twice: a second round starts from what the first reset and start left.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        resetProgram(p);
        startProgram(p);
        expectSameStart(fresh.program, p);
        scribble(p);
    }
}

// A platform that scribbles on the program's tables and screen at every key wait until only
// the given number of keys is left: the round those keys begin with must not see it.
class ScribblingPlatform : public HeadlessPlatform {
public:
    ScribblingPlatform(std::vector<ScriptStep> script, double timer, bool answerYes, std::size_t untouchedKeys)
        : HeadlessPlatform(std::move(script), timer, answerYes), untouched_(untouchedKeys) {}
    std::optional<Key> nextKey(int timeoutMs) override {
        if (program && keysLeft() > untouched_) {
            scribble(*program);
            ++scribbles;
        }
        return HeadlessPlatform::nextKey(timeoutMs);
    }
    Program* program = nullptr;
    int scribbles = 0;

private:
    std::size_t untouched_;
};

struct Outcome {
    int status = 0;
    std::vector<std::vector<std::string>> screens;
    std::vector<std::string> dialogs;
    std::map<std::string, std::string> files;
};

// One whole run in a fresh working directory holding the files beside the program: first
// the keys of an earlier round that ends by restarting, scribbled on at each of its key
// waits, then the keys of the round under test.
Outcome runWhole(const std::string& earlier, const std::string& keys, double timer, bool answerYes,
                 bool versionFile) {
    testing::TempWorkDir dir;
    dir.writeWorkdirFiles();
    if (!versionFile) fs::remove("VERSION.TXT");
    const std::vector<ScriptStep> tested = *parseKeyScript(keys);
    std::vector<ScriptStep> script = *parseKeyScript(earlier);
    const std::size_t earlierKeys = script.size();
    script.insert(script.end(), tested.begin(), tested.end());
    ScribblingPlatform platform(script, timer, answerYes, tested.size());
    Program program(platform);
    platform.program = &program;
    Outcome o;
    o.status = runProgram(program);
    platform.finish();
    EXPECT_GE(platform.scribbles, static_cast<int>(earlierKeys));
    o.screens = platform.screens();
    o.dialogs = platform.dialogs();
    o.files = testing::filesIn(fs::current_path());
    return o;
}

struct WholeRun {
    const char* what;
    const char* earlier;  // a round that ends by restarting
    const char* keys;     // the round under test
    double timer = 0;
    bool answerYes = true;
    bool versionFile = true;
};

// Every road of the main menu after restarts by a stray key and by Q, line entries, sheets
// written, and the option file's dialogs at every start, whose screen shows the race rows
// start-up prints.
const WholeRun wholeRuns[] = {
    {"stray keys restart at the menu", "x", "yz0{Enter}7", 3600},
    {"a character and its sheet", "x", "11{Enter}9FXF{Enter}", 43200.5},
    {"the marine career after point buy", "19{Enter}abc{Enter}-1{Enter}Q", "18{Enter}1{Enter}1{Enter}1{Enter}Q1",
     7200},
    {"point buy after the marine career", "18{Enter}1{Enter}1{Enter}1{Enter}Q", "19{Enter}abc{Enter}-1{Enter}Q",
     100},
    {"the database into a sheet after point buy", "19{Enter}abc{Enter}-1{Enter}Q", "2{Enter}", 0},
    {"a template into a sheet after the marine career", "18{Enter}1{Enter}1{Enter}1{Enter}Q", "27{Enter}", 0},
    {"the combat simulator", "x", "41{Enter}A{Enter}Q4", 50000},
    {"the animal generator after the combat simulator", "41{Enter}A{Enter}Q", "31{Enter}2{Enter}3{Enter}", 80000},
    {"perry rhodan", "0", "51{Enter}1{Enter}MACA", 3600},
    {"the statter", "x", "6123{Enter}Q62{Enter}", 1234},
    {"no option file, every dialog answered Yes", "x", "1Q2", 3600, true, false},
    {"no option file, No ends the run", "", "1", 3600, false, false},
};

TEST(ProgramRestart, ARoundAfterARunThatChangedTheTablesRunsAsInAFreshProgram) {
    for (const WholeRun& run : wholeRuns) {
        SCOPED_TRACE(run.what);
        const Outcome fresh = runWhole("", run.keys, run.timer, run.answerYes, run.versionFile);
        const Outcome after = runWhole(run.earlier, run.keys, run.timer, run.answerYes, run.versionFile);
        ASSERT_FALSE(fresh.screens.empty());
        EXPECT_EQ(fresh.dialogs.empty(), run.versionFile);
        EXPECT_EQ(fresh.status, after.status);
        // A screen is recorded before every key and at the end: the round under test's
        // screens end the longer run, its dialogs end the longer list, and the files it
        // writes stand there with the same bytes.
        ASSERT_GE(after.screens.size(), fresh.screens.size());
        const std::vector<std::vector<std::string>> tail(after.screens.end() - fresh.screens.size(),
                                                         after.screens.end());
        EXPECT_EQ(tail, fresh.screens);
        ASSERT_GE(after.dialogs.size(), fresh.dialogs.size());
        const std::vector<std::string> lastDialogs(after.dialogs.end() - fresh.dialogs.size(),
                                                   after.dialogs.end());
        EXPECT_EQ(lastDialogs, fresh.dialogs);
        for (const auto& [name, bytes] : fresh.files) {
            SCOPED_TRACE(name);
            const auto it = after.files.find(name);
            ASSERT_NE(it, after.files.end());
            EXPECT_EQ(it->second, bytes);
        }
    }
}

// An empty task, and one with each of its texts set.
std::vector<SkillTask> sampleTasks() {
    std::vector<SkillTask> tasks(8);
    tasks[1].difficulty = "AVG";
    tasks[2].dice = "2D";
    tasks[3].time = "10M";
    tasks[4].characteristic1 = "STR";
    tasks[5].characteristic2 = "DEX";
    tasks[6].title = "Title";
    tasks[7].text = "Text";
    return tasks;
}

TEST(SkillTaskRow, ATaskNeverWrittenReadsEmpty) {
    const SkillTaskRow row;
    EXPECT_EQ(row.size(), static_cast<std::size_t>(MAX_SKILL_TASKS + 1));
    for (std::size_t t = 0; t < row.size(); ++t) EXPECT_TRUE(row[t] == SkillTask{}) << t;
    // Written in the middle: the tasks before it, made with it, and those after it.
    SkillTaskRow written;
    written.write(4).title = "Four";
    EXPECT_EQ(written[4].title, "Four");
    for (std::size_t t : {0u, 1u, 3u, 5u, 10u}) EXPECT_TRUE(written[t] == SkillTask{}) << t;
}

// Rows compare task by task, a row never written as a row of empty tasks: a difference in
// any text of any task, the first and the last among them, makes rows unequal.
TEST(SkillTaskRow, RowsCompareByEveryTextOfEveryTask) {
    const std::vector<SkillTask> samples = sampleTasks();
    for (const std::size_t t : {0u, 1u, 5u, 10u}) {
        for (std::size_t s = 1; s < samples.size(); ++s) {
            SCOPED_TRACE("task " + std::to_string(t) + ", sample " + std::to_string(s));
            SkillTaskRow never, emptied, filled, same, other;
            emptied.write(t) = samples[s];
            emptied.write(t) = SkillTask{};
            filled.write(t) = samples[s];
            same.write(t) = samples[s];
            other.write(t) = samples[s];
            other.write(t == 10 ? 0 : 10) = samples[s];
            EXPECT_TRUE(never == emptied);
            EXPECT_TRUE(emptied == never);
            EXPECT_FALSE(never == filled);
            EXPECT_FALSE(filled == never);
            EXPECT_TRUE(filled == same);
            EXPECT_FALSE(filled == other);
            EXPECT_FALSE(other == filled);
        }
    }
}

// A task looked up by a number outside the row is runtime error 9 and reads as an empty
// task; a number within it is rounded to the task.
TEST(SkillTaskRow, ALookupOutsideTheRowIsError9AndAnEmptyTask) {
    testing::Run run("");
    SkillTaskRow row;
    row.write(10).title = "Ten";
    for (const float index : {11.0f, -1.0f, 1e30f}) {
        SCOPED_TRACE(index);
        const std::size_t before = run.platform.dialogs().size();
        const SkillTask& task = tableAt(run.program, row, index);
        EXPECT_TRUE(task == SkillTask{});
        ASSERT_EQ(run.platform.dialogs().size(), before + 1);
        EXPECT_EQ(run.platform.dialogs().back().substr(0, 19), "Unhandled Error #9|");
    }
    EXPECT_EQ(tableAt(run.program, row, 10.4f).title, "Ten");
}

}  // namespace
}  // namespace zel
