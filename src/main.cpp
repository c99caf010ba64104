// zel-rpg: the program in its own window. The logic runs on a thread of its own; the
// window's events run here until the logic has ended.
#include <memory>
#include <string>

#include "platform/window_platform.h"
#include "app/run.h"
#include "core/program.h"

int main() {
    // Every glyph comes from GNU Unifont; without it there is nothing to draw with.
    auto glyphs = std::make_unique<zel::GlyphSet>();
    if (!zel::loadUnifontGlyphs(ZEL_FONT_HEX, *glyphs)) {
        zel::WindowPlatform platform(*glyphs);
        platform.showFatal("Critical Error #4",
                           std::string("The font file ") + ZEL_FONT_HEX + " could not be read.");
        return 1;
    }
    zel::WindowPlatform platform(*glyphs);
    zel::Program program(platform);
    return platform.run(program.console, [&program] { return zel::runProgram(program); });
}
