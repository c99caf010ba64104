#pragma once
// One road through the program from start-up, in the current directory, with scripted keys
// and a fixed clock. It stops where the program would start over or where the run ends (the
// program ends it, or the keys run out), with the run loop's own round and its end (a
// restart closes the report file, the end of the run drops it), and keeps the rest of the
// state as it was at that moment, so that a test can look at what the road left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run.h"
#include "scenario.h"

namespace zel::testing {

class Road {
public:
    // A road always ends: the program starts over or the run ends.
    using End = StepEnd;

    explicit Road(const std::string& keys, double timer = 0) : run(keys, timer) {}

    End go() {
        end = playRound(run.program).end;
        run.program.console.present();
        run.platform.finish();
        return end;
    }

    std::size_t screens() const { return run.platform.screens().size(); }
    // The last screen, or the one `fromEnd` screens before it.
    const std::vector<std::string>& screen(std::size_t fromEnd = 0) const {
        const auto& all = run.platform.screens();
        return all.at(all.size() - 1 - fromEnd);
    }
    // Row r of screen n without its trailing blanks.
    std::string text(std::size_t screen, int r) const {
        std::string t = run.row(screen, r);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }
    std::string lastText(int r) const { return text(screens() - 1, r); }

    const Character& character() const { return run.program.state.character; }
    const State& state() const { return run.program.state; }
    std::vector<float> values() const {
        std::vector<float> v;
        for (const Characteristic& c : character().characteristics) v.push_back(c.value);
        return v;
    }
    float levelOf(const std::string& skill) const { return skillLevelOf(state(), skill); }

    Run run;
    End end = End::Ended;
};

}  // namespace zel::testing
