#pragma once
// The window's modal question, drawn as cells over a copy of the presented screen: a
// framed box with a caption, lines of text and a row of buttons.
#include <string>
#include <vector>

#include "canvas.h"

namespace zel {

struct Dialog {
    std::string caption;
    std::vector<std::string> lines;
    std::vector<std::string> buttons;
};

// The text split at "\n" and wrapped to the screen's width.
Dialog makeDialog(const std::string& caption, const std::string& text,
                  std::vector<std::string> buttons);

// Where a dialog lands on the 80 x 25 cell grid (rows and columns from 1).
struct DialogLayout {
    int top = 1, left = 1, height = 0, width = 0;
    int captionRow = 0;
    int firstLineRow = 0;
    int buttonRow = 0;
    std::vector<int> buttonColumns;  // first column of each button's label, brackets included
    std::vector<int> buttonWidths;
};

DialogLayout layoutDialog(const Dialog& dialog);
// The button under the cell (row, column), or -1.
int dialogButtonAt(const DialogLayout& layout, int row, int column);
// The button a key picks: Enter the first, Escape the last, a letter the button whose
// label starts with it (either case); -1 for any other key.
int dialogButtonForKey(const std::vector<std::string>& buttons, unsigned char key);

// Draws the dialog over the canvas in its own fixed colours.
void drawDialog(Canvas& canvas, const Dialog& dialog);

}  // namespace zel
