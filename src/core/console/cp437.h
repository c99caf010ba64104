#pragma once
// Code page 437 as Unicode: the glyph every byte stands for (control bytes as their
// classic symbols, byte 0 as a blank).
#include <array>
#include <string>

namespace zel {

const std::array<char32_t, 256>& cp437Table();
std::string cp437ToUtf8(const std::string& bytes);

}  // namespace zel
