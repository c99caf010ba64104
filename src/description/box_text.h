#pragma once
// The sheet's boxes are written in the source as the glyphs they show; the report file
// wants them as code page 437 bytes.
#include <string>
#include <string_view>

namespace zel {

// UTF-8 text to code page 437 bytes. ASCII passes unchanged; every other glyph becomes
// the byte that shows it (a glyph code page 437 lacks becomes "?").
std::string cp437FromUtf8(std::string_view utf8);

}  // namespace zel
