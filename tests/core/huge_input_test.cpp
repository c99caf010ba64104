// Input files of a gigabyte, made sparse so that they cost the disk nothing: the rule
// options, a template record and the own record, each once as zero bytes throughout and
// once as the shipped file followed by a tail of zero bytes. The driver runs as a child, so
// that its peak memory is its own; each run answers as the shipped file does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "child_driver.h"
#include "files/report_dir.h"
#include "scenario.h"

namespace zel {
namespace {

using std::chrono::seconds;

constexpr off_t ONE_GIGABYTE = off_t{1} << 30;
constexpr long MEMORY_BOUND_KB = 50 << 10;
// Far more than a run needs, far less than a whole gigabyte read into memory.
constexpr rlim_t ADDRESS_SPACE = 256u << 20;

struct HugeInput {
    const char* file;
    const char* keys;  // a road that reads it
    const char* sheet;  // the sheet the road writes, if any
};
const HugeInput INPUTS[] = {
    {"VERSION.TXT", "x", nullptr},  // read at the start and again after the restart
    {"1.DAT", "21{Enter}", "Marine Sergeant 9A8876.doc"},
    {"ZEL RPG Character.DAT", "2{Enter}", "Ex-Scout Traveller 7A8996.doc"},
};

struct HugeInputs : ::testing::Test {
    testing::TempWorkDir dir;
    void SetUp() override { dir.writeWorkdirFiles(); }

    testing::ChildRun run(const char* keys) {
        testing::ChildOptions options;
        if (!testing::SANITIZED) options.addressSpace = ADDRESS_SPACE;
        const testing::ChildRun r = testing::runHeadlessChild(keys, options);
        EXPECT_TRUE(r.finished) << keys;
        EXPECT_EQ(r.status, 0) << keys << ": " << r.errors;
        return r;
    }
};

// A shipped file followed by a gigabyte: the tail is never reached, and the run is the
// shipped file's run, dialogs and sheet alike, within the memory bound.
TEST_F(HugeInputs, AValidStartFollowedByAGigabyteRunsAsTheFileAlone) {
    for (const HugeInput& input : INPUTS) {
        SCOPED_TRACE(input.file);
        const testing::ChildRun normal = run(input.keys);
        const std::string sheet = input.sheet ? dir.read(input.sheet) : "";
        if (input.sheet) {
            ASSERT_GT(sheet.size(), 1000u) << "no sheet written";
        }
        if (input.sheet) std::filesystem::remove(dir.path() / input.sheet);
        ASSERT_EQ(::truncate((dir.path() / input.file).c_str(), ONE_GIGABYTE), 0);
        const testing::ChildRun huge = run(input.keys);
        EXPECT_EQ(huge.errors, normal.errors);
        if (input.sheet) {
            EXPECT_EQ(dir.read(input.sheet), sheet);
        }
        const long bound = testing::SANITIZED ? normal.peakKilobytes + MEMORY_BOUND_KB : MEMORY_BOUND_KB;
        EXPECT_LT(huge.peakKilobytes, bound);
        dir.writeWorkdirFiles();
    }
}

// A gigabyte of zero bytes is one item without end: its first read raises 75 at the
// longest read, the reads after it find the file at its end, and the run goes on.
TEST_F(HugeInputs, AGigabyteOfZeroBytesIsOneRefusedReadAndTheRunGoesOn) {
    for (const HugeInput& input : INPUTS) {
        SCOPED_TRACE(input.file);
        const testing::ChildRun normal = run(input.keys);
        ASSERT_EQ(::truncate((dir.path() / input.file).c_str(), 0), 0);
        ASSERT_EQ(::truncate((dir.path() / input.file).c_str(), ONE_GIGABYTE), 0);
        const testing::ChildRun huge = run(input.keys);
        const std::vector<std::string> shown = testing::captionsOf(testing::dialogsIn(huge.errors));
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), "Unhandled Error #75");
        for (const std::string& caption : shown)
            EXPECT_TRUE(caption == "Unhandled Error #75" || caption == "Unhandled Error #62") << caption;
        EXPECT_NE(huge.errors.find("Path/File access error"), std::string::npos);
        const long bound = testing::SANITIZED ? normal.peakKilobytes + MEMORY_BOUND_KB : MEMORY_BOUND_KB;
        EXPECT_LT(huge.peakKilobytes, bound);
        dir.writeWorkdirFiles();
    }
}

// The bytes read, counted through the program's seam for the file system: for every input a
// gigabyte long, zeros throughout or the shipped file with a gigabyte's tail, the run asks
// the system for a few megabytes at most; reading the whole file, as the program once did,
// would ask for all of it. The run itself is that of the child runs above.
TEST_F(HugeInputs, AGigabyteInputIsReadOnlyAsFarAsTheProgramReads) {
    constexpr std::size_t READ_BOUND = 4u << 20;
    for (const bool zerosOnly : {false, true}) {
        for (const HugeInput& input : INPUTS) {
            SCOPED_TRACE(std::string(input.file) + (zerosOnly ? ", zeros only" : ", a huge tail"));
            dir.writeWorkdirFiles();
            if (zerosOnly) {
                ASSERT_EQ(::truncate((dir.path() / input.file).c_str(), 0), 0);
            }
            ASSERT_EQ(::truncate((dir.path() / input.file).c_str(), ONE_GIGABYTE), 0);
            testing::Run run(input.keys);
            std::size_t read = 0;
            run.program.fileCalls.read = [&read](int fd, void* bytes, std::size_t count) {
                const ssize_t n = ::read(fd, bytes, count);
                if (n > 0) read += static_cast<std::size_t>(n);
                return n;
            };
            EXPECT_EQ(run.go(), 0);
            EXPECT_GT(read, 0u);
            EXPECT_LT(read, READ_BOUND);
        }
    }
}

}  // namespace
}  // namespace zel
