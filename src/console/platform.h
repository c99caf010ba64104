#pragma once
// The narrow seam between the program logic and whatever shows it: a real window or a
// scripted headless run. The logic owns the screen image and hands over a finished copy
// whenever it stops to wait (a key, a pause, a dialog); it never talks to a window
// system, a clock or a dialog except through this interface.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "scan_code.h"

namespace zel {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLUMNS = 80;
// The bottom row holds the end prompt; printing scrolls the rows above it.
constexpr int STATUS_ROW = SCREEN_ROWS;
constexpr int LAST_SCROLLING_ROW = STATUS_ROW - 1;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    bool operator==(const Cell&) const = default;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The standard 16-colour text palette.
std::array<Rgb, 16> defaultPalette();

// What a platform shows: the cells, the palette and the line-entry cursor. The cursor's
// blink is the logic's: cursorVisible is its phase at the moment the copy was made.
struct ScreenImage {
    std::array<Cell, SCREEN_ROWS * SCREEN_COLUMNS> cells{};
    std::array<Rgb, 16> palette = defaultPalette();
    bool cursorVisible = false;  // only during a line entry, and only in its "on" phase
    int cursorRow = 1;
    int cursorColumn = 1;

    Cell& at(int row, int column) { return cells[(row - 1) * SCREEN_COLUMNS + (column - 1)]; }
    const Cell& at(int row, int column) const {
        return cells[(row - 1) * SCREEN_COLUMNS + (column - 1)];
    }
    bool operator==(const ScreenImage&) const = default;
};

// One key: a code page 437 byte, or byte 0 and a scan code for a key without a character.
struct Key {
    std::uint8_t bytes[2] = {0, 0};
    std::uint8_t length = 0;  // 1 for a character key, 2 for byte 0 plus a scan code

    static Key character(std::uint8_t c) { return Key{{c, 0}, 1}; }
    static Key scan(ScanCode code) { return Key{{0, static_cast<std::uint8_t>(code)}, 2}; }
    std::string text() const {
        return std::string(reinterpret_cast<const char*>(bytes), length);
    }
};

class Platform {
public:
    virtual ~Platform() = default;

    // Shows this screen until the next one is presented. Called with a finished screen
    // only: at a key wait, before a pause and before a dialog.
    virtual void present(const ScreenImage& screen) = 0;
    // The oldest key typed and not yet taken, waiting at most timeoutMs for one; nothing
    // when none came in that time or the window is closed. Never busy-waits.
    virtual std::optional<Key> nextKey(int timeoutMs) = 0;
    // Drops every key typed and not yet taken.
    virtual void discardKeys() = 0;
    // True once the window was closed or destroyed (or a headless script ran out). Memory
    // that ran out on the window's own side reaches the logic here, as std::bad_alloc.
    virtual bool closed() = 0;
    // The modal runtime-error dialog over the screen last presented: true for Yes, false
    // for No.
    virtual bool askYesNo(const std::string& caption, const std::string& text) = 0;
    // The fatal OK dialog.
    virtual void showFatal(const std::string& caption, const std::string& text) = 0;
    // Seconds since midnight.
    virtual double secondsSinceMidnight() = 0;
    // A pause of the logic (the bell byte).
    virtual void pause(int milliseconds) = 0;
};

}  // namespace zel
