#pragma once
// A started program (tables loaded, rule options read) whose record-sheet routines write
// into a report file that the test then reads back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console/cp437.h"
#include "core/files.h"
#include "scenario.h"

namespace zel::testing {

struct SheetFixture : ::testing::Test {
    TempWorkDir dir;
    // A program on a platform that has not run out of keys, so the console still works.
    HeadlessPlatform platform{{}};
    Program p{platform};

    SheetFixture() {
        dir.writeDefaultOptions();
        // Start-up once, to the main menu, for the tables and the rule options.
        testing::Run start("");
        start.go();
        p.s = start.program.s;
        platform.attach(p.console);
    }

    // Catalogue index of a skill by its (upper-case) name; 0 when the catalogue lacks it.
    int skillIndex(const std::string& name) const {
        const auto& rows = p.s.catalogue.rows;
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (rows[i].name == name) return static_cast<int>(i);
        return 0;
    }
    // The first catalogue skill with the given flag (ranged or melee), after `after`.
    int flaggedSkill(bool ranged, int after = 0) const {
        const auto& rows = p.s.catalogue.rows;
        for (std::size_t i = static_cast<std::size_t>(after) + 1; i < rows.size(); ++i)
            if ((ranged ? rows[i].ranged : rows[i].melee) == 1) return static_cast<int>(i);
        return 0;
    }

    void setValues(float str, float dex, float end, float intel, float edu, float soc) {
        auto& c = p.s.character.characteristics;
        const float v[6] = {str, dex, end, intel, edu, soc};
        for (int k = 0; k < 6; ++k) c[k].value = v[k];
    }

    // Runs `write` with the report file open and returns the file's bytes.
    template <class F>
    std::string intoFile(F write) {
        openFile(p, "x.doc", FileMode::Output);
        p.s.report.channel = 1;
        write();
        closeFile(p);
        p.s.report.channel = 0;
        return dir.read("x.doc");
    }

    // The file's lines (CR LF ends) as UTF-8, so they read like the boxes they draw.
    static std::vector<std::string> lines(const std::string& bytes) {
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) {
                out.push_back(cp437ToUtf8(bytes.substr(start)));
                break;
            }
            out.push_back(cp437ToUtf8(bytes.substr(start, end - start)));
            start = end + 2;
        }
        return out;
    }
};

}  // namespace zel::testing
