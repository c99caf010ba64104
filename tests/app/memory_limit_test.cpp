// The driver under a sweep of address-space limits, from one too small to load it at all
// up to one that lets the road through: wherever the memory runs out, the run ends with
// the "Critical Error #1" dialog and status 1, or finishes with status 0; never a signal.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "child_driver.h"
#include "scenario.h"

namespace zel {
namespace {

using std::chrono::seconds;

constexpr char OUT_OF_MEMORY[] = "Critical Error #1\nOut of memory\n";
// The own record loaded, described and written to its sheet.
constexpr char SHEET_ROAD[] = "2{Enter}";

TEST(MemoryLimit, EveryLimitEndsInTheDialogOrAWholeRun) {
    if (testing::SANITIZED) GTEST_SKIP() << "the sanitizers need more address space than any limit";
    testing::TempWorkDir dir;
    dir.writeWorkdirFiles();
    // Steps of 16 kB from 4 MB, where not even the loader gets the driver's libraries in;
    // a whole run needs a few MB more. The steps stop at the first whole run, or at the
    // sweep's own time limit.
    constexpr rlim_t STEP = 16 << 10;
    const auto sweepEnds = std::chrono::steady_clock::now() + seconds(60);
    int outOfMemory = 0;
    bool wholeRun = false;
    for (rlim_t limit = 4 << 20; limit < (64u << 20) && !wholeRun; limit += STEP) {
        ASSERT_LT(std::chrono::steady_clock::now(), sweepEnds) << "the sweep took too long";
        testing::ChildOptions options;
        options.addressSpace = limit;
        options.timeLimit = seconds(20);
        const testing::ChildRun run = testing::runHeadlessChild(SHEET_ROAD, options);
        SCOPED_TRACE(std::to_string(limit >> 10) + " kB: " + run.errors);
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.signal, 0);
        if (run.status == 127 && outOfMemory == 0) {
            // The dynamic loader's own failure: nothing of the program has run yet.
            continue;
        }
        if (run.status == 1) {
            EXPECT_EQ(run.errors, OUT_OF_MEMORY);
            ++outOfMemory;
            continue;
        }
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        wholeRun = true;
    }
    EXPECT_TRUE(wholeRun);
    // The sweep crossed the range where the program itself runs out.
    EXPECT_GT(outOfMemory, 3);
}

}  // namespace
}  // namespace zel
