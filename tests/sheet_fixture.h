#pragma once
// A started program (tables loaded, rule options read) whose record-sheet routines write
// into a report file that the test then reads back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "loaded_program.h"

namespace zel::testing {

struct SheetFixture : LoadedProgram {
    // The first catalogue skill with the given flag (ranged or melee), after `after`.
    int flaggedSkill(bool ranged, int after = 0) const {
        const auto& rows = p.state.catalogue.rows;
        for (std::size_t i = static_cast<std::size_t>(after) + 1; i < rows.size(); ++i)
            if (ranged ? rows[i].ranged : rows[i].melee) return static_cast<int>(i);
        return 0;
    }

    void setValues(float str, float dex, float end, float intel, float edu, float soc) {
        auto& c = p.state.character.characteristics;
        const float v[6] = {str, dex, end, intel, edu, soc};
        for (int k = 0; k < 6; ++k) c[k].value = v[k];
    }

    // The file's lines (CR LF ends) as UTF-8, so they read like the boxes they draw.
    static std::vector<std::string> lines(const std::string& bytes) {
        std::vector<std::string> out = reportLines(bytes);
        for (std::string& line : out) line = cp437ToUtf8(line);
        return out;
    }
};

}  // namespace zel::testing
