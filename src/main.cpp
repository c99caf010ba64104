// zel-rpg: the program in its own window. The logic runs on a thread of its own and talks
// to the window only through the hand-off; the window's events run here until the logic
// has ended.
#include <memory>
#include <new>
#include <string>

#include "app/run.h"
#include "core/console/stop_signals.h"
#include "core/memory_reserve.h"
#include "core/program.h"
#include "platform/handoff_platform.h"
#include "platform/window.h"

namespace {

int run() {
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
    const int status = window.run([&program] { return zel::runProgram(program); });
    zel::endByStopSignal();
    return status;
}

}  // namespace

int main() {
    if (!zel::roomToStart()) {
        zel::writeFatalToStandardError(zel::OUT_OF_MEMORY_CAPTION, zel::OUT_OF_MEMORY_TEXT);
        return 1;
    }
    // The run ends in its own dialog when memory runs out; this is for the window's parts
    // around it. Without memory there is no window to ask in: the text goes where a
    // dialog's text also goes.
    try {
        return run();
    } catch (const std::bad_alloc&) {
        zel::writeFatalToStandardError(zel::OUT_OF_MEMORY_CAPTION, zel::OUT_OF_MEMORY_TEXT);
        return 1;
    }
}
