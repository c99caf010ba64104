// VERSION.TXT from outside, read and made to agree at start-up. Besides no crash, the
// options that reach the tools must be finite numbers in one of the agreed combinations.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/run.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const zel::fuzz::InputDir dir({{"VERSION.TXT", bytes}});
    zel::fuzz::QuietPlatform platform({});
    zel::Program program(platform);
    program.fileCalls = zel::fuzz::watchedFileCalls();
    zel::runProgram(program);  // start-up, the main menu, and the end when no key comes

    const zel::RuleOptions& o = program.state.options;
    const float values[] = {o.taskModifiersOff, o.secondEditionModifiers, o.combatCardAdjustments,
                            o.characteristicTargets};
    for (const float v : values)
        if (!std::isfinite(v)) zel::fuzz::finding("a rule option that is no finite number");
    if (o.secondEditionModifiers == 1 && (o.taskModifiersOff == 1 || o.combatCardAdjustments == 1))
        zel::fuzz::finding("the second-edition scale together with an option it excludes");
    if (o.combatCardAdjustments == 1 && o.taskModifiersOff != 1)
        zel::fuzz::finding("combat card adjustments without task modifiers off");
    if (o.characteristicTargets == 1 &&
        (o.taskModifiersOff != 0 || o.secondEditionModifiers != 0 || o.combatCardAdjustments != 0))
        zel::fuzz::finding("characteristic targets beside another option");
    return 0;
}
