/*
 * Converts UTF-8 text to code page 437 bytes through a reverse lookup, built once from the upper
 * half of cp437Table. Bytes below 0x80 are copied as they are.
 */
#include "box_text.h"

#include <unordered_map>

#include "core/console/cp437.h"

namespace zel {

namespace {

const std::unordered_map<char32_t, char>& glyphBytes() {
    static const std::unordered_map<char32_t, char> map = [] {
        std::unordered_map<char32_t, char> m;
        const auto& table = cp437Table();
        for (int b = 128; b < 256; ++b) m.emplace(table[b], static_cast<char>(b));
        return m;
    }();
    return map;
}

}  // namespace

std::string cp437FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte gives the continuation count, and its mask keeps the payload: E2 94 82
        // gives 2, then 0x94, then 0x2502. A sequence cut short at the end still moves i past it.
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        char32_t cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        const auto& map = glyphBytes();
        const auto found = map.find(cp);
        out += found == map.end() ? '?' : found->second;
    }
    return out;
}

}  // namespace zel
