#pragma once
// A started program (tables loaded, rule options read) on which the career generators'
// routines run one by one, with scripted keys, in a fresh working directory.
// Roads through the whole program are road.h's.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless/headless_platform.h"
#include "road.h"
#include "scenario.h"

namespace zel::testing {

struct CareerBench : ::testing::Test {
    using End = StepEnd;

    TempWorkDir dir;
    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Program> program;

    CareerBench() {
        dir.writeDefaultOptions();
        // Start-up once, to the main menu, for the tables and the rule options.
        testing::Run start("");
        start.go();
        attach("", start.program.state);
    }

    Program& p() { return *program; }
    Character& character() { return program->state.character; }

    // The keys the next routines read; the program state carries over, the screen does not.
    void keys(const std::string& script) {
        const State kept = program->state;
        attach(script, kept);
    }

    // Runs a step and tells how it ended: it returned, it started the program over, or the
    // run ended (endProgram, or the keys ran out); the report file is closed or dropped as
    // the run loop would (runStep).
    template <class F>
    End run(F step) {
        return runStep(*program, step);
    }

    // Screen row r (1-based) as it stands now, 80 code page 437 bytes.
    std::string row(int r) { return program->console.rowText(r); }
    // Row r without its trailing blanks.
    std::string text(int r) {
        std::string t = row(r);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }

    int skillIndex(const std::string& name) const { return skillRow(program->state, name); }
    float levelOf(const std::string& name) { return skillLevelOf(program->state, name); }
    void setValues(float str, float dex, float end, float intel, float edu, float soc) {
        const float v[6] = {str, dex, end, intel, edu, soc};
        for (int k = 0; k < 6; ++k) program->state.character.characteristics[k].value = v[k];
    }
    std::vector<float> values() const {
        std::vector<float> v;
        for (const Characteristic& c : program->state.character.characteristics)
            v.push_back(c.value);
        return v;
    }

private:
    void attach(const std::string& script, const State& state) {
        auto next = std::make_unique<HeadlessPlatform>(*parseKeyScript(script));
        auto nextProgram = std::make_unique<Program>(*next);
        nextProgram->state = state;
        program = std::move(nextProgram);
        platform = std::move(next);
    }
};

}  // namespace zel::testing
