// The end of a round, which the run loop and the scenario tests' step runner share: what
// stands under a report's name afterwards, and the status the run ends with.
#include "app/run.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/file_statements.h"
#include "platform/headless/headless_platform.h"
#include "scenario.h"

namespace zel {
namespace {

// A report in progress under the name of an earlier file.
void startReport(Program& p) {
    openFile(p, "x.doc", FileMode::Output);
    writeToFile(p, 1, "whole", true);
}

TEST(RoundStep, ClosesTheReportOnlyWhereTheRoundEndsWhole) {
    struct Case {
        const char* what;
        std::string keys;
        std::function<void(Program&)> step;
        StepEnd end;
        int status;
        bool open;          // the report is still open: the road goes on with its next step
        std::string bytes;  // what stands under the report's name afterwards
    } cases[] = {
        {"a step that returns", "", [](Program&) {}, StepEnd::Returned, 0, true, "earlier"},
        {"a restart", "", [](Program&) { throw RestartRun{}; }, StepEnd::Restarted, 0, false,
         "whole\r\n"},
        {"a restart after the window closed", "{Close}",
         [](Program& p) {
             p.platform.nextKey(0);
             throw RestartRun{};
         },
         StepEnd::Ended, 0, false, "earlier"},
        {"the end of the run", "", [](Program&) { throw EndRun{0}; }, StepEnd::Ended, 0, false,
         "earlier"},
        {"a No answer", "", [](Program&) { throw EndRun{3}; }, StepEnd::Ended, 3, false, "earlier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempWorkDir dir;
        dir.write("x.doc", "earlier");
        testing::Run run(c.keys);
        startReport(run.program);
        const StepOutcome got = runRoundStep(run.program, [&] { c.step(run.program); });
        EXPECT_EQ(got.end, c.end);
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(run.program.file.open, c.open);
        EXPECT_EQ(dir.read("x.doc"), c.bytes);
        EXPECT_TRUE(run.platform.dialogs().empty());
    }
}

// Where the road has returned, the round ends as after a restart; the state stays as the
// road left it.
TEST(RoundEnd, ARoadThatReturnedClosesItsReportUnlessTheWindowClosedMeanwhile) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "the window closed" : "the window open");
        testing::TempWorkDir dir;
        dir.write("x.doc", "earlier");
        testing::Run run(closed ? "{Close}" : "");
        run.program.state.character.title = "kept";
        startReport(run.program);
        if (closed) run.platform.nextKey(0);
        const StepOutcome got = finishRound(run.program);
        EXPECT_EQ(got.end, closed ? StepEnd::Ended : StepEnd::Restarted);
        EXPECT_EQ(got.status, 0);
        EXPECT_FALSE(run.program.file.open);
        EXPECT_EQ(dir.read("x.doc"), closed ? "earlier" : "whole\r\n");
        EXPECT_EQ(run.program.state.character.title, "kept");
    }
}

// The close at the round's end may raise its error: a Yes lets the next round begin, a No
// ends the run with its status.
TEST(RoundEnd, TheAnswerToTheClosesErrorDecidesWhetherTheRunGoesOn) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        testing::TempWorkDir dir;
        testing::Run run("", 0, yes);
        openFile(run.program, "/dev/full", FileMode::Output);
        writeToFile(run.program, 1, "short", true);
        const StepOutcome got = runRoundStep(run.program, [] { throw RestartRun{}; });
        EXPECT_EQ(got.end, yes ? StepEnd::Restarted : StepEnd::Ended);
        EXPECT_EQ(got.status, yes ? 0 : 3);
        EXPECT_FALSE(run.program.file.open);
        EXPECT_EQ(run.platform.dialogs().size(), 1u);
    }
}

// A platform on which a report is in progress from the first key wait on, when the window
// closes or something unforeseen carries the run off.
class ReportAtTheFirstKey : public HeadlessPlatform {
public:
    ReportAtTheFirstKey(const std::string& keys, bool fail)
        : HeadlessPlatform(*parseKeyScript(keys)), fail_(fail) {}
    std::optional<Key> nextKey(int timeoutMs) override {
        if (program != nullptr && !started_) {
            started_ = true;
            startReport(*program);
            if (fail_) throw std::runtime_error("lost");
        }
        return HeadlessPlatform::nextKey(timeoutMs);
    }
    Program* program = nullptr;

private:
    bool fail_;
    bool started_ = false;
};

TEST(RunProgram, AReportInProgressWhenTheRunEndsIsDropped) {
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "carried off" : "the window closed");
        testing::TempWorkDir dir;
        dir.writeDefaultOptions();
        dir.write("x.doc", "earlier");
        ReportAtTheFirstKey platform("{Close}", fail);
        Program p(platform);
        platform.program = &p;
        if (fail)
            EXPECT_THROW(runProgram(p), std::runtime_error);
        else
            EXPECT_EQ(runProgram(p), 0);
        EXPECT_FALSE(p.file.open);
        EXPECT_EQ(dir.read("x.doc"), "earlier");
    }
}

}  // namespace
}  // namespace zel
