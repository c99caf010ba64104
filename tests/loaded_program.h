#pragma once
// A started program (every table loaded, the shipped rule options read) on a platform that
// still takes screen output, for tests of the routines that write screens and reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_statements.h"
#include "scenario.h"

namespace zel::testing {

// The state of a program started with the shipped rule options, made once.
inline const State& startedState() {
    static const State state = [] {
        TempWorkDir dir;
        dir.writeDefaultOptions();
        testing::Run start("");
        start.go();
        return start.program.state;
    }();
    return state;
}

// Sets the character's level of a catalogue skill named exactly so (upper case).
inline void setSkillLevel(Program& p, const std::string& name, float level) {
    const int row = skillRow(p.state, name);
    if (row == 0) {
        ADD_FAILURE() << "no catalogue skill " << name;
        return;
    }
    p.state.character.skillLevels[static_cast<std::size_t>(row)] = level;
}

// A started program on a platform that takes the given keys and whose window is open.
struct StartedProgram {
    explicit StartedProgram(const std::string& keys = "")
        : platform(*parseKeyScript(keys)), p(platform) {
        p.state = startedState();
    }
    HeadlessPlatform platform;
    Program p;
};

// A program run from start-up with the shipped rule options in a working directory of its
// own, until its keys ran out at the main menu.
struct AtMainMenu : ::testing::Test {
    TempWorkDir dir;
    zel::testing::Run run{""};
    void SetUp() override {
        dir.writeDefaultOptions();
        run.go();
    }
    Program& p() { return run.program; }
    const std::vector<std::string>& dialogs() { return run.platform.dialogs(); }
};

// The program at the main menu, for tests of its file routines and the dialogs they raise.
struct Files : AtMainMenu {
    // The caption of the last dialog; a missing dialog fails the test instead of reading
    // past the end of the list.
    std::string lastCaption() {
        if (dialogs().empty()) {
            ADD_FAILURE() << "no dialog was shown";
            return "";
        }
        const std::string& d = dialogs().back();
        return d.substr(0, d.find('|'));
    }
};

struct LoadedProgram : ::testing::Test {
    TempWorkDir dir;
    HeadlessPlatform platform{{}};
    Program p{platform};

    LoadedProgram() {
        dir.writeDefaultOptions();
        p.state = startedState();
    }

    // Catalogue index of a skill by its (upper-case) name; 0 when the catalogue lacks it.
    int skillIndex(const std::string& name) const { return skillRow(p.state, name); }
    void setLevel(const std::string& name, float level) { setSkillLevel(p, name, level); }

    // Runs `write` with the report file open and returns the file's bytes.
    template <class F>
    std::string intoFile(F write) {
        openFile(p, "x.doc", FileMode::Output);
        p.state.report.channel = OutputChannel::ReportFile;
        write();
        closeFile(p);
        p.state.report.channel = OutputChannel::Screen;
        return dir.read("x.doc");
    }

    // A report's lines without their CR LF; an unfinished last line is marked.
    static std::vector<std::string> reportLines(const std::string& bytes) {
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) {
                out.push_back(bytes.substr(start) + "<no line end>");
                break;
            }
            out.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return out;
    }
};

}  // namespace zel::testing
