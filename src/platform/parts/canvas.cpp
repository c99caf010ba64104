/*
 * Turns a ScreenImage into pixels in two steps: paintScreen resolves each cell's ink and paper
 * from the palette, swapping them under a visible cursor, and cellsToPixels then draws every
 * painted cell's glyph into a buffer of three bytes per pixel, red, green, blue.
 */
#include "canvas.h"

#include <utility>

namespace zel {

Canvas paintScreen(const ScreenImage& screen) {
    Canvas canvas;
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
            const Cell& cell = screen.at(r, c);
            Rgb ink = screen.palette[cell.fg & 15], paper = screen.palette[cell.bg & 15];
            if (screen.cursorVisible && r == screen.cursorRow && c == screen.cursorColumn)
                std::swap(ink, paper);
            canvas.put(r, c, cell.ch, ink, paper);
        }
    }
    return canvas;
}

void cellsToPixels(const Canvas& canvas, const GlyphSet& glyphs, std::vector<std::uint8_t>& rgb) {
    rgb.resize(static_cast<size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT * 3);
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const PaintedCell& cell = canvas.at(row, column);
            const Glyph& g = glyphs[cell.ch];
            for (int y = 0; y < CELL_HEIGHT; ++y) {
                // Rows and columns count from 1, hence the minus one: cell (1,1) at y 0 starts at
                // byte 0.
                std::uint8_t* px =
                    &rgb[(static_cast<size_t>((row - 1) * CELL_HEIGHT + y) * WINDOW_WIDTH +
                          static_cast<size_t>((column - 1) * CELL_WIDTH)) *
                         3];
                for (int x = 0; x < CELL_WIDTH; ++x, px += 3) {
                    // The glyph row's top bit, 0x80, is the pixel at x 0; a set bit takes ink, a
                    // clear one paper.
                    const Rgb& c = (g[y] & (0x80 >> x)) ? cell.ink : cell.paper;
                    px[0] = c.r;
                    px[1] = c.g;
                    px[2] = c.b;
                }
            }
        }
    }
}

}  // namespace zel
