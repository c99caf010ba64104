#pragma once
// One road through the program from start-up, in the current directory, with scripted keys
// and a fixed clock. It stops where the program would start over or where the run ends (the
// program ends it, or the keys run out), and keeps the state as it was at that moment, so
// that a test can look at what the road left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run.h"
#include "core/console/run_control.h"
#include "core/file_statements.h"
#include "scenario.h"

namespace zel::testing {

class Road {
  public:
    enum class End { Restarted, Ended };

    explicit Road(const std::string& keys, double timer = 0) : run(keys, timer) {}

    End go() {
        try {
            runRound(run.program);
            // The tool has finished: the run loop would start over here.
            end = End::Restarted;
        } catch (const RestartRun&) {
            end = End::Restarted;
        } catch (const EndRun&) {
            end = End::Ended;
        }
        // The report file closed with everything written, as the restart closes it, so that
        // the test may read what the road wrote, even where the run ended with it open.
        closeFile(run.program);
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
    float levelOf(const std::string& skill) const {
        const auto& rows = run.program.state.catalogue.rows;
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (rows[i].name == skill) return character().skillLevels.at(i);
        ADD_FAILURE() << "no catalogue row " << skill;
        return -1;
    }

    Run run;
    End end = End::Ended;
};

}  // namespace zel::testing
