#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/file_statements.h"
#include "loaded_program.h"

namespace zel {
namespace {

using namespace std::string_literals;

using testing::Files;

TEST_F(Files, NumberItems) {
    struct Case {
        std::string bytes;
        std::vector<float> numbers;
        const char* rest;  // the text item read after the numbers
    } cases[] = {
        {"1, 2\r\nx", {1, 2}, "x"},
        {"12abc,5\r\nx", {12, 5}, "x"},
        {"12 abc", {12}, "abc"},
        {",7\nx", {0, 7}, "x"},
        {"-1.5E2 , 3\rx", {-150, 3}, "x"},
        {"&H1F,&O17\n\rx", {31, 15}, "x"},
        {"  4\n\nx", {4, 0}, "x"},
        // A NUL byte is no exponent letter: what follows the number is skipped to the comma.
        {"3\0-13 \x01" "2,5,x"s, {3, 5}, "x"},
    };
    for (const Case& c : cases) {
        dir.write("n.txt", c.bytes);
        openFile(p(), "n.txt", FileMode::Input);
        for (float n : c.numbers) EXPECT_EQ(readFileNumber(p()), n) << c.bytes;
        EXPECT_EQ(readFileText(p()), c.rest) << c.bytes;
        closeFile(p());
    }
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(Files, TextItems) {
    dir.write("t.txt", "  Rifle  ,\" a, b \" tail,last\x1a hidden");
    openFile(p(), "t.txt", FileMode::Input);
    EXPECT_EQ(readFileText(p()), "Rifle");
    EXPECT_EQ(readFileText(p()), " a, b ");
    EXPECT_EQ(readFileText(p()), "last");
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(readFileText(p()), "");  // Ctrl-Z ends the file
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(lastCaption(), "Unhandled Error #62");
    closeFile(p());
}

// Blanks and tabs after an unquoted text item are cut, before a comma, a line end or the
// end of the file; inside the item they stay.
TEST_F(Files, TrailingTabsAreCutFromATextItem) {
    struct Case {
        const char* bytes;
        const char* text;
        float number;  // the number item read after it
    } cases[] = {
        {"Rifle\t,5", "Rifle", 5},
        {"Rifle\t\t \t\r\n5", "Rifle", 5},
        {"\tRifle \t,5", "Rifle", 5},
        {"Gun\tCombat\t,2", "Gun\tCombat", 2},
    };
    for (const Case& c : cases) {
        dir.write("t.txt", c.bytes);
        openFile(p(), "t.txt", FileMode::Input);
        EXPECT_EQ(readFileText(p()), c.text) << c.bytes;
        EXPECT_EQ(readFileNumber(p()), c.number) << c.bytes;
        closeFile(p());
    }
    dir.write("t.txt", "last\t\t");
    openFile(p(), "t.txt", FileMode::Input);
    EXPECT_EQ(readFileText(p()), "last");
    closeFile(p());
    EXPECT_TRUE(dialogs().empty());
}

// A whole line keeps its commas, quotes and blanks; exactly one line end of any of the four
// forms ends it, so a second line end is an empty line of its own.
TEST_F(Files, WholeLines) {
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a, \"b\" \r\nc", {"a, \"b\" ", "c"}},
        {"a\n\rc", {"a", "c"}},
        {"a\rc", {"a", "c"}},
        {"a\nc", {"a", "c"}},
        {"a\r\rc", {"a", "", "c"}},
        {"a\n\nc", {"a", "", "c"}},
        {"a\r\n\r\nc", {"a", "", "c"}},
        {"a\n\r\nc", {"a", "", "c"}},
        {"\r\nc", {"", "c"}},
        {"a\r\n", {"a"}},
    };
    for (const Case& c : cases) {
        dir.write("l.txt", c.bytes);
        openFile(p(), "l.txt", FileMode::Input);
        for (const std::string& line : c.lines) EXPECT_EQ(readFileLine(p()), line) << c.bytes;
        EXPECT_FALSE(moreToRead(p())) << c.bytes;
        closeFile(p());
    }
    EXPECT_TRUE(dialogs().empty());
    dir.write("l.txt", "x");
    openFile(p(), "l.txt", FileMode::Input);
    EXPECT_EQ(readFileLine(p()), "x");
    EXPECT_EQ(readFileLine(p()), "");
    EXPECT_EQ(lastCaption(), "Unhandled Error #62");
    closeFile(p());
    EXPECT_EQ(readFileLine(p()), "");
    EXPECT_EQ(lastCaption(), "Unhandled Error #52");
    EXPECT_EQ(dialogs().size(), 2u);
}

// An empty item is read and is no failure; a failed read has no value, whatever the
// default value its plain form would give.
TEST_F(Files, ReadsSayWhetherTheyFailed) {
    dir.write("f.txt", ",,1E39,7,x");
    openFile(p(), "f.txt", FileMode::Input);
    EXPECT_EQ(tryReadFileText(p()), std::optional<std::string>(""));
    EXPECT_EQ(tryReadFileNumber(p()), std::optional<float>(0));
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(tryReadFileNumber(p()), std::nullopt);  // beyond the single range
    EXPECT_EQ(lastCaption(), "Unhandled Error #6");
    EXPECT_EQ(tryReadFileNumber(p()), std::optional<float>(7));  // the items after it stay
    EXPECT_EQ(tryReadFileText(p()), std::optional<std::string>("x"));
    EXPECT_EQ(tryReadFileText(p()), std::nullopt);
    EXPECT_EQ(lastCaption(), "Unhandled Error #62");
    EXPECT_EQ(tryReadFileNumber(p()), std::nullopt);
    EXPECT_EQ(lastCaption(), "Unhandled Error #62");
    closeFile(p());
    EXPECT_EQ(tryReadFileText(p()), std::nullopt);
    EXPECT_EQ(lastCaption(), "Unhandled Error #52");
    EXPECT_EQ(tryReadFileNumber(p()), std::nullopt);
    EXPECT_EQ(lastCaption(), "Unhandled Error #52");
    openFile(p(), "o.txt", FileMode::Output);
    EXPECT_EQ(tryReadFileText(p()), std::nullopt);
    EXPECT_EQ(lastCaption(), "Unhandled Error #54");
    EXPECT_EQ(dialogs().size(), 6u);
}

TEST_F(Files, LastItemWithoutLineEndThenEndOfFile) {
    dir.write("e.txt", "5");
    openFile(p(), "e.txt", FileMode::Input);
    EXPECT_EQ(readFileNumber(p()), 5);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(readFileNumber(p()), 0);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(lastCaption(), "Unhandled Error #62");
}

TEST_F(Files, MissingFileIs53ThenReadsAre52) {
    openFile(p(), "nothing.txt", FileMode::Input);
    EXPECT_EQ(lastCaption(), "Unhandled Error #53");
    EXPECT_FALSE(p().file.open);
    EXPECT_EQ(readFileText(p()), "");
    EXPECT_EQ(lastCaption(), "Unhandled Error #52");
    EXPECT_EQ(readFileNumber(p()), 0);
    EXPECT_EQ(dialogs().size(), 3u);
    EXPECT_NE(dialogs()[0].find("File not found\nContinue?"), std::string::npos);
    EXPECT_EQ(dialogs()[0].find("Unhandled Error #53|Line: "), 0u);
    EXPECT_NE(dialogs()[0].find(" (in main module)\n"), std::string::npos);
}

TEST_F(Files, FileSystemFailuresMapToTheirCodes) {
    std::filesystem::create_directory(dir.path() / "adir");
    std::filesystem::create_symlink("/dev/null", dir.path() / "null-link");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "socket");
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    struct Case {
        std::string name;
        FileMode mode;
        const char* caption;
    } cases[] = {
        {"no/such/dir.txt", FileMode::Output, "Unhandled Error #76"},
        {"adir", FileMode::Output, "Unhandled Error #75"},
        {"adir", FileMode::Input, "Unhandled Error #75"},
        {std::string(300, 'x'), FileMode::Output, "Unhandled Error #64"},
        {"", FileMode::Output, "Unhandled Error #64"},
        // Only a regular file is an input: a device is unavailable, anything else an
        // access error, the link followed first.
        {"/dev/null", FileMode::Input, "Unhandled Error #68"},
        {"null-link", FileMode::Input, "Unhandled Error #68"},
        {"socket", FileMode::Input, "Unhandled Error #75"},
        // A report under a name that is no regular file is opened as it stands: the
        // system's own refusal.
        {"socket", FileMode::Output, "Unhandled Error #68"},
    };
    for (const Case& c : cases) {
        openFile(p(), c.name, c.mode);
        EXPECT_EQ(lastCaption(), c.caption) << c.name;
        EXPECT_FALSE(p().file.open);
    }
    ::close(listener);
}

