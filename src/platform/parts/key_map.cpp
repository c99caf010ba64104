/*
 * Translates freeglut's keyboard input into the logic's Key values. Character bytes go from
 * Latin-1 to code page 437 through a reverse table built once from the code page 437 table.
 * Special keys are matched against a fixed list of pairs.
 */
#include "key_map.h"

#include <array>
#include <utility>

#include "console/cp437.h"

namespace zel {

std::optional<std::uint8_t> latin1ToCp437(std::uint8_t latin1) {
    // Control bytes such as Enter (13) and Escape (27) also pass through unchanged.
    if (latin1 < 0x80) return latin1;
    static const std::array<int, 256> reverse = [] {
        std::array<int, 256> r{};
        r.fill(-1);
        const auto& table = cp437Table();
        for (int b = 0x80; b < 256; ++b)
            if (table[b] >= 0xA0 && table[b] <= 0xFF) r[table[b]] = b;
        return r;
    }();
    if (reverse[latin1] < 0) return std::nullopt;
    return static_cast<std::uint8_t>(reverse[latin1]);
}

std::optional<Key> keyForCharacter(std::uint8_t latin1) {
    // A lone 0 would read as the first half of a two-byte key.
    if (latin1 == 0) return std::nullopt;
    // freeglut hands the Delete key over as the byte 127; it has no character.
    if (latin1 == 127) return Key::scan(ScanCode::Delete);
    const auto cp = latin1ToCp437(latin1);
    if (!cp) return std::nullopt;
    return Key::character(*cp);
}

std::optional<Key> keyForSpecial(int glutKey) {
    static constexpr std::pair<SpecialKey, ScanCode> keys[] = {
        {SpecialKey::Up, ScanCode::Up},          {SpecialKey::Down, ScanCode::Down},
        {SpecialKey::Left, ScanCode::Left},      {SpecialKey::Right, ScanCode::Right},
        {SpecialKey::Home, ScanCode::Home},      {SpecialKey::End, ScanCode::End},
        {SpecialKey::PageUp, ScanCode::PageUp},  {SpecialKey::PageDown, ScanCode::PageDown},
        {SpecialKey::Insert, ScanCode::Insert},  {SpecialKey::Delete, ScanCode::Delete},
        {SpecialKey::F1, ScanCode::F1},          {SpecialKey::F2, ScanCode::F2},
        {SpecialKey::F3, ScanCode::F3},          {SpecialKey::F4, ScanCode::F4},
        {SpecialKey::F5, ScanCode::F5},          {SpecialKey::F6, ScanCode::F6},
        {SpecialKey::F7, ScanCode::F7},          {SpecialKey::F8, ScanCode::F8},
        {SpecialKey::F9, ScanCode::F9},          {SpecialKey::F10, ScanCode::F10},
        {SpecialKey::F11, ScanCode::F11},        {SpecialKey::F12, ScanCode::F12},
    };
    // A linear scan over 22 pairs; any number not listed gives nothing.
    for (const auto& [special, code] : keys)
        if (static_cast<int>(special) == glutKey) return Key::scan(code);
    return std::nullopt;  // Shift, Ctrl, Alt, Num Lock and the like
}

}  // namespace zel
