// The fuzz targets' working directory is kept from one input to the next; each input must
// still find exactly its own files there, whatever the run before it left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "fuzz_support.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using Files = fuzz::InputDir::Files;

// The files of the current directory with their bytes.
Files listing() { return testing::filesIn(fs::current_path()); }

void writeHere(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// One input after another, each with what its run does to the directory.
struct Step {
    const char* what;
    Files files;
    void (*run)();
};

TEST(FuzzInputDir, EachInputFindsExactlyItsOwnFiles) {
    const fs::path outside = fs::current_path();
    const Step steps[] = {
        {"first input; the run writes a report and changes a file",
         {{"A.DAT", "one"}, {"B.DAT", "two"}},
         [] {
             writeHere("report.doc", "sheet");
             writeHere("A.DAT", "changed");
         }},
        {"a file the input does not name is gone", {{"A.DAT", "one"}}, [] {
             writeHere("A.DAT", "one and more");  // longer, same beginning
         }},
        {"new bytes for a kept name; the run removes a file",
         {{"A.DAT", "one"}, {"B.DAT", "three"}},
         [] { fs::remove("A.DAT"); }},
        {"the removed file is back", {{"A.DAT", "one"}, {"B.DAT", "three"}}, [] {
             writeHere("B.DAT", "thre");  // shorter
         }},
        {"unchanged files stay as they are", {{"A.DAT", "one"}, {"B.DAT", "three"}}, [] {}},
        {"an empty file", {{"A.DAT", ""}}, [] { writeHere("A.DAT", "x"); }},
        {"no files at all", {}, [] { writeHere("left.doc", "x"); }},
        {"the empty file again", {{"A.DAT", ""}, {"B.DAT", "three"}},
         [] {
             writeHere("A.DAT", "");      // written, bytes as they were
             writeHere("B.DAT", "thref");  // same length, other bytes
         }},
        {"a report renamed over a name", {{"A.DAT", "one"}, {"B.DAT", "three"}},
         [] {
             writeHere(".B.DAT.abcdef.tmp", "sheet");
             fs::rename(".B.DAT.abcdef.tmp", "B.DAT");
         }},
        {"a file cut short", {{"A.DAT", "one"}, {"B.DAT", "three"}}, [] { fs::resize_file("A.DAT", 1); }},
        {"all as the input gave them", {{"A.DAT", "one"}, {"B.DAT", "three"}}, [] {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        {
            const fuzz::InputDir dir(step.files);
            EXPECT_NE(fs::current_path(), outside);
            EXPECT_EQ(listing(), step.files);
            step.run();
        }
        EXPECT_EQ(fs::current_path(), outside);
    }
}

}  // namespace
}  // namespace zel
