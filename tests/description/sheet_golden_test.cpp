#include <gtest/gtest.h>

#include <filesystem>

#include "console/cp437.h"
#include "scenario.h"

namespace zel {
namespace {

// A whole record sheet from the main menu on: a fast NPC with a typed profile, chosen
// as a human male average soldier and ally, under a fixed clock. Every section of the
// file was checked line by line; any change to a sheet byte shows here.
TEST(SheetGolden, FastNpcSoldierAlly) {
    testing::TempWorkDir dir;
    dir.writeDefaultOptions();
    // Main menu 1, submenu 1, profile 777777, race 1, male, ally, combatant, average.
    testing::Run run("11777777{Enter}1MACA", 3600);
    EXPECT_EQ(run.go(), 0);

    const std::string name = "Ally, Human, Soldier, Average 787777.doc";
    ASSERT_TRUE(std::filesystem::exists(dir.path() / name));
    const std::string actual = dir.read(name);
    const std::string expected =
        testing::TempWorkDir::readSourceFile("tests/fixtures/sheet_fast_npc.doc");
    ASSERT_FALSE(expected.empty());
    if (actual != expected) {
        // Point at the first differing line, shown as glyphs.
        std::size_t line = 1, start = 0, i = 0;
        while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) {
            if (actual[i] == '\n') {
                ++line;
                start = i + 1;
            }
            ++i;
        }
        auto lineAt = [&](const std::string& s) {
            const std::size_t end = s.find("\r\n", start);
            return cp437ToUtf8(
                s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        };
        ADD_FAILURE() << "sheet differs at line " << line << "\n  actual:   " << lineAt(actual)
                      << "\n  expected: " << lineAt(expected);
    }
    // After the sheet the program starts over and shows the main menu.
    EXPECT_NE(run.lastScreen().at(0).find("Z E L  R P G  U t i l i t i e s"), std::string::npos);
}

}  // namespace
}  // namespace zel