// The bytes go to the system a block at a time: a device that takes none refuses the write
// that completes a block, or the close, which hands over the rest. The first refusal raises
// 75 there, once: the file is dropped, and its later writes and its close say nothing. A No
// at the close ends the run with the file already closed.
TEST_F(Files, RefusedWritesRaiseTheirErrorOnceAtTheWriteOrTheClose) {
    const std::string line(99, 'x');  // 101 bytes with the line end
    const std::size_t linesPerBlock = ReportInProgress::BLOCK_BYTES / 101;
    openFile(p(), "/dev/full", FileMode::Output);
    for (std::size_t i = 0; i < linesPerBlock; ++i) writeToFile(p(), 1, line, true);
    EXPECT_TRUE(dialogs().empty());
    writeToFile(p(), 1, line, true);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].substr(0, dialogs()[0].find('\n')), "Unhandled Error #75|Line: " +
                                                                    std::to_string(__LINE__ - 3) +
                                                                    " (in main module)");
    EXPECT_NE(dialogs()[0].find("\nPath/File access error\nContinue?"), std::string::npos);
    // Dropped: the rest of the report goes nowhere, without another question or a 52.
    for (std::size_t i = 0; i < 3 * linesPerBlock; ++i) writeToFile(p(), 1, line, true);
    closeFile(p());
    EXPECT_EQ(dialogs().size(), 1u);
    EXPECT_FALSE(p().file.open);

    // Less than a block: nothing fails before the close, and a No there ends the run.
    testing::Run ending{"", 0, false};
    openFile(ending.program, "/dev/full", FileMode::Output);
    writeToFile(ending.program, 1, "short", true);
    EXPECT_TRUE(ending.platform.dialogs().empty());
    try {
        closeFile(ending.program);
        ADD_FAILURE() << "the refused close passed";
    } catch (const EndRun& end) {
        EXPECT_EQ(end.status, 3);
    }
    EXPECT_EQ(ending.platform.dialogs().size(), 1u);
    EXPECT_FALSE(ending.program.file.open);
}

