// Logic time of a start-up up to the waiting main menu, and of a restart.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/run.h"
#include "platform/headless/headless_platform.h"
#include "core/program.h"
#include "core/race_table.h"
#include "core/skill_catalogue.h"

namespace {

struct WorkDir {
    WorkDir() {
        path = std::filesystem::temp_directory_path() / "zel-bench-startup";
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
        std::ofstream("VERSION.TXT") << "a,0\r\nb,0\r\nc,0\r\nd,0\r\n";
    }
    std::filesystem::path path;
};

void StartupToMainMenu(benchmark::State& state) {
    WorkDir dir;
    for (auto _ : state) {
        zel::HeadlessPlatform platform({});
        zel::Program program(platform);
        benchmark::DoNotOptimize(zel::runProgram(program));
    }
}
BENCHMARK(StartupToMainMenu)->Unit(benchmark::kMillisecond);

// Ten restarts from the main menu per iteration; the figure is divided by ten.
void Restart(benchmark::State& state) {
    WorkDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        zel::HeadlessPlatform platform(*zel::parseKeyScript("0000000000"));
        zel::Program program(platform);
        state.ResumeTiming();
        benchmark::DoNotOptimize(zel::runProgram(program));
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(Restart)->Unit(benchmark::kMillisecond);

// The start-up steps that read the rules data (race table, synonyms, catalogue) on sized
// tables, without the options file, the menu or the key wait.
void ReadRulesTables(benchmark::State& state) {
    zel::HeadlessPlatform platform({});
    zel::Program program(platform);
    for (auto _ : state) {
        program.state = zel::State{};
        program.state.catalogue.capacity = 300;
        program.state.catalogue.rows.resize(301);
        program.state.catalogue.tasks.resize(301);
        zel::loadRaceTable(program);
        zel::loadSkillSynonyms(program);
        zel::loadSkillCatalogue(program);
        benchmark::DoNotOptimize(program.state.catalogue.count);
    }
}
BENCHMARK(ReadRulesTables)->Unit(benchmark::kMicrosecond);

}  // namespace
