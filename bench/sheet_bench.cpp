// How long the program works between the last key of a fast NPC and the closed sheet
// file: the skill package, the finishing step, the description, the whole record sheet
// with its skills and conversions, and the file closed as the restart after the road closes it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/run.h"
#include "platform/headless/headless_platform.h"
#include "core/file_statements.h"
#include "core/program.h"
#include "description/description.h"
#include "generation/generation.h"

namespace {

namespace fs = std::filesystem;

// The option file as it ships: every switch off.
const char* const DEFAULT_OPTIONS =
    "\"Task modifiers off (1 = on)\",0\r\n"
    "\"Second-edition characteristic modifiers (1 = on)\",0\r\n"
    "\"Combat card adjustments (1 = on)\",0\r\n"
    "\"Task targets from characteristic values (1 = on)\",0\r\n";

// A scratch working directory with the option file, kept for the whole benchmark.
struct WorkDir {
    fs::path path, previous;
    WorkDir() {
        path = fs::temp_directory_path() / ("zel-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        std::ofstream(path / "VERSION.TXT", std::ios::binary) << DEFAULT_OPTIONS;
        previous = fs::current_path();
        fs::current_path(path);
    }
    ~WorkDir() {
        fs::current_path(previous);
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The state at the main menu after start-up, taken once.
zel::State startedState() {
    zel::HeadlessPlatform platform{{}, 3600};
    zel::Program p{platform};
    zel::runProgram(p);  // no keys: start-up, the main menu, and the run ends
    return p.state;
}

void BM_LastKeyToClosedSheet(benchmark::State& state) {
    WorkDir dir;
    const zel::State started = startedState();
    zel::HeadlessPlatform platform{{}, 3600};
    zel::Program p{platform};
    for (auto _ : state) {
        state.PauseTiming();
        // Where the fast NPC stands when the experience key arrives: profile 777777, a
        // human male ally, combatant, average.
        p.state = started;
        zel::MenuState& m = p.state.menu;
        m.menuChoice = 6;
        m.fullSheet = true;
        m.indent = 19;
        zel::Character& c = p.state.character;
        c.profile = "777777";
        for (auto& ch : c.characteristics) ch.value = 7;
        c.raceName = "Human";
        c.raceIndex = 1;
        c.sex = "M";
        c.pronoun = "M";
        c.relation = "Ally";
        c.affinity = 7;
        c.experienceKey = "A";
        state.ResumeTiming();

        zel::applyNpcPackage(p, "C");
        zel::finishCharacter(p);
        zel::explainCharacter(p);
        zel::closeFile(p);  // what the restart after the road does
    }
}
BENCHMARK(BM_LastKeyToClosedSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
