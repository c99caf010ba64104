/*
 * Reads a Unifont hex file line by line and fills a GlyphSet. Each line's code point is looked up
 * in a map built from the code page 437 table, and a matching 16-row entry is copied to every byte
 * mapped to that code point.
 */
#include "glyphs.h"

#include <algorithm>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "console/cp437.h"

namespace zel {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

bool loadUnifontGlyphs(const std::string& path, GlyphSet& glyphs) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::unordered_map<char32_t, std::vector<int>> wanted;
    const auto& table = cp437Table();
    for (int b = 0; b < 256; ++b) wanted[table[b]].push_back(b);
    // Cleared first, so bytes with no entry stay blank, and so does every byte when nothing
    // matches.
    for (Glyph& g : glyphs) g.fill(0);

    int found = 0;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const size_t colon = line.find(':');
        // The code point must be one to six hex digits before the colon; any other line is
        // skipped.
        if (colon == std::string::npos || colon == 0 || colon > 6) continue;
        char32_t codePoint = 0;
        bool ok = true;
        for (size_t i = 0; i < colon; ++i) {
            const int v = hexValue(line[i]);
            if (v < 0) ok = false;
            codePoint = codePoint * 16 + static_cast<char32_t>(std::max(v, 0));
        }
        if (!ok) continue;
        auto it = wanted.find(codePoint);
        if (it == wanted.end()) continue;
        // Only the 8 x 16 entries (32 hex digits) fit a cell; wide ones are left out.
        if (line.size() - colon - 1 != 2 * CELL_HEIGHT) continue;
        Glyph g{};
        for (int r = 0; r < CELL_HEIGHT && ok; ++r) {
            const int hi = hexValue(line[colon + 1 + 2 * r]);
            const int lo = hexValue(line[colon + 2 + 2 * r]);
            if (hi < 0 || lo < 0) ok = false;
            g[r] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        if (!ok) continue;
        // A later entry for the same code point overwrites an earlier one, and found counts
        // entries, not bytes.
        for (int b : it->second) glyphs[b] = g;
        ++found;
    }
    return found > 0;
}

}  // namespace zel
