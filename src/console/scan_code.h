#pragma once
// The scan codes of the keys without a character, as the PC keyboard numbers them: the
// second byte of a two-byte key. The window translates its keys into these and the
// headless driver's key scripts name them, from this one table.
#include <array>
#include <cstdint>
#include <string_view>

namespace zel {

enum class ScanCode : std::uint8_t {
    F1 = 59,
    F2 = 60,
    F3 = 61,
    F4 = 62,
    F5 = 63,
    F6 = 64,
    F7 = 65,
    F8 = 66,
    F9 = 67,
    F10 = 68,
    Home = 71,
    Up = 72,
    PageUp = 73,
    Left = 75,
    Right = 77,
    End = 79,
    Down = 80,
    PageDown = 81,
    Insert = 82,
    Delete = 83,
    F11 = 133,
    F12 = 134,
};

struct NamedScanCode {
    std::string_view name;  // as a key script writes it between braces
    ScanCode code;
};

constexpr std::array<NamedScanCode, 22> SCAN_CODE_NAMES{{
    {"F1", ScanCode::F1},     {"F2", ScanCode::F2},       {"F3", ScanCode::F3},
    {"F4", ScanCode::F4},     {"F5", ScanCode::F5},       {"F6", ScanCode::F6},
    {"F7", ScanCode::F7},     {"F8", ScanCode::F8},       {"F9", ScanCode::F9},
    {"F10", ScanCode::F10},   {"F11", ScanCode::F11},     {"F12", ScanCode::F12},
    {"Home", ScanCode::Home}, {"Up", ScanCode::Up},       {"PgUp", ScanCode::PageUp},
    {"Left", ScanCode::Left}, {"Right", ScanCode::Right}, {"End", ScanCode::End},
    {"Down", ScanCode::Down}, {"PgDn", ScanCode::PageDown}, {"Ins", ScanCode::Insert},
    {"Del", ScanCode::Delete},
}};

}  // namespace zel
