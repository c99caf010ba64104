// The driver under address-space limits, from one too small to load it at all up to one
// that lets the road through: wherever the memory runs out, the run ends with the
// "Critical Error #1" dialog and status 1, or finishes with status 0; never a signal.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "child_driver.h"
#include "scenario.h"

namespace zel {
namespace {

constexpr char OUT_OF_MEMORY[] = "Critical Error #1\nOut of memory\n";
// The own record loaded, described and written to its sheet.
constexpr char SHEET_ROAD[] = "2{Enter}";
// The limits looked at lie on this grid, a few dozen steps across the range where the
// program itself runs out.
constexpr rlim_t STEP = 64 << 10;
// Not even the dynamic loader gets the driver's libraries in.
constexpr rlim_t LOADER_FAILS = 4 << 20;
// Far more than the road needs.
constexpr rlim_t ROAD_FITS = 64 << 20;

enum class Outcome { LoaderFailed, OutOfMemory, Whole };

const char* name(Outcome o) {
    return o == Outcome::LoaderFailed ? "loader failed" : o == Outcome::OutOfMemory ? "out of memory" : "whole";
}

// The road's runs under address-space limits. Every run must end in one of the three
// outcomes; any other end fails the test there.
class Sweep {
public:
    explicit Sweep(std::chrono::steady_clock::time_point ends) : ends_(ends) {}

    // The outcome under the limit; nothing (and a failure) for any other end.
    std::optional<Outcome> at(rlim_t limit) {
        if (const auto seen = seen_.find(limit); seen != seen_.end()) return seen->second;
        if (std::chrono::steady_clock::now() >= ends_) {
            ADD_FAILURE() << "the sweep took too long, at " << (limit >> 10) << " kB";
            return std::nullopt;
        }
        testing::ChildOptions options;
        options.addressSpace = limit;
        const testing::ChildRun run = testing::runHeadlessChild(SHEET_ROAD, options);
        const std::string where = std::to_string(limit >> 10) + " kB: ";
        if (!run.finished || run.signal != 0) {
            ADD_FAILURE() << where << (run.finished ? "ended by signal " + std::to_string(run.signal)
                                                    : std::string("did not end by itself"))
                          << "\n" << run.errors;
            return std::nullopt;
        }
        Outcome outcome;
        if (run.status == 127) {
            // The dynamic loader's own failure: nothing of the program has run yet.
            outcome = Outcome::LoaderFailed;
        } else if (run.status == 1 && run.errors == OUT_OF_MEMORY) {
            outcome = Outcome::OutOfMemory;
        } else if (run.status == 0 && run.errors.empty()) {
            outcome = Outcome::Whole;
        } else {
            ADD_FAILURE() << where << "status " << run.status << "\n" << run.errors;
            return std::nullopt;
        }
        seen_[limit] = outcome;
        return outcome;
    }

    // The lowest limit on the grid in (low, high] whose outcome is past `before`, where
    // low's is `before` and high's is not: the boundary, by bisection. Nothing when a run
    // in between fails.
    std::optional<rlim_t> boundary(rlim_t low, rlim_t high, Outcome before) {
        while (high - low > STEP) {
            const rlim_t middle = low + (high - low) / STEP / 2 * STEP;
            const std::optional<Outcome> o = at(middle);
            if (!o) return std::nullopt;
            (*o == before ? low : high) = middle;
        }
        return high;
    }

    const std::map<rlim_t, Outcome>& seen() const { return seen_; }

private:
    std::chrono::steady_clock::time_point ends_;
    std::map<rlim_t, Outcome> seen_;
};

// The loader fails below some limit; from there the program itself runs, and up to the
// first whole run its memory runs out: every limit in that range shows the dialog (or,
// where a run happens to fit, is whole), and none ends by a signal. The two edges are
// found by bisection, and the range between them is sampled at evenly spread limits.
TEST(MemoryLimit, EveryLimitEndsInTheDialogOrAWholeRun) {
    if (testing::SANITIZED) GTEST_SKIP() << "the sanitizers need more address space than any limit";
    testing::TempWorkDir dir;
    dir.writeWorkdirFiles();
    Sweep sweep(std::chrono::steady_clock::now() + testing::TEST_TIME_LIMIT / 2);
    ASSERT_EQ(sweep.at(LOADER_FAILS), Outcome::LoaderFailed);
    ASSERT_EQ(sweep.at(ROAD_FITS), Outcome::Whole);

    // The lowest limit at which the program itself runs.
    const std::optional<rlim_t> runs = sweep.boundary(LOADER_FAILS, ROAD_FITS, Outcome::LoaderFailed);
    ASSERT_TRUE(runs);
    ASSERT_EQ(sweep.at(*runs), Outcome::OutOfMemory) << "the program ran whole at the first limit it ran at";
    // The lowest limit at which the road runs whole, between the highest limit seen to fall
    // short and the lowest seen whole above it.
    rlim_t shortOf = *runs, fits = ROAD_FITS;
    for (const auto& [limit, outcome] : sweep.seen())
        if (limit > shortOf && outcome == Outcome::OutOfMemory) shortOf = limit;
    for (const auto& [limit, outcome] : sweep.seen())
        if (limit > shortOf && limit < fits && outcome == Outcome::Whole) fits = limit;
    const std::optional<rlim_t> whole = sweep.boundary(shortOf, fits, Outcome::OutOfMemory);
    ASSERT_TRUE(whole);

    // A spread of limits across the range where the memory runs out.
    constexpr rlim_t SAMPLES = 8;
    for (rlim_t i = 1; i < SAMPLES; ++i) {
        const rlim_t limit = *runs + (*whole - *runs) * i / SAMPLES / STEP * STEP;
        ASSERT_TRUE(sweep.at(limit));
    }

    // Once the program runs, more room never brings the loader's failure back; the range
    // where it runs out was met at more than a few limits.
    int outOfMemory = 0;
    for (const auto& [limit, outcome] : sweep.seen()) {
        SCOPED_TRACE(std::to_string(limit >> 10) + " kB");
        EXPECT_EQ(outcome == Outcome::LoaderFailed, limit < *runs) << name(outcome);
        if (outcome == Outcome::OutOfMemory) ++outOfMemory;
    }
    EXPECT_GT(outOfMemory, 3);
}

}  // namespace
}  // namespace zel
