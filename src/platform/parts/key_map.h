#pragma once
// The window's keys as the logic reads them: freeglut hands over Latin-1 bytes and
// numbered special keys; the logic wants code page 437 bytes and PC scan codes.
#include <cstdint>
#include <optional>

#include "console/platform.h"

namespace zel {

// freeglut's numbers of its special keys (GLUT_KEY_*), named here so that the mapping
// builds and is tested without freeglut; the window checks them against freeglut's own.
enum class SpecialKey : int {
    F1 = 1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Left = 100, Up, Right, Down, PageUp, PageDown, Home, End, Insert,
    Delete = 111,
};

// A Latin-1 byte from the keyboard as the code page 437 byte with the same glyph, or
// nothing when code page 437 has no such glyph. Bytes below 128 stay as they are.
std::optional<std::uint8_t> latin1ToCp437(std::uint8_t latin1);

// The key that a byte from freeglut's keyboard callback stands for, if any.
std::optional<Key> keyForCharacter(std::uint8_t latin1);
// The key for one of freeglut's special keys (arrows, function keys, ...), if any.
std::optional<Key> keyForSpecial(int glutKey);

}  // namespace zel
