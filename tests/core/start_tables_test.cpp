// A program that starts from kept start-up tables must be the program that builds its own:
// the same tables, the same screens, the same dialogs and the same files, run after run.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/rules_data.h"
#include "core/start_tables.h"
#include "scenario.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

const StartTables& kept() {
    static const StartTables tables = *buildStartTables();
    return tables;
}

// What start-up leaves that a run can see: the tables, the data cursor and the page.
void expectSameStart(const Program& built, const Program& taken) {
    const State& a = built.state;
    const State& b = taken.state;
    EXPECT_TRUE(a.races == b.races);
    EXPECT_TRUE(a.synonyms == b.synonyms);
    EXPECT_TRUE(a.catalogue == b.catalogue);
    EXPECT_TRUE(a.diceOdds == b.diceOdds);
    EXPECT_TRUE(a.rankTitles == b.rankTitles);
    EXPECT_EQ(a.dataCursor, b.dataCursor);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.character.skillLevels, b.character.skillLevels);
    EXPECT_EQ(a.terrains.rows.size(), b.terrains.rows.size());
    EXPECT_TRUE(built.console.page() == taken.console.page());
}

// Leaves traces of a run in every table start-up fills and on the page.
void scribble(Program& p) {
    p.state.catalogue.tasks[1][1].text += " stale";
    p.state.catalogue.tasks[300][10].title = "a long stale title, longer than any short text";
    p.state.catalogue.rows[2].name = "STALE";
    p.state.catalogue.rows[299].description = "stale";
    p.state.catalogue.count = 3;
    p.state.synonyms.lists[0][1] = "STALE";
    p.state.synonyms.lists[6][100] = "STALE";
    p.state.races.rows[28].name = "Stale";
    p.console.printText("stale", true);
}

class StartTablesTest : public ::testing::Test {
protected:
    testing::TempWorkDir dir;
    void SetUp() override { dir.writeDefaultOptions(); }
};

TEST_F(StartTablesTest, AStartFromKeptTablesEqualsAStartThatBuildsThem) {
    testing::Run built("", 43200.5), taken("", 43200.5);
    taken.program.startTables = &kept();
    startProgram(built.program);
    startProgram(taken.program);
    SCOPED_TRACE("first start");
    expectSameStart(built.program, taken.program);
    // A restart after a run that changed the tables, and a start straight after another.
    for (const bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "after a restart" : "started again");
        for (Program* p : {&built.program, &taken.program}) {
            scribble(*p);
            if (restart) resetProgram(*p);
            startProgram(*p);
        }
        expectSameStart(built.program, taken.program);
    }
}

// A fuzz target hands the catalogue one program leaves to the next program it makes.
TEST_F(StartTablesTest, AProgramHandedAnEarlierProgramsCatalogueStartsAsAFreshOne) {
    testing::Run built("", 43200.5), earlier("", 43200.5), handed("", 43200.5);
    earlier.program.startTables = &kept();
    handed.program.startTables = &kept();
    startProgram(built.program);
    startProgram(earlier.program);
    scribble(earlier.program);
    handed.program.state.catalogue = std::move(earlier.program.state.catalogue);
    startProgram(handed.program);
    expectSameStart(built.program, handed.program);
}

TEST_F(StartTablesTest, TablesFromAnotherBlockAreNotTaken) {
    const RulesBlock other = rulesData();
    testing::Run built(""), taken("");
    built.program.rules = &other;
    taken.program.rules = &other;
    taken.program.startTables = &kept();
    for (Program* p : {&built.program, &taken.program}) {
        startProgram(*p);
        scribble(*p);
        resetProgram(*p);
        startProgram(*p);
    }
    expectSameStart(built.program, taken.program);
}

// The files of the working directory with their bytes.
std::map<std::string, std::string> files() { return testing::filesIn(fs::current_path()); }

