#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "core/console/cp437.h"
#include "scenario.h"

namespace zel {
namespace {

// Runs zel-headless in the current directory; returns its exit status.
int headless(const std::string& args) {
    const std::string command = std::string(ZEL_HEADLESS) + " " + args + " 2>stderr.txt";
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
    EXPECT_EQ(first.substr(0, 81),
              std::string(22, ' ') + "Z E L  R P G  U t i l i t i e s" + std::string(27, ' ') + "\n");
}

TEST(Cp437, ScreenDumpsShowTheGlyphs) {
    EXPECT_EQ(cp437ToUtf8("\xB3\xDA\xC4\xBF\x84" "a\x01"), "│┌─┐äa☺");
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

}  // namespace
}  // namespace zel
