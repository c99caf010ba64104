/*
 * Turns a caption, a text and button labels into a Dialog, places it on the cell grid, paints it
 * onto a Canvas, and maps clicks and keys back to button indices. Every row and column comes from
 * layoutDialog. drawDialog calls it itself and dialogButtonAt is handed its result, so drawing and
 * hit testing agree only when both use a layout of the same Dialog.
 */
#include "dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace zel {

namespace {

// Colours of the dialog, fixed so that it reads the same whatever the palette holds.
constexpr Rgb DIALOG_FACE{192, 192, 192};
constexpr Rgb DIALOG_INK{0, 0, 0};
constexpr Rgb DIALOG_TITLE_FACE{0, 0, 128};
constexpr Rgb DIALOG_TITLE_INK{255, 255, 255};
constexpr Rgb DIALOG_BUTTON_FACE{255, 255, 255};

// Dialog frame: code page 437 box drawing.
constexpr std::uint8_t BOX_TOP_LEFT = 0xC9, BOX_TOP_RIGHT = 0xBB, BOX_BOTTOM_LEFT = 0xC8,
                       BOX_BOTTOM_RIGHT = 0xBC, BOX_HORIZONTAL = 0xCD, BOX_VERTICAL = 0xBA,
                       BOX_TEE_LEFT = 0xC7, BOX_TEE_RIGHT = 0xB6, BOX_THIN_HORIZONTAL = 0xC4;

// A dialog's frame and margins around its text, and the most text it can hold.
constexpr int DIALOG_MARGIN = 3;  // frame plus two blanks, each side
// On the 80-column screen this leaves 74 columns of text, and 18 lines on the 25 rows.
constexpr int DIALOG_MAX_TEXT_WIDTH = SCREEN_COLUMNS - 2 * DIALOG_MARGIN;
constexpr int DIALOG_CHROME_ROWS = 7;  // frame, caption, rule, two blank rows, buttons
constexpr int DIALOG_MAX_LINES = SCREEN_ROWS - DIALOG_CHROME_ROWS;
constexpr int DIALOG_MIN_WIDTH = 30;
constexpr int BUTTON_GAP = 3;

constexpr unsigned char ENTER = 13, ESCAPE = 27;

// The label plus the two characters on each side that buttonText adds, so "Yes" takes 7 columns.
int buttonWidth(const std::string& label) { return static_cast<int>(label.size()) + 4; }

std::string buttonText(const std::string& label) { return "[ " + label + " ]"; }

}  // namespace

