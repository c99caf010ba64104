#include "app/main_menu.h"

#include <gtest/gtest.h>

#include "app/run.h"
#include "core/file_statements.h"
#include "scenario.h"

namespace zel {
namespace {

std::vector<std::string> menuRows() {
    std::vector<std::string> rows(25, std::string(80, ' '));
    auto put = [&](int r, const std::string& text) { rows[r - 1].replace(22, text.size(), text); };
    put(1, "Z E L  R P G  U t i l i t i e s");
    put(4, "   1. Character Generation");
    put(7, "   2. Character Database");
    put(10, "   3. Animal Generator");
    put(13, "   4. Combat Simulator");
    put(16, "   5. Perry Rhodan Chargen");
    put(19, "   6. S T A T T E R");
    return rows;
}

struct MainMenu : ::testing::Test {
    testing::TempWorkDir dir;
    void SetUp() override { dir.writeDefaultOptions(); }
};

TEST_F(MainMenu, RowsColumnsAndColours) {
    zel::testing::Run run("");
    EXPECT_EQ(run.go(), 0);
    ASSERT_EQ(run.platform.screens().size(), 1u);
    EXPECT_EQ(run.platform.screens()[0], menuRows());
    EXPECT_EQ(run.row(0, 4)[25], '1');
    const ScreenImage& img = run.program.console.screen();
    EXPECT_EQ(img.at(1, 23).fg, 0);
    EXPECT_EQ(img.at(1, 23).bg, 1);
    EXPECT_EQ(img.at(25, 80).bg, 1);
    EXPECT_EQ(img.palette[1].r, 255);
    EXPECT_EQ(img.palette[1].b, 255);
    EXPECT_EQ(run.program.state.menu.indent, 22);
}

TEST_F(MainMenu, KeysThatRestartShowTheSameMenuAgain) {
    // "0", a letter, "Q", "q", an arrow key, a function key.
    zel::testing::Run run("0xQq{Up}{F1}");
    EXPECT_EQ(run.go(), 0);
    ASSERT_EQ(run.platform.screens().size(), 7u);
    for (const auto& screen : run.platform.screens()) EXPECT_EQ(screen, menuRows());
    // Nothing is read twice after all those restarts.
    EXPECT_EQ(run.program.state.races.count, 23);
    EXPECT_EQ(run.program.state.catalogue.count, 179);
    EXPECT_EQ(run.program.state.synonyms.counts[0], 8);
    EXPECT_EQ(run.program.state.seed != 327680u, true);
}

TEST_F(MainMenu, RestartResetsTheState) {
    zel::testing::Run run("0");
    run.go();
    // The state after the restart is the state of a fresh start.
    zel::testing::Run fresh("");
    fresh.go();
    EXPECT_EQ(run.program.state.seed, fresh.program.state.seed);
    EXPECT_EQ(run.program.state.menu.lastKey, "");
    EXPECT_FALSE(run.program.state.menu.perryRhodanMode);
}

// Every text of the skill task table, row by row.
std::vector<std::string_view> taskTexts(const State& s) {
    std::vector<std::string_view> texts;
    for (const SkillTaskRow& row : s.catalogue.tasks)
        for (std::size_t task = 0; task < row.size(); ++task) {
            const SkillTask& t = row[task];
            texts.insert(texts.end(), {t.difficulty, t.dice, t.time, t.characteristic1,
                                       t.characteristic2, t.title, t.text});
        }
    return texts;
}

TEST_F(MainMenu, EveryStartFillsTheSkillTaskTableFromEmpty) {
    zel::testing::Run fresh("");
    startProgram(fresh.program);
    ASSERT_EQ(fresh.program.state.catalogue.tasks.size(), 301u);
    // Texts left in a loaded row and in one the catalogue never fills, then a start-up
    // after a restart, and one straight after another.
    for (const bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "after a restart" : "started again");
        zel::testing::Run run("");
        Program& p = run.program;
        startProgram(p);
        p.state.catalogue.tasks[1].write(1).text = "stale";
        p.state.catalogue.tasks[300].write(10).title = "stale";
        if (restart) {
            resetProgram(p);
            EXPECT_TRUE(p.state.catalogue.tasks.empty());
        }
        startProgram(p);
        EXPECT_EQ(taskTexts(p.state), taskTexts(fresh.program.state));
    }
}

TEST_F(MainMenu, ClosingTheWindowEndsTheRun) {
    zel::testing::Run run("0{Close}1");
    EXPECT_EQ(run.go(), 0);
    EXPECT_EQ(run.platform.keysLeft(), 1u);
}

TEST_F(MainMenu, EndProgramIgnoresKeysPressedBeforeItsPrompt) {
    HeadlessPlatform platform(*parseKeyScript("z"));
    Program p(platform);
    p.console.setPaletteColor(1, 255, 255, 255);
    p.console.setColors(0, 1);
    p.console.clearScreen();
    for (char c : std::string("abc"))
        platform.typeAhead(Key::character(static_cast<std::uint8_t>(c)));
    openFile(p, "kept.txt", FileMode::Output);
    writeToFile(p, 1, "line", true);
    try {
        endProgram(p);
        FAIL();
    } catch (const EndRun& end) {
        EXPECT_EQ(end.status, 0);
    }
    // The three waiting keys were dropped, the scripted "z" ended it.
    EXPECT_EQ(platform.keysLeft(), 0u);
    EXPECT_FALSE(platform.keysWaiting());
    EXPECT_EQ(dir.read("kept.txt"), "line\r\n");
    std::string bottom = p.console.rowText(25);
    EXPECT_EQ(bottom.substr(0, 26), "Press any key to continue ");
}

TEST_F(MainMenu, RestartKeepsWhatWasWrittenToTheReport) {
    zel::testing::Run run("");
    Program& p = run.program;
    startProgram(p);
    openFile(p, "report.doc", FileMode::Output);
    writeToFile(p, 1, "first", true);
    writeToFile(p, 1, "second", false);
    EXPECT_EQ(finishRound(p).end, StepEnd::Restarted);
    EXPECT_FALSE(p.file.open);
    EXPECT_EQ(dir.read("report.doc"), "first\r\nsecond");
}

TEST_F(MainMenu, KeysPressedWhileDrawingAreTakenAtOnce) {
    HeadlessPlatform platform({});
    Program p(platform);
    platform.typeAhead(Key::character('0'));
    platform.typeAhead(Key::character('x'));
    runProgram(p);
    // Both keys were read from the ring without any further screen being recorded.
    EXPECT_FALSE(platform.keysWaiting());
    EXPECT_TRUE(platform.screens().empty());
}

// A platform that runs out of memory at the first key wait.
class StarvedPlatform : public HeadlessPlatform {
public:
    StarvedPlatform() : HeadlessPlatform({}) {}
    std::optional<Key> nextKey(int) override { throw std::bad_alloc(); }
};

TEST_F(MainMenu, RunningOutOfMemoryIsFatal) {
    StarvedPlatform platform;
    Program p(platform);
    EXPECT_EQ(runProgram(p), 1);
    EXPECT_EQ(platform.dialogs(), std::vector<std::string>{"Critical Error #1|Out of memory"});
}

// Memory that runs out where the run is already on its way out: at the last screen of a
// run that has ended, and then again at the dialog itself, which needs memory of its own
// for its screen and texts. Each time the run still ends with status 1 and the dialog's
// caption and text, on standard error when the dialog could not be shown.
class FailingPlatform : public HeadlessPlatform {
public:
    explicit FailingPlatform(int failingPresents)
        : HeadlessPlatform(*parseKeyScript("{Close}")), failing_(failingPresents) {}
    void present(const ScreenImage& screen) override {
        if (failing_-- > 0) throw std::bad_alloc();
        HeadlessPlatform::present(screen);
    }

private:
    int failing_;
};

TEST_F(MainMenu, RunningOutOfMemoryOnTheWayOutIsFatalAllTheSame) {
    struct Case {
        int failingPresents;
        std::vector<std::string> dialogs;
        std::string standardError;
    } cases[] = {
        // The closed window's last screen fails; the dialog's own screen does not.
        {1, {"Critical Error #1|Out of memory"}, "Critical Error #1\nOut of memory\n"},
        // The dialog's screen fails as well: the text goes to standard error alone.
        {2, {}, "Critical Error #1\nOut of memory\n"},
    };
    for (const Case& c : cases) {
        FailingPlatform platform(c.failingPresents);
        Program p(platform);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runProgram(p), 1) << c.failingPresents;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.standardError) << c.failingPresents;
        EXPECT_EQ(platform.dialogs(), c.dialogs) << c.failingPresents;
    }
}

}  // namespace
}  // namespace zel
