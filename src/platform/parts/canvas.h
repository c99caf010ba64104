#pragma once
// The screen as the window paints it: every cell with its glyph byte and its two colours
// resolved, a dialog drawn over it as cells too, and the step from cells to pixels.
#include <array>
#include <cstdint>
#include <vector>

#include "console/platform.h"
#include "glyphs.h"

namespace zel {

constexpr int WINDOW_WIDTH = SCREEN_COLUMNS * CELL_WIDTH;  // 640
constexpr int WINDOW_HEIGHT = SCREEN_ROWS * CELL_HEIGHT;   // 400

struct PaintedCell {
    std::uint8_t ch = ' ';
    Rgb ink, paper;
};

struct Canvas {
    std::array<PaintedCell, SCREEN_ROWS * SCREEN_COLUMNS> cells{};

    const PaintedCell& at(int row, int column) const {
        return cells[(row - 1) * SCREEN_COLUMNS + (column - 1)];
    }
    // Paints one cell (rows and columns from 1); a cell off the grid is left out.
    void put(int row, int column, std::uint8_t ch, Rgb ink, Rgb paper) {
        if (row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLUMNS) return;
        cells[(row - 1) * SCREEN_COLUMNS + (column - 1)] = PaintedCell{ch, ink, paper};
    }
};

// The presented screen in its palette's colours; the line-entry cursor's cell, while the
// cursor shows, with its colours swapped.
Canvas paintScreen(const ScreenImage& screen);

// The cells as an RGB image of WINDOW_WIDTH x WINDOW_HEIGHT pixels, top row first.
void cellsToPixels(const Canvas& canvas, const GlyphSet& glyphs, std::vector<std::uint8_t>& rgb);

}  // namespace zel
