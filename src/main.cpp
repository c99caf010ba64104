// zel-rpg: the program in its own window. The logic runs on a thread of its own and talks
// to the window only through the hand-off; the window's events run here until the logic
// has ended.
#include <memory>
#include <string>

#include "app/run.h"
#include "signals/stop_signals.h"
#include "core/program.h"
#include "platform/parts/handoff_platform.h"
#include "platform/window/window.h"

namespace {

int run(zel::MemoryReserve& reserve) {
    zel::WindowHandoff handoff;
    zel::HandoffPlatform platform(handoff);
    // A signal wakes the window's loop, which closes the hand-off and so wakes the logic.
    zel::installStopSignals(handoff.wakeFd());
    // Every glyph comes from GNU Unifont; without it there is nothing to draw with.
    auto glyphs = std::make_unique<zel::GlyphSet>();
    if (!zel::loadUnifontGlyphs(ZEL_FONT_HEX, *glyphs)) {
        platform.showFatal("Critical Error #4",
                           std::string("The font file ") + ZEL_FONT_HEX + " could not be read.");
        return 1;
    }
    zel::Program program(platform);
    zel::Window window(*glyphs, handoff);
    const int status = window.run([&program, &reserve] { return zel::runProgram(program, reserve); });
    zel::endByStopSignal();
    return status;
}

}  // namespace

// The parts around the run: the window, its glyphs. Without memory there is no window to
// ask in.
int main() { return zel::runWithinMemory(run); }
