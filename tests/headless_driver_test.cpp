#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "child_driver.h"
#include "core/console/cp437.h"
#include "scenario.h"

namespace zel {
namespace {

// Runs zel-headless in the current directory, its standard output to stdout.txt and its
// standard error to stderr.txt; returns its exit status.
int headless(const std::string& args) {
    const std::string command =
        std::string(ZEL_HEADLESS) + " " + args + " >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

struct Driver : ::testing::Test {
    testing::TempWorkDir dir;
    void SetUp() override { dir.writeDefaultOptions(); }
};

TEST_F(Driver, ScreensFileHoldsEveryScreenAsUtf8) {
    EXPECT_EQ(headless("--keys 0 --timer 1234.5 --screens screens.txt"), 0);
    const std::string s = dir.read("screens.txt");
    // Before the one key, after the restart (when the keys have run out) and at the end.
    EXPECT_EQ(s.find("--- screen 1 ---\n"), 0u);
    EXPECT_NE(s.find("--- screen 2 ---\n"), std::string::npos);
    EXPECT_EQ(s.find("--- screen 3 ---"), std::string::npos);
    const std::string first = s.substr(17, 81 * 25);
    EXPECT_EQ(first.substr(0, 81), std::string(22, ' ') + "Z E L  R P G  U t i l i t i e s" +
                                       std::string(27, ' ') + "\n");
}

TEST(Cp437, ScreenDumpsShowTheGlyphs) {
    EXPECT_EQ(cp437ToUtf8("\xB3\xDA\xC4\xBF\x84"
                          "a\x01"),
              "│┌─┐äa☺");
    EXPECT_EQ(cp437ToUtf8(std::string(1, '\0')), " ");
}

TEST(Cp437, EveryUpperByteComesBackFromItsGlyph) {
    for (int b = 128; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(cp437FromUtf8(cp437ToUtf8(byte)), byte) << b;
    }
    EXPECT_EQ(cp437FromUtf8("a│€"), "a\xB3?");
}

TEST_F(Driver, NoAnswerEndsWithStatus3AndDialogsGoToStandardError) {
    std::filesystem::remove(dir.path() / "VERSION.TXT");
    EXPECT_EQ(headless("--answer no"), 3);
    const std::string err = dir.read("stderr.txt");
    EXPECT_EQ(err.find("Unhandled Error #53\nLine: "), 0u);
    EXPECT_NE(err.find("(in main module)\nFile not found\nContinue?"), std::string::npos);
    EXPECT_EQ(headless("--answer yes"), 0);
    EXPECT_NE(dir.read("stderr.txt").find("Unhandled Error #52"), std::string::npos);
}

TEST_F(Driver, WrongArgumentsAreStatus2) {
    for (const char* args : {"--keys", "--answer maybe", "--timer x", "--bogus 1", "--keys {Nope}"})
        EXPECT_EQ(headless(args), 2) << args;
}

// The lines under a heading of the help, up to the next blank line (or the end), each after
// its newline.
std::string helpSection(const std::string& help, const std::string& heading) {
    const size_t start = help.find("\n" + heading + "\n");
    if (start == std::string::npos) return "";
    const size_t body = start + heading.size() + 1;
    return help.substr(body, help.find("\n\n", body) - body);
}

TEST_F(Driver, HelpGoesToStandardOutputAndRunsNothing) {
    // Whatever stands before it, --help shows the help and runs nothing: no screen is kept.
    ASSERT_EQ(headless("--keys 0 --screens screens.txt --help"), 0);
    EXPECT_EQ(dir.read("stderr.txt"), "");
    EXPECT_FALSE(std::filesystem::exists("screens.txt"));
    const std::string help = dir.read("stdout.txt");
    EXPECT_EQ(help.find("usage: zel-headless [--keys TEXT] [--timer SECONDS] [--answer yes|no] "
                        "[--screens FILE]\n"),
              0u);

    // Each option on a line of its own with its meaning; the test hook under its own heading.
    const std::string options = helpSection(help, "Options:");
    for (const char* option :
         {"--keys TEXT ", "--timer SECONDS ", "--answer yes|no ", "--screens FILE ", "--help "})
        EXPECT_NE(options.find("\n  " + std::string(option)), std::string::npos) << option;
    EXPECT_EQ(options.find("--hold-report"), std::string::npos);
    EXPECT_EQ(helpSection(help, "For tests only:").find("\n  --hold-report "), 0u);

    // Every key name that --keys takes, and nothing it refuses.
    const std::string keys = helpSection(help, "Key names in --keys:");
    std::vector<std::string> expected = {
        "{Enter}", "{Backspace}", "{Tab}",  "{Esc}",  "{Up}",  "{Down}", "{Left}",  "{Right}",
        "{Home}",  "{End}",       "{PgUp}", "{PgDn}", "{Ins}", "{Del}",  "{Close}", "{{"};
    for (int f = 1; f <= 12; ++f) expected.push_back("{F" + std::to_string(f) + "}");
    for (const std::string& name : expected) {
        EXPECT_NE(keys.find(name), std::string::npos) << name;
        EXPECT_TRUE(parseKeyScript(name)) << name;
    }
    std::istringstream words(keys);
    for (std::string word; words >> word;) {
        if (word.size() > 2 && word.front() == '{' && word.back() == '}') {
            EXPECT_TRUE(parseKeyScript(word)) << word << " is in the help but --keys refuses it";
        }
    }

    const std::string statuses = helpSection(help, "Exit status:");
    for (const char* status :
         {"  0  the run ended\n", "  1  memory ran out (\"Critical Error #1\")\n",
          "  2  wrong arguments\n", "  3  a No answer to an error dialog ended the run\n",
          "SIGTERM, SIGINT or SIGHUP ends the run"})
        EXPECT_NE(statuses.find(status), std::string::npos) << status;
}

// A screens file that cannot be opened for appending is a wrong argument, said before the
// run begins (the run would show the dialog of the missing option file first).
TEST_F(Driver, ScreensFileThatCannotBeOpenedIsAWrongArgument) {
    std::filesystem::remove(dir.path() / "VERSION.TXT");
    std::filesystem::create_directory("folder");
    const struct {
        const char* file;
        int error;
    } cases[] = {{"no-such-folder/screens.txt", ENOENT}, {"folder", EISDIR}};
    for (const auto& c : cases) {
        EXPECT_EQ(headless(std::string("--answer no --screens ") + c.file), 2) << c.file;
        EXPECT_EQ(dir.read("stderr.txt"), std::string("zel-headless: --screens ") + c.file + ": " +
                                              std::strerror(c.error) + "\n");
        EXPECT_EQ(dir.read("stdout.txt"), "");
    }
}

// "--screens /dev/stdout" writes to the standard output the driver was handed, which a
// driver run as another user could not open again when it is a pipe its parent made.
TEST_F(Driver, ScreensGoToAStandardOutputPipeOfAnotherUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the driver runs as another user only when the test runs as root";
    testing::ChildOptions options;
    options.keepScreens = true;
    options.unprivileged = true;
    const testing::ChildRun run = testing::ChildDriver("0", options).awaitEnd();
    ASSERT_TRUE(run.startFailure.empty() && run.finished);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.screens.find("--- screen 1 ---\n" + std::string(22, ' ') + "Z E L  R P G"), 0u);
    EXPECT_NE(run.screens.find("--- screen 2 ---\n"), std::string::npos);
}

}  // namespace
}  // namespace zel