TEST_F(Files, ModesAndNumbers) {
    openFile(p(), "w.txt", FileMode::Output);
    openFile(p(), "w.txt", FileMode::Output);
    EXPECT_EQ(lastCaption(), "Unhandled Error #55");
    readFileText(p());
    EXPECT_EQ(lastCaption(), "Unhandled Error #54");
    writeToFile(p(), 2, "x", true);
    EXPECT_EQ(lastCaption(), "Unhandled Error #52");
    writeToFile(p(), 1, "ab", true);
    writeToFile(p(), 1, "c", false);
    closeFile(p(), 1);
    closeFile(p(), 1);  // closing a closed file does nothing
    EXPECT_EQ(dir.read("w.txt"), "ab\r\nc");
    EXPECT_EQ(dialogs().size(), 3u);
}

// A report is the file under its name only once it was closed whole: an exception that
// carries the program off between two writes, caught by nobody on the way, leaves the
// earlier file of that name as it was and nothing beside it.
TEST(ReportFile, EarlierFileStaysWhenTheProgramIsAbandoned) {
    testing::TempWorkDir dir;
    dir.writeDefaultOptions();
    dir.write("r.txt", "earlier");
    struct Abandoned {};
    try {
        zel::testing::Run run{""};
        openFile(run.program, "r.txt", FileMode::Output);
        writeToFile(run.program, 1, "Name", true);
        writeToFile(run.program, 1, std::string(ReportInProgress::BLOCK_BYTES, 'x'), false);
        throw Abandoned{};
    } catch (const Abandoned&) {
    }
    EXPECT_EQ(dir.read("r.txt"), "earlier");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 2u) << "a temporary file was left";
}

}  // namespace
}  // namespace zel
