#pragma once
// What the fuzz targets share: a fresh working directory for every input, a scripted
// platform that answers dialogs quietly, the files that stand beside the program, and a
// watch on every file the program opens for writing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/run.h"
#include "platform/headless_platform.h"
#include "core/program.h"

namespace zel::fuzz {

namespace fs = std::filesystem;

// Set while the program logic runs: only then are written file names checked, so the
// fuzzer's own corpus and crash files are left alone.
inline bool& watchingWrites() {
    static bool on = false;
    return on;
}

// Stops the fuzzer with a message; libFuzzer keeps the input as a crash.
[[noreturn]] inline void finding(const std::string& what) {
    std::fprintf(stderr, "FUZZ FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    watchingWrites() = false;  // libFuzzer writes the input out next
    std::abort();
}

// Whether a name opened for writing, taken relative to the working directory, stays
// inside it.
inline bool staysInside(const char* name) {
    const fs::path path = fs::path(name).lexically_normal();
    if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
    for (const fs::path& part : path)
        if (part == "..") return false;
    return true;
}

// The files of data/workdir/: the rule options, the 34 templates and the own record.
inline const std::map<std::string, std::string>& workdirFiles() {
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> m;
        for (const auto& entry : fs::directory_iterator(fs::path(ZEL_SOURCE_DIR) / "data" / "workdir")) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            m[entry.path().filename().string()] = s.str();
        }
        return m;
    }();
    return files;
}

// A fresh, empty working directory for one input, inside a folder of its own (so that a
// file written beside it shows), inside this process's temporary folder. While it lives
// the process works in it and written files are watched; afterwards it is checked and
// removed and the process is back where it was.
class InputDir {
public:
    InputDir() : previous_(fs::current_path()) {
        std::error_code ec;
        fs::remove_all(sandbox(), ec);
        fs::create_directories(work());
        fs::current_path(work());
        watchingWrites() = true;
    }
    ~InputDir() {
        watchingWrites() = false;
        fs::current_path(previous_);
        for (const auto& entry : fs::directory_iterator(sandbox()))
            if (entry.path().filename() != "work")
                finding("a file was written beside the working directory: " + entry.path().string());
        for (const auto& entry : fs::recursive_directory_iterator(work()))
            if (entry.is_symlink() || entry.is_directory())
                finding("the working directory holds more than plain files: " + entry.path().string());
        std::error_code ec;
        fs::remove_all(sandbox(), ec);
    }
    InputDir(const InputDir&) = delete;
    InputDir& operator=(const InputDir&) = delete;

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(work() / name, std::ios::binary) << bytes;
    }
    void writeWorkdirFiles() const {
        for (const auto& [name, bytes] : workdirFiles()) write(name, bytes);
    }

private:
    static const fs::path& base() {
        static const fs::path path = [] {
            std::atexit([] {
                std::error_code ec;
                fs::remove_all(base(), ec);
            });
            return fs::temp_directory_path() / ("zel-fuzz-" + std::to_string(::getpid()));
        }();
        return path;
    }
    static fs::path sandbox() { return base() / "input"; }
    static fs::path work() { return sandbox() / "work"; }

    fs::path previous_;
};

// The headless platform without the dialog text on standard error and without screen
// records: the fuzzer runs the same logic many thousand times.
class QuietPlatform : public HeadlessPlatform {
public:
    QuietPlatform(std::vector<ScriptStep> script, double timerSeconds = 0, bool answerYes = true)
        : HeadlessPlatform(std::move(script), timerSeconds, answerYes), yes_(answerYes) {
        setRecording(false);
    }
    bool askYesNo(const std::string&, const std::string&) override { return yes_; }
    void showFatal(const std::string&, const std::string&) override {}

private:
    bool yes_;
};

// Keys in the headless driver's notation; a text that is no valid script is typed as it
// stands, one byte one key.
inline std::vector<ScriptStep> scriptOf(const std::string& keys) {
    if (auto steps = parseKeyScript(keys)) return std::move(*steps);
    std::vector<ScriptStep> steps;
    for (const char c : keys) steps.push_back({false, Key::character(static_cast<std::uint8_t>(c))});
    return steps;
}

// One whole run of the program from start-up; it ends when the keys run out.
inline int runScript(const std::string& keys, double timer = 0, bool answerYes = true) {
    QuietPlatform platform(scriptOf(keys), timer, answerYes);
    Program program(platform);
    return runProgram(program);
}

}  // namespace zel::fuzz
