// The parts of the window that need no window: the keyboard mapping, the glyphs taken
// from Unifont, the cells painted from the presented screen and turned into pixels, and
// the dialog drawn as cells over them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/parts/canvas.h"
#include "platform/parts/dialog.h"
#include "platform/parts/glyphs.h"
#include "platform/parts/key_map.h"
#include "platform/parts/x_errors.h"

namespace zel {
namespace {

struct CharCase {
    int in;
    int out;  // -1: no key
};

TEST(WindowKeys, CharactersBecomeCodePage437Bytes) {
    const CharCase cases[] = {
        {13, 13},     {8, 8},     {9, 9},     {27, 27}, {'a', 'a'},
        {'Q', 'Q'},   {'0', '0'}, {'~', '~'}, {1, 1},   {0xE9, 0x82},  // e acute
        {0xC4, 0x8E},                                                  // A umlaut
        {0xDF, 0xE1},                                                  // sharp s
        {0xB0, 0xF8},                                                  // degree sign
        {0xA0, 0xFF},                                                  // no-break space
        {0xD7, -1},                                                    // multiplication sign
        {0xC0, -1},                                                    // A grave: not in 437
        {0x80, -1},   {0x9F, -1}, {0, -1},
    };
    for (const CharCase& c : cases) {
        const auto key = keyForCharacter(static_cast<std::uint8_t>(c.in));
        if (c.out < 0) {
            EXPECT_FALSE(key) << "byte " << c.in;
            continue;
        }
        ASSERT_TRUE(key) << "byte " << c.in;
        EXPECT_EQ(key->length, 1) << "byte " << c.in;
        EXPECT_EQ(key->bytes[0], c.out) << "byte " << c.in;
    }
}

TEST(WindowKeys, DeleteByteIsItsScanCode) {
    const auto key = keyForCharacter(127);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->text(), std::string("\0\x53", 2));
}

TEST(WindowKeys, SpecialKeysBecomePcScanCodes) {
    const CharCase cases[] = {
        // freeglut's numbers of its special keys (the window checks them against its own
        // header when it builds).
        {101, 72}, {103, 80}, {100, 75}, {102, 77}, {106, 71}, {107, 79},
        {104, 73}, {105, 81}, {108, 82}, {111, 83}, {1, 59},   {2, 60},
        {5, 63},   {9, 67},   {10, 68},  {11, 133}, {12, 134},
        {112, -1}, {115, -1}, {109, -1},  // Shift, Ctrl, Num Lock
        {0, -1},   {13, -1},  {99, -1},   {110, -1},
    };
    for (const CharCase& c : cases) {
        const auto key = keyForSpecial(c.in);
        if (c.out < 0) {
            EXPECT_FALSE(key) << "glut key " << c.in;
            continue;
        }
        ASSERT_TRUE(key) << "glut key " << c.in;
        EXPECT_EQ(key->length, 2);
        EXPECT_EQ(key->bytes[0], 0);
        EXPECT_EQ(key->bytes[1], c.out) << "glut key " << c.in;
    }
}

class HexFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zel-glyphs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& text) {
        const auto path = dir_ / "font.hex";
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::filesystem::path dir_;
};

TEST_F(HexFile, GlyphsGoToTheirCodePage437Bytes) {
    const std::string path = write(
        "0041:0000000018242442427E424242420000\n"
        "2500:000000000000000000FF000000000000\r\n"                                    // box: C4
        "263A:00000000000007E0081010082004244224422004200427E413C8081007E000000000\n"  // wide
        "00E9:0C10000000003C42427E4040423C0000\n"  // e acute: 82
        "zzzz:0000000018242442427E424242420000\n"
        "0042:00000000\n");
    GlyphSet glyphs;
    ASSERT_TRUE(loadUnifontGlyphs(path, glyphs));
    const Glyph a = {0x00, 0x00, 0x00, 0x00, 0x18, 0x24, 0x24, 0x42,
                     0x42, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x00, 0x00};
    EXPECT_EQ(glyphs['A'], a);
    Glyph line{};
    line[9] = 0xFF;
    EXPECT_EQ(glyphs[0xC4], line);
    EXPECT_EQ(glyphs[0x82][0], 0x0C);
    EXPECT_EQ(glyphs[0x82][13], 0x3C);
    // Left blank: a wide glyph, a short entry, code points the file does not have.
    EXPECT_EQ(glyphs[1], Glyph{});
    EXPECT_EQ(glyphs['B'], Glyph{});
    EXPECT_EQ(glyphs['C'], Glyph{});
}

