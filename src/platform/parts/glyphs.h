#pragma once
// The glyphs the window draws with: one 8 x 16 bitmap per code page 437 byte, taken from
// GNU Unifont's hex file.
#include <array>
#include <cstdint>
#include <string>

namespace zel {

constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 16;

// 16 rows, the leftmost pixel in the high bit.
using Glyph = std::array<std::uint8_t, CELL_HEIGHT>;
using GlyphSet = std::array<Glyph, 256>;

// Takes, for every code page 437 byte, the 8 x 16 glyph of its Unicode code point. A byte
// whose code point has no 8 x 16 entry stays blank. False when the file cannot be read or
// holds none of the glyphs.
bool loadUnifontGlyphs(const std::string& path, GlyphSet& glyphs);

}  // namespace zel