struct Outcome {
    int status = 0;
    std::vector<std::vector<std::string>> screens;
    std::vector<std::string> dialogs;
    ScreenImage last;
    std::map<std::string, std::string> files;
    bool operator==(const Outcome&) const = default;
};

// One whole run in a fresh working directory holding the files beside the program.
// With a catalogue, the program starts from it (as a fuzz target hands the catalogue of
// one run to the next) and gives it back at the end.
Outcome runWhole(const std::string& keys, double timer, bool answerYes, bool versionFile,
                 const StartTables* tables, SkillCatalogue* carried = nullptr) {
    testing::TempWorkDir dir;
    dir.writeWorkdirFiles();
    if (!versionFile) fs::remove("VERSION.TXT");
    HeadlessPlatform platform(*parseKeyScript(keys), timer, answerYes);
    Program program(platform);
    program.startTables = tables;
    if (carried) program.state.catalogue = std::move(*carried);
    Outcome o;
    o.status = runProgram(program);
    if (carried) *carried = std::move(program.state.catalogue);
    platform.finish();
    o.screens = platform.screens();
    o.dialogs = platform.dialogs();
    o.last = platform.presented();
    o.files = files();
    return o;
}

struct WholeRun {
    const char* what;
    const char* keys;
    double timer = 0;
    bool answerYes = true;
    bool versionFile = true;
};

// Every road of the main menu, restarts by a stray key and by Q, line entries (which move
// the entry cursor that start-up leaves alone), sheets written, and the option file's
// dialogs, whose screen shows the race rows start-up prints.
const WholeRun wholeRuns[] = {
    {"stray keys restart at the menu", "xyz0{Enter}7", 3600},
    {"a character and its sheet", "11{Enter}9FXF{Enter}", 43200.5},
    {"the marine career", "18{Enter}1{Enter}1{Enter}1{Enter}Q1", 7200},
    {"point buy", "19{Enter}abc{Enter}-1{Enter}Q", 100},
    {"the database into a sheet", "2{Enter}", 0},
    {"the database into a sheet, a template", "27{Enter}", 0},
    {"the combat simulator", "41{Enter}A{Enter}Q4", 50000},
    {"the animal generator", "31{Enter}2{Enter}3{Enter}", 80000},
    {"perry rhodan", "51{Enter}1{Enter}MACA", 3600},
    {"the statter", "6123{Enter}Q62{Enter}", 1234},
    {"no option file, every dialog answered Yes", "1Q2", 3600, true, false},
    {"no option file, No ends the run", "1", 3600, false, false},
};

TEST(StartTables, WholeRunsShowTheSameScreensAndWriteTheSameFiles) {
    // One catalogue goes from run to run, with the traces each run and a scribbler left.
    SkillCatalogue carried;
    for (const WholeRun& run : wholeRuns) {
        SCOPED_TRACE(run.what);
        const Outcome built = runWhole(run.keys, run.timer, run.answerYes, run.versionFile, nullptr);
        const Outcome taken = runWhole(run.keys, run.timer, run.answerYes, run.versionFile, &kept());
        const Outcome handed =
            runWhole(run.keys, run.timer, run.answerYes, run.versionFile, &kept(), &carried);
        EXPECT_TRUE(taken == handed);
        if (carried.tasks.size() > 300 && carried.rows.size() > 299) {
            carried.tasks[1][1].text += " stale";
            carried.tasks[300][10].title = "a long stale title, longer than any short text";
            carried.rows[2].name = "STALE";
            carried.rows[299].description = "stale";
            carried.count = 3;
        }
        EXPECT_FALSE(built.screens.empty());
        EXPECT_EQ(built.dialogs.empty(), run.versionFile);
        EXPECT_EQ(built.status, taken.status);
        EXPECT_EQ(built.screens, taken.screens);
        EXPECT_EQ(built.dialogs, taken.dialogs);
        EXPECT_TRUE(built.last == taken.last);
        EXPECT_EQ(built.files, taken.files);
    }
}

}  // namespace
}  // namespace zel