TEST_F(HexFile, MissingOrUselessFontIsRefused) {
    GlyphSet glyphs;
    EXPECT_FALSE(loadUnifontGlyphs((dir_ / "nothing.hex").string(), glyphs));
    EXPECT_FALSE(loadUnifontGlyphs(write("4E00:" + std::string(64, 'F') + "\n"), glyphs));
}

TEST(UnifontGlyphs, EveryCodePage437ByteHasInk) {
    GlyphSet glyphs;
    if (!loadUnifontGlyphs(ZEL_FONT_HEX, glyphs)) GTEST_SKIP() << ZEL_FONT_HEX << " is missing";
    for (int b = 0; b < 256; ++b) {
        const bool blank = b == 0 || b == ' ' || b == 255;  // blank and no-break space
        EXPECT_EQ(glyphs[b] == Glyph{}, blank) << "byte " << b;
    }
    // The double-line corners of the box drawing reach the cell's edges, so boxes join.
    EXPECT_NE(glyphs[0xCD][7] | glyphs[0xCD][8] | glyphs[0xCD][9], 0);
    EXPECT_NE(glyphs[0xBA][15], 0);
    EXPECT_NE(glyphs[0xBA][0], 0);
}

// A glyph set where every byte is a different pattern is too much; one checkerboard glyph
// for 'X' and a solid one for 0xDB tell cells and colours apart.
GlyphSet testGlyphs() {
    GlyphSet g{};
    for (int r = 0; r < CELL_HEIGHT; ++r) {
        g['X'][r] = (r % 2) ? 0x55 : 0xAA;
        g[0xDB][r] = 0xFF;
    }
    return g;
}

// The presented screen, with the dialog over it when one is given, in pixels.
void composeFrame(const ScreenImage& image, const Dialog* dialog, const GlyphSet& glyphs,
                  std::vector<std::uint8_t>& rgb) {
    Canvas canvas = paintScreen(image);
    if (dialog) drawDialog(canvas, *dialog);
    cellsToPixels(canvas, glyphs, rgb);
}

Rgb pixel(const std::vector<std::uint8_t>& rgb, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * WINDOW_WIDTH + x) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

ScreenImage blackOnWhite() {
    ScreenImage image;
    image.palette[1] = Rgb{255, 255, 255};
    for (Cell& c : image.cells) c = Cell{' ', 0, 1};
    return image;
}

TEST(ComposeFrame, CellsLandOnTheirPixelsInTheirColours) {
    const GlyphSet glyphs = testGlyphs();
    ScreenImage image = blackOnWhite();
    image.at(1, 1) = Cell{'X', 0, 1};
    image.at(25, 80) = Cell{'X', 4, 2};
    image.at(4, 26) = Cell{0xDB, 0, 1};
    std::vector<std::uint8_t> rgb;
    composeFrame(image, nullptr, glyphs, rgb);
    ASSERT_EQ(rgb.size(), 640u * 400u * 3u);
    const Rgb black{0, 0, 0}, white{255, 255, 255};
    // The checkerboard of (1, 1): ink where the glyph's bit is set, paper elsewhere.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_TRUE(same(pixel(rgb, x, y), (x + y) % 2 == 0 ? black : white)) << x << "," << y;
    EXPECT_TRUE(same(pixel(rgb, 8, 0), white));  // (1, 2) is blank
    // (25, 80): the last cell, palette colours 4 on 2.
    const Rgb red = image.palette[4], green = image.palette[2];
    EXPECT_TRUE(same(pixel(rgb, 632, 384), red));
    EXPECT_TRUE(same(pixel(rgb, 633, 384), green));
    EXPECT_TRUE(same(pixel(rgb, 639, 399), red));
    // (4, 26) covers x 200..207, y 48..63 and nothing more.
    EXPECT_TRUE(same(pixel(rgb, 200, 48), black));
    EXPECT_TRUE(same(pixel(rgb, 207, 63), black));
    EXPECT_TRUE(same(pixel(rgb, 199, 48), white));
    EXPECT_TRUE(same(pixel(rgb, 208, 63), white));
    EXPECT_TRUE(same(pixel(rgb, 200, 47), white));
    EXPECT_TRUE(same(pixel(rgb, 200, 64), white));
}

