#pragma once
// Code page 437 as Unicode: the glyph every byte stands for (control bytes as their
// classic symbols, byte 0 as a blank).
#include <array>
#include <string>
#include <string_view>

namespace zel {

const std::array<char32_t, 256>& cp437Table();
std::string cp437ToUtf8(const std::string& bytes);
// UTF-8 text to code page 437 bytes. ASCII passes unchanged; every other glyph becomes
// the byte that shows it (a glyph code page 437 lacks becomes "?"). The sheets' boxes are
// written in the source as the glyphs they show; screen and files want them as bytes.
std::string cp437FromUtf8(std::string_view utf8);

}  // namespace zel
