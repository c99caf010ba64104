// zel-rpg: the program in its own window. The logic runs on a thread of its own and talks
// to the window only through the hand-off; the window's events run here until the logic
// has ended.
#include <memory>
#include <string>

#include "app/run.h"
#include "core/program.h"
#include "platform/handoff_platform.h"
#include "platform/window.h"

int main() {
    zel::WindowHandoff handoff;
    zel::HandoffPlatform platform(handoff);
    // Every glyph comes from GNU Unifont; without it there is nothing to draw with.
    auto glyphs = std::make_unique<zel::GlyphSet>();
    if (!zel::loadUnifontGlyphs(ZEL_FONT_HEX, *glyphs)) {
        platform.showFatal("Critical Error #4",
                           std::string("The font file ") + ZEL_FONT_HEX + " could not be read.");
        return 1;
    }
    zel::Program program(platform);
    zel::Window window(*glyphs, handoff);
    return window.run([&program] { return zel::runProgram(program); });
}