TEST(ComposeFrame, EntryCursorSwapsTheCellColoursWhileShown) {
    const GlyphSet glyphs = testGlyphs();
    ScreenImage image = blackOnWhite();
    image.at(3, 10) = Cell{'X', 0, 1};
    image.cursorRow = 3;
    image.cursorColumn = 10;
    const int x = 9 * 8, y = 2 * 16;  // the glyph's first pixel is ink
    for (const bool visible : {true, false}) {
        image.cursorVisible = visible;
        std::vector<std::uint8_t> rgb;
        composeFrame(image, nullptr, glyphs, rgb);
        const Rgb ink = visible ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
        const Rgb paper = visible ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
        EXPECT_TRUE(same(pixel(rgb, x, y), ink)) << visible;
        EXPECT_TRUE(same(pixel(rgb, x + 1, y), paper)) << visible;
        EXPECT_TRUE(same(pixel(rgb, x + 8, y), Rgb{255, 255, 255}));  // the next cell stays
        EXPECT_TRUE(same(pixel(rgb, x, y - 16), Rgb{255, 255, 255}));  // and the one above
    }
}

TEST(Dialog, TextSplitsAtLineBreaksAndLongLinesWrap) {
    const Dialog d =
        makeDialog("Unhandled Error #53", "Line: 80 (in main module)\nFile not found\nContinue?",
                   {"Yes", "No"});
    ASSERT_EQ(d.lines.size(), 3u);
    EXPECT_EQ(d.lines[0], "Line: 80 (in main module)");
    EXPECT_EQ(d.lines[1], "File not found");
    EXPECT_EQ(d.lines[2], "Continue?");

    std::string words;
    for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
    words.pop_back();
    const Dialog wide = makeDialog("c", words, {"OK"});
    ASSERT_GT(wide.lines.size(), 1u);
    std::string joined;
    for (const std::string& line : wide.lines) {
        EXPECT_LE(line.size(), 74u);
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, words);
}

TEST(Dialog, LayoutIsCentredAndButtonsAreHitWhereDrawn) {
    const Dialog d =
        makeDialog("Unhandled Error #53", "Line: 80 (in main module)\nFile not found\nContinue?",
                   {"Yes", "No"});
    const DialogLayout l = layoutDialog(d);
    EXPECT_GE(l.top, 1);
    EXPECT_LE(l.top + l.height - 1, SCREEN_ROWS);
    EXPECT_LE(std::abs((l.left - 1) - (SCREEN_COLUMNS - (l.left + l.width - 1))), 1);  // centred
    EXPECT_GT(l.buttonRow, l.firstLineRow + 2);  // below the three lines
    ASSERT_EQ(l.buttonColumns.size(), 2u);
    // "[ Yes ]" and "[ No ]", side by side, inside the frame.
    EXPECT_EQ(l.buttonWidths[0], 7);
    EXPECT_EQ(l.buttonWidths[1], 6);
    EXPECT_GT(l.buttonColumns[0], l.left);
    EXPECT_LT(l.buttonColumns[1] + l.buttonWidths[1] - 1, l.left + l.width - 1);
    EXPECT_GT(l.buttonColumns[1], l.buttonColumns[0] + l.buttonWidths[0]);

    EXPECT_EQ(dialogButtonAt(l, l.buttonRow, l.buttonColumns[0]), 0);
    EXPECT_EQ(dialogButtonAt(l, l.buttonRow, l.buttonColumns[0] + 6), 0);
    EXPECT_EQ(dialogButtonAt(l, l.buttonRow, l.buttonColumns[0] + 7), -1);  // the gap
    EXPECT_EQ(dialogButtonAt(l, l.buttonRow, l.buttonColumns[1] + 2), 1);
    EXPECT_EQ(dialogButtonAt(l, l.buttonRow - 1, l.buttonColumns[1] + 2), -1);

    // Painted where the layout says: the button's face is white, the dialog's is not.
    GlyphSet glyphs{};
    ScreenImage image = blackOnWhite();
    std::vector<std::uint8_t> rgb;
    composeFrame(image, &d, glyphs, rgb);
    const int y = (l.buttonRow - 1) * 16;
    EXPECT_TRUE(same(pixel(rgb, (l.buttonColumns[0] - 1) * 8, y), Rgb{255, 255, 255}));
    EXPECT_FALSE(same(pixel(rgb, (l.buttonColumns[0] - 2) * 8, y), Rgb{255, 255, 255}));
    EXPECT_TRUE(same(pixel(rgb, (l.left - 2) * 8, y), Rgb{255, 255, 255}));  // outside
}

