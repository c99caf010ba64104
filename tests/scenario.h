#pragma once
// Runs the real program logic on the headless platform in a fresh working directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/run.h"
#include "console/run_control.h"
#include "core/file_statements.h"
#include "core/program.h"
#include "files_in.h"
#include "platform/headless/headless_platform.h"

namespace zel::testing {

// A fresh, empty working directory that is removed again afterwards; while it lives the
// process works in it.
class TempWorkDir {
public:
    TempWorkDir() {
        const auto base = std::filesystem::temp_directory_path();
        while (true) {
            path_ = base /
                    ("zel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
            if (std::filesystem::create_directory(path_)) break;
        }
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempWorkDir() {
        std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The option file shipped with the program.
    void writeDefaultOptions() const {
        write("VERSION.TXT", readSourceFile("data/workdir/VERSION.TXT"));
    }
    // Every file that stands beside the program: the options, the templates, the own record.
    void writeWorkdirFiles() const {
        for (const auto& [name, bytes] :
             filesIn(std::filesystem::path(ZEL_SOURCE_DIR) / "data" / "workdir"))
            write(name, bytes);
    }

    static std::string readSourceFile(const std::string& relative) {
        std::ifstream in(std::string(ZEL_SOURCE_DIR) + "/" + relative, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    static int& counter() {
        static int c = 0;
        return c;
    }
    std::filesystem::path path_, previous_;
};

// The number of the one line of a program source file (its name, found anywhere under
// src/) that holds `text`, so that a test names a step by its code rather than by a number
// that moves with every edit above it or by a folder that may change; 0 when no line, more
// than one line or more than one file matches.
inline int sourceLineOf(const std::string& fileName, const std::string& text) {
    std::filesystem::path path;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(ZEL_SOURCE_DIR) / "src")) {
        if (entry.path().filename() != fileName) continue;
        if (!path.empty()) return 0;
        path = entry.path();
    }
    if (path.empty()) return 0;
    std::ifstream file(path, std::ios::binary);
    std::stringstream in;
    in << file.rdbuf();
    std::string line;
    int found = 0;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.find(text) == std::string::npos) continue;
        if (found != 0) return 0;
        found = n;
    }
    return found;
}

// The number after "Line: " in an error dialog; 0 when the dialog has none.
inline int dialogLine(const std::string& dialog) {
    const std::size_t at = dialog.find("|Line: ");
    if (at == std::string::npos) return 0;
    return std::stoi(dialog.substr(at + 7));
}

// Whether the file system of a directory makes files without a name (a report waits in
// one until its close); where it does not, the report waits under a hidden name.
inline bool unnamedFilesIn(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The catalogue row of the skill named exactly so (upper case); 0, the row that holds no
// skill, when the catalogue has none.
inline int skillRow(const State& s, const std::string& name) {
    const auto& rows = s.catalogue.rows;
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].name == name) return static_cast<int>(i);
    return 0;
}

// The character's level in a catalogue skill; a skill the catalogue lacks fails the test.
inline float skillLevelOf(const State& s, const std::string& name) {
    const int row = skillRow(s, name);
    if (row == 0) {
        ADD_FAILURE() << "no catalogue skill " << name;
        return -99;
    }
    return s.character.skillLevels.at(static_cast<std::size_t>(row));
}

using zel::StepEnd;

// Runs a step of a round and tells how it came back, ending the round or the run where the
// step asks for it as the run loop does (runRoundStep): a test reads a sheet only where the
// program itself closed it. The rest of the state stays for the test to look at.
template <class Step>
StepEnd runStep(Program& p, Step&& step) {
    return runRoundStep(p, std::forward<Step>(step)).end;
}

// One scripted run: keys in the zel-headless notation, a fixed clock, fixed answers.
struct Run {
    explicit Run(const std::string& keys, double timer = 0, bool answerYes = true)
        : platform(*parseKeyScript(keys), timer, answerYes), program(platform) {}
    int go() {
        status = runProgram(program);
        platform.finish();
        return status;
    }
    // Screen n (0-based) row r (1-based), 80 bytes.
    const std::string& row(std::size_t screen, int r) const {
        return platform.screens().at(screen).at(r - 1);
    }
    const std::vector<std::string>& lastScreen() const { return platform.screens().back(); }

    HeadlessPlatform platform;
    Program program;
    int status = -1;
};

}  // namespace zel::testing
