#pragma once
// The bytes that do something on the screen instead of showing their character, when
// printed or typed.

namespace zel::control {

inline constexpr unsigned char BELL = 7;  // a short pause
inline constexpr unsigned char BACKSPACE = 8;
inline constexpr unsigned char TAB = 9;  // on to the next column of eight
inline constexpr unsigned char LINE_FEED = 10;
inline constexpr unsigned char HOME = 11;  // the cursor to row 1, column 1
inline constexpr unsigned char FORM_FEED = 12;  // the screen cleared
inline constexpr unsigned char CARRIAGE_RETURN = 13;
inline constexpr unsigned char CURSOR_RIGHT = 28;
inline constexpr unsigned char CURSOR_LEFT = 29;
inline constexpr unsigned char CURSOR_UP = 30;
inline constexpr unsigned char CURSOR_DOWN = 31;

}  // namespace zel::control