Dialog makeDialog(const std::string& caption, const std::string& text,
                  std::vector<std::string> buttons) {
    Dialog d;
    d.caption = caption.substr(0, DIALOG_MAX_TEXT_WIDTH);
    d.buttons = std::move(buttons);
    size_t start = 0;
    while (true) {
        // Every "\n" starts a new line, so an empty text still gives one empty line and a trailing
        // "\n" gives an empty last one.
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        // A line too long for the screen goes on over as many rows as it needs.
        while (static_cast<int>(line.size()) > DIALOG_MAX_TEXT_WIDTH) {
            // Breaks at the last space at or before index 74 and drops that space; with no such
            // space the line is cut at 74. A 100-character line whose last such space is at 60
            // gives a 60-character row and carries 39 characters on.
            size_t cut = line.rfind(' ', DIALOG_MAX_TEXT_WIDTH);
            if (cut == std::string::npos || cut == 0) cut = DIALOG_MAX_TEXT_WIDTH;
            d.lines.push_back(line.substr(0, cut));
            line = line.substr(cut == DIALOG_MAX_TEXT_WIDTH ? cut : cut + 1);
        }
        d.lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (static_cast<int>(d.lines.size()) > DIALOG_MAX_LINES) d.lines.resize(DIALOG_MAX_LINES);
    return d;
}

DialogLayout layoutDialog(const Dialog& d) {
    DialogLayout l;
    int buttonsWidth = 0;
    for (const std::string& b : d.buttons) buttonsWidth += buttonWidth(b);
    // Gaps come only between buttons, so "Yes" and "No" need 7 + 6 + 3 = 16 columns.
    if (!d.buttons.empty()) buttonsWidth += BUTTON_GAP * static_cast<int>(d.buttons.size() - 1);
    int textWidth = std::max(static_cast<int>(d.caption.size()), buttonsWidth);
    for (const std::string& line : d.lines)
        textWidth = std::max(textWidth, static_cast<int>(line.size()));
    // Text plus margins, kept between 30 and the screen's width: a widest line of 20 characters
    // gives 26, which is raised to 30.
    l.width = std::min(SCREEN_COLUMNS, std::max(DIALOG_MIN_WIDTH, textWidth + 2 * DIALOG_MARGIN));
    l.height = static_cast<int>(d.lines.size()) + DIALOG_CHROME_ROWS;
    // Centred with the odd row below: one text line gives height 8, so the box takes rows 9 to 16,
    // with the caption on 10, the rule on 11, the text on 13 and the buttons on 15.
    l.top = (SCREEN_ROWS - l.height) / 2 + 1;
    l.left = (SCREEN_COLUMNS - l.width) / 2 + 1;
    l.captionRow = l.top + 1;
    l.firstLineRow = l.top + 4;
    l.buttonRow = l.top + l.height - 2;
    // The buttons are centred as one block. A 30-wide box starts at column 26, so the Yes/No pair
    // starts at 33, with Yes on 33 to 39 and No on 43 to 48.
    int column = l.left + (l.width - buttonsWidth) / 2;
    for (const std::string& b : d.buttons) {
        l.buttonColumns.push_back(column);
        l.buttonWidths.push_back(buttonWidth(b));
        column += buttonWidth(b) + BUTTON_GAP;
    }
    return l;
}

int dialogButtonAt(const DialogLayout& layout, int row, int column) {
    if (row != layout.buttonRow) return -1;
    // The end column is exclusive, so a click in the gap between two buttons picks none.
    for (size_t i = 0; i < layout.buttonColumns.size(); ++i)
        if (column >= layout.buttonColumns[i] &&
            column < layout.buttonColumns[i] + layout.buttonWidths[i])
            return static_cast<int>(i);
    return -1;
}

int dialogButtonForKey(const std::vector<std::string>& buttons, unsigned char key) {
    if (buttons.empty()) return -1;
    // Enter and Escape are checked before letters, and a single button answers both. Among labels
    // that share a first letter, the earliest wins.
    if (key == ENTER) return 0;
    if (key == ESCAPE) return static_cast<int>(buttons.size()) - 1;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (!buttons[i].empty() &&
            std::toupper(key) == std::toupper(static_cast<unsigned char>(buttons[i][0])))
            return static_cast<int>(i);
    return -1;
}

void drawDialog(Canvas& canvas, const Dialog& dialog) {
    const DialogLayout l = layoutDialog(dialog);
    const int bottom = l.top + l.height - 1, right = l.left + l.width - 1;
    auto text = [&](int row, int column, const std::string& s, Rgb ink, Rgb paper) {
        for (size_t i = 0; i < s.size(); ++i)
            canvas.put(row, column + static_cast<int>(i), static_cast<std::uint8_t>(s[i]), ink,
                       paper);
    };
    for (int r = l.top; r <= bottom; ++r) {
        for (int c = l.left; c <= right; ++c) {
            std::uint8_t ch = ' ';
            const bool edgeRow = r == l.top || r == bottom, edgeColumn = c == l.left || c == right;
            // Corners are tested first; the rule two rows below the top then meets the sides with
            // tees rather than bars.
            if (edgeRow && edgeColumn) {
                ch = r == l.top ? (c == l.left ? BOX_TOP_LEFT : BOX_TOP_RIGHT)
                                : (c == l.left ? BOX_BOTTOM_LEFT : BOX_BOTTOM_RIGHT);
            } else if (edgeRow) {
                ch = BOX_HORIZONTAL;
            } else if (r == l.top + 2) {
                ch = c == l.left ? BOX_TEE_LEFT : c == right ? BOX_TEE_RIGHT : BOX_THIN_HORIZONTAL;
            } else if (edgeColumn) {
                ch = BOX_VERTICAL;
            }
            const bool titleBar = r == l.captionRow && !edgeColumn;
            canvas.put(r, c, ch, titleBar ? DIALOG_TITLE_INK : DIALOG_INK,
                       titleBar ? DIALOG_TITLE_FACE : DIALOG_FACE);
        }
    }
    // The caption is centred inside the frame: width 30 and a 4-character caption start at left +
    // 1 + 12.
    const int inner = l.width - 2;
    text(l.captionRow, l.left + 1 + (inner - static_cast<int>(dialog.caption.size())) / 2,
         dialog.caption, DIALOG_TITLE_INK, DIALOG_TITLE_FACE);
    for (size_t i = 0; i < dialog.lines.size(); ++i)
        text(l.firstLineRow + static_cast<int>(i), l.left + DIALOG_MARGIN, dialog.lines[i],
             DIALOG_INK, DIALOG_FACE);
    for (size_t i = 0; i < dialog.buttons.size(); ++i)
        text(l.buttonRow, l.buttonColumns[i], buttonText(dialog.buttons[i]), DIALOG_INK,
             DIALOG_BUTTON_FACE);
}

}  // namespace zel