// The frame stands two blanks away from the widest line on either side (no narrower than 30
// columns, no wider than the screen), so no text ever touches it.
TEST(Dialog, FrameStandsTwoBlanksBesideTheWidestLine) {
    const std::string widest(74, 'w');
    const struct {
        const char* caption;
        std::string text;
        std::vector<std::string> buttons;
        int top, left, width, height;
    } cases[] = {
        {"Unhandled Error #52", "Line: 1234 (in main module)\nBad file name or number\nContinue?",
         {"Yes", "No"}, 8, 24, 33, 10},
        {"Critical Error #1", "Out of memory", {"OK"}, 9, 26, 30, 8},
        {"c", widest, {"OK"}, 9, 1, 80, 8},
    };
    const std::string bar = "\xBA";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const Dialog d = makeDialog(c.caption, c.text, c.buttons);
        const DialogLayout l = layoutDialog(d);
        EXPECT_EQ(l.top, c.top);
        EXPECT_EQ(l.left, c.left);
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.height, c.height);

        const Canvas screen = paintScreen(blackOnWhite());
        Canvas canvas = screen;
        drawDialog(canvas, d);
        const int right = c.left + c.width - 1, bottom = c.top + c.height - 1;
        EXPECT_EQ(canvas.at(c.top, c.left).ch, 0xC9);
        EXPECT_EQ(canvas.at(c.top, right).ch, 0xBB);
        EXPECT_EQ(canvas.at(bottom, c.left).ch, 0xC8);
        EXPECT_EQ(canvas.at(bottom, right).ch, 0xBC);
        for (size_t i = 0; i < d.lines.size(); ++i) {
            const int row = c.top + 4 + static_cast<int>(i);
            std::string drawn;
            for (int col = c.left; col <= right; ++col)
                drawn += static_cast<char>(canvas.at(row, col).ch);
            const std::string& line = d.lines[i];
            const std::string expected = bar + "  " + line +
                                         std::string(c.width - 6 - line.size(), ' ') + "  " + bar;
            EXPECT_EQ(drawn, expected) << "row " << row;
            // Beside the frame the screen shows through.
            if (c.left > 1) {
                EXPECT_TRUE(same(canvas.at(row, c.left - 1).paper, Rgb{255, 255, 255}));
            }
            if (right < SCREEN_COLUMNS) {
                EXPECT_TRUE(same(canvas.at(row, right + 1).paper, Rgb{255, 255, 255}));
            }
        }
    }
}

