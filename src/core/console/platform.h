#pragma once
// The narrow seam between the program logic and whatever shows it: a real window or a
// scripted headless run. The logic never talks to a window system, a clock or a dialog
// except through this interface.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "key_ring.h"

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
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// The standard 16-colour text palette.
std::array<Rgb, 16> defaultPalette();

// What the window draws: the cells, the palette and the line-entry cursor.
struct ScreenImage {
    std::array<Cell, SCREEN_ROWS * SCREEN_COLUMNS> cells{};
    std::array<Rgb, 16> palette = defaultPalette();
    bool cursorVisible = false;  // only during a line entry
    int cursorRow = 1;
    int cursorColumn = 1;

    Cell& at(int row, int column) { return cells[(row - 1) * SCREEN_COLUMNS + (column - 1)]; }
    const Cell& at(int row, int column) const {
        return cells[(row - 1) * SCREEN_COLUMNS + (column - 1)];
    }
};

// The screen as shared between the logic thread (writer) and a drawing thread (reader).
struct SharedScreen {
    std::mutex mutex;
    ScreenImage image;
    std::atomic<bool> dirty{true};
};

class Platform {
public:
    virtual ~Platform() = default;

    // Waits at most timeoutMs for a key to arrive in the ring (returns at once when one
    // waits already). Never busy-waits.
    virtual void waitForKey(KeyRing& ring, int timeoutMs) = 0;
    // True once the window was closed (or a headless script ran out).
    virtual bool closed() = 0;
    // The modal runtime-error dialog: true for Yes, false for No.
    virtual bool askYesNo(const std::string& caption, const std::string& text) = 0;
    // The fatal OK dialog.
    virtual void showFatal(const std::string& caption, const std::string& text) = 0;
    // Seconds since midnight.
    virtual double secondsSinceMidnight() = 0;
    // A pause of the logic (the bell byte, polling delays).
    virtual void pause(int milliseconds) = 0;
    // Called by the logic's thread when it changes the screen for the first time since
    // the screen was last taken (SharedScreen::dirty was clear): whoever shows it looks.
    virtual void screenChanged() {}
};

}  // namespace zel
