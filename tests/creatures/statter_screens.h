#pragma once
// Scripted runs of the STATTER tools, and their screen rows as the tests of the STATTER
// menu, the creature statter and the displacement-ton calculator read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario.h"

namespace zel::testing {

struct StatterScreens : ::testing::Test {
    TempWorkDir dir;
    void SetUp() override { dir.writeDefaultOptions(); }

    // An 80-column screen row with `text` starting in column `column`.
    static std::string rowWith(int column, const std::string& text) {
        std::string row(80, ' ');
        row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
        return row;
    }
    static inline const std::string BLANK_ROW = std::string(80, ' ');
    // The main menu's title row, the sign that the program started over.
    static inline const std::string MAIN_MENU_TITLE = rowWith(23, "Z E L  R P G  U t i l i t i e s");

    // The rows of a screen that contain `text`, top to bottom (1-based).
    static std::vector<int> rowsContaining(const std::vector<std::string>& screen,
                                           const std::string& text) {
        std::vector<int> rows;
        for (std::size_t r = 0; r < screen.size(); ++r)
            if (screen[r].find(text) != std::string::npos) rows.push_back(static_cast<int>(r + 1));
        return rows;
    }
};

}  // namespace zel::testing