TEST(Dialog, KeysPickTheirButtons) {
    const std::vector<std::string> yesNo = {"Yes", "No"}, ok = {"OK"}, none;
    const struct {
        const std::vector<std::string>* buttons;
        unsigned char key;
        int button;
    } cases[] = {
        {&yesNo, 13, 0},  {&yesNo, 27, 1},  {&yesNo, 'y', 0}, {&yesNo, 'Y', 0},
        {&yesNo, 'n', 1}, {&yesNo, 'N', 1}, {&yesNo, 'x', -1}, {&yesNo, ' ', -1},
        {&yesNo, 0, -1},  {&ok, 13, 0},     {&ok, 27, 0},     {&ok, 'o', 0},
        {&ok, 'y', -1},   {&none, 13, -1},  {&none, 27, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialogButtonForKey(*c.buttons, c.key), c.button)
            << c.buttons->size() << " buttons, key " << int(c.key);
}

// The dialog is cells over a copy of the screen: inside its frame every cell is the
// dialog's, outside it every cell is the screen's as presented.
TEST(Dialog, DrawnAsCellsOverThePaintedScreen) {
    ScreenImage image = blackOnWhite();
    for (int r = 1; r <= SCREEN_ROWS; ++r)
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) image.at(r, c).ch = 'a' + (r + c) % 26;
    const Dialog d = makeDialog("Unhandled Error #53", "File not found\nContinue?", {"Yes", "No"});
    const DialogLayout l = layoutDialog(d);
    const Canvas screen = paintScreen(image);
    Canvas canvas = screen;
    drawDialog(canvas, d);
    auto rowText = [&](int r, int from, int count) {
        std::string s;
        for (int c = from; c < from + count; ++c) s += static_cast<char>(canvas.at(r, c).ch);
        return s;
    };
    const int right = l.left + l.width - 1, bottom = l.top + l.height - 1;
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
            const bool inside = r >= l.top && r <= bottom && c >= l.left && c <= right;
            if (inside) continue;
            ASSERT_EQ(canvas.at(r, c).ch, screen.at(r, c).ch) << r << "," << c;
            ASSERT_TRUE(same(canvas.at(r, c).paper, Rgb{255, 255, 255})) << r << "," << c;
        }
    }
    EXPECT_EQ(canvas.at(l.top, l.left).ch, 0xC9);
    EXPECT_EQ(canvas.at(bottom, right).ch, 0xBC);
    EXPECT_EQ(rowText(l.firstLineRow, l.left + 3, 14), "File not found");
    EXPECT_EQ(rowText(l.firstLineRow + 1, l.left + 3, 9), "Continue?");
    EXPECT_EQ(rowText(l.buttonRow, l.buttonColumns[0], 7), "[ Yes ]");
    EXPECT_EQ(rowText(l.buttonRow, l.buttonColumns[1], 6), "[ No ]");
    const std::string caption = "Unhandled Error #53";
    const std::string captionRow = rowText(l.captionRow, l.left + 1, l.width - 2);
    EXPECT_NE(captionRow.find(caption), std::string::npos) << captionRow;
    // Centred on its bar: the blanks on either side differ by one at most.
    const int before = static_cast<int>(captionRow.find(caption));
    const int after = static_cast<int>(captionRow.size() - caption.size()) - before;
    EXPECT_LE(std::abs(before - after), 1);
}

// Drawing into a window another program has just destroyed fails before the watch hears
// of it: those errors end the run as a close does; any other X error goes on to Xlib.
TEST(WindowXErrors, OnlyErrorsAboutTheWindowItselfSayItIsGone) {
    constexpr unsigned long window = 0x200002, other = 0x200003;
    const struct {
        unsigned long resource;
        int code;
        bool gone;
    } cases[] = {
        {window, X_BAD_WINDOW, true},
        {window, X_BAD_DRAWABLE, true},   // the renderer asking the window's size
        {other, X_BAD_WINDOW, false},
        {other, X_BAD_DRAWABLE, false},
        {window, 8, false},               // BadMatch: a fault, not a destruction
        {window, 2, false},               // BadValue
    };
    for (const auto& c : cases)
        EXPECT_EQ(xErrorSaysWindowGone(c.resource, c.code, window), c.gone) << c.resource << " " << c.code;
}

}  // namespace
}  // namespace zel
