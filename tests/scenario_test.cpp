// The step runner of the scenario tests (scenario.h) ends a run as the run loop does: a
// test that reads a sheet after it reads what a user would have got, and nothing else.
#include "scenario.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace zel {
namespace {

using testing::StepEnd;

TEST(RunStep, ClosesTheReportOnlyWhereTheProgramClosesIt) {
    struct Case {
        const char* what;
        std::string keys;
        std::function<void(Program&)> step;
        StepEnd end;
        bool open;          // the report is still open: the road goes on with its next step
        std::string bytes;  // what stands under the report's name afterwards
    } cases[] = {
        {"a step that returns", "", [](Program&) {}, StepEnd::Returned, true, "earlier"},
        {"a restart", "", [](Program&) { throw RestartRun{}; }, StepEnd::Restarted, false,
         "whole\r\n"},
        // The run loop looks at the window before the restart's reset.
        {"a restart after the window closed", "{Close}",
         [](Program& p) {
             p.platform.nextKey(0);
             throw RestartRun{};
         },
         StepEnd::Ended, false, "earlier"},
        {"the end of the run", "", [](Program&) { throw EndRun{0}; }, StepEnd::Ended, false,
         "earlier"},
        {"a No answer", "", [](Program&) { throw EndRun{3}; }, StepEnd::Ended, false, "earlier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempWorkDir dir;
        dir.write("x.doc", "earlier");
        testing::Run run(c.keys);
        openFile(run.program, "x.doc", FileMode::Output);
        writeToFile(run.program, 1, "whole", true);
        EXPECT_EQ(testing::runStep(run.program, [&] { c.step(run.program); }), c.end);
        EXPECT_EQ(run.program.file.open, c.open);
        EXPECT_EQ(dir.read("x.doc"), c.bytes);
        EXPECT_TRUE(run.platform.dialogs().empty());
    }
}

TEST(RunStep, AnythingElseThatCarriesTheRunOffDropsTheReport) {
    testing::TempWorkDir dir;
    dir.write("x.doc", "earlier");
    testing::Run run("");
    openFile(run.program, "x.doc", FileMode::Output);
    writeToFile(run.program, 1, "whole", true);
    EXPECT_THROW(testing::runStep(run.program, [] { throw std::runtime_error("lost"); }),
                 std::runtime_error);
    EXPECT_FALSE(run.program.file.open);
    EXPECT_EQ(dir.read("x.doc"), "earlier");
}

// The restart's close may raise its error; a No there ends the run like any other.
TEST(RunStep, ANoToTheRestartsCloseEndsTheRun) {
    testing::TempWorkDir dir;
    testing::Run run("", 0, false);
    openFile(run.program, "/dev/full", FileMode::Output);
    writeToFile(run.program, 1, "short", true);
    EXPECT_EQ(testing::runStep(run.program, [] { throw RestartRun{}; }), StepEnd::Ended);
    EXPECT_FALSE(run.program.file.open);
    EXPECT_EQ(run.platform.dialogs().size(), 1u);
}

}  // namespace
}  // namespace zel
