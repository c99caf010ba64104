// The screen model: the 80 x 25 cells, the cursor with its held state, the colours, and
// how text, skips and zones land on it, including the screen's side of print statements.
#include <cmath>

#include "console.h"
#include "control_bytes.h"

namespace zel {

std::array<Rgb, 16> defaultPalette() {
    return {{{0, 0, 0},
             {0, 0, 170},
             {0, 170, 0},
             {0, 170, 170},
             {170, 0, 0},
             {170, 0, 170},
             {170, 85, 0},
             {170, 170, 170},
             {85, 85, 85},
             {85, 85, 255},
             {85, 255, 85},
             {85, 255, 255},
             {255, 85, 85},
             {255, 85, 255},
             {255, 255, 85},
             {255, 255, 255}}};
}

namespace {
// x rounded to the nearest integer (ties to even) when that lies in low..high; false
// otherwise, and for a NaN, so that no value outside an int is ever converted to one.
bool roundedWithin(float x, int low, int high, int& rounded) {
    // Example: a row of 24.5 rounds to 24 and passes, while 25.6 rounds to 26 and fails the 1..25
    // test in moveCursor.
    const float r = std::nearbyint(x);
    if (!(r >= static_cast<float>(low) && r <= static_cast<float>(high))) return false;
    rounded = static_cast<int>(r);
    return true;
}
}  // namespace

// The colours are set before the fill because blank() reads fg_ and bg_, so the cleared cells come
// out 7 on 0 whatever colours were set before.
void Console::reset() {
    screen_.palette = defaultPalette();
    screen_.cursorVisible = false;
    fg_ = 7;
    bg_ = 0;
    screen_.cells.fill(blank());
    row_ = column_ = 1;
    held_ = false;
    bottomRow_ = false;
}

void Console::setPaletteColor(int entry, int red, int green, int blue,
                              std::source_location where) {
    if (entry < 0 || entry > 15) {
        onError_(ErrorCode::IllegalFunctionCall, where);
        return;
    }
    screen_.palette[entry] = Rgb{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                 static_cast<std::uint8_t>(blue)};
}

// Only the low four bits are kept, so 17 becomes 1 and -1 becomes 15, and no value reports an
// error.
void Console::setColors(int foreground, int background) {
    fg_ = foreground & 15;
    bg_ = background & 15;
}

void Console::clearScreen() {
    screen_.cells.fill(blank());
    row_ = column_ = 1;
}

// Both coordinates are checked before either is stored, so a failing call leaves the cursor where
// it was. Row 25 is allowed here, and clearing held_ makes the next text start at the new spot
// instead of breaking first.
void Console::moveCursor(float row, float column, std::source_location where) {
    int r = 0, c = 0;
    if (!roundedWithin(row, 1, SCREEN_ROWS, r) || !roundedWithin(column, 1, SCREEN_COLUMNS, c)) {
        onError_(ErrorCode::IllegalFunctionCall, where);
        return;
    }
    row_ = r;
    column_ = c;
    held_ = false;
}

void Console::confineToBottomRow() {
    bottomRow_ = true;
    row_ = STATUS_ROW;
    column_ = 1;
    held_ = false;
}

void Console::scrollUp() {
    for (int r = 1; r < LAST_SCROLLING_ROW; ++r)
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) screen_.at(r, c) = screen_.at(r + 1, c);
    for (int c = 1; c <= SCREEN_COLUMNS; ++c) screen_.at(LAST_SCROLLING_ROW, c) = blank();
}

// Example: at row 24 the break scrolls rows 1 to 24 up and leaves the cursor on row 24, column 1;
// at row 10 it only moves to row 11, column 1.
void Console::lineBreak() {
    held_ = false;
    column_ = 1;
    if (bottomRow_) {
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) screen_.at(STATUS_ROW, c) = blank();
        return;
    }
    ++row_;
    if (row_ > LAST_SCROLLING_ROW) {
        scrollUp();
        row_ = LAST_SCROLLING_ROW;
    }
}

void Console::putByte(unsigned char c) { putBytes(&c, 1); }

// The caller keeps the run within the row. Starting at column 79 with two bytes fills columns 79
// and 80 and leaves column_ at 81, which printText then turns into a line break or a hold at
// column 80.
void Console::putBytes(const unsigned char* bytes, std::size_t count) {
    Cell* cell = &screen_.at(row_, column_);
    for (std::size_t i = 0; i < count; ++i)
        cell[i] = Cell{bytes[i], static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    column_ += static_cast<int>(count);
}

namespace {
// Whether a byte does something other than show its character.
bool isControlByte(unsigned char b) {
    switch (b) {
        case control::BELL:
        case control::TAB:
        case control::LINE_FEED:
        case control::HOME:
        case control::FORM_FEED:
        case control::CARRIAGE_RETURN:
        case control::CURSOR_RIGHT:
        case control::CURSOR_LEFT:
        case control::CURSOR_UP:
        case control::CURSOR_DOWN:
            return true;
        default:
            return false;
    }
}
}  // namespace

// Example: at column 75 a text of 8 bytes would end at column 82, so the row breaks first, while 6
// bytes end at 80 and fit. At column 1, or with a held cursor, nothing breaks here.
void Console::fitOnLine(int length) {
    if (!held_ && column_ != 1 && column_ + length - 1 > SCREEN_COLUMNS) lineBreak();
}

void Console::printText(const std::string& text, bool withBreak) {
    // A held cursor sits on column 80 after its row filled, and its deferred break happens only
    // when some byte follows, so an empty text with withBreak gives one break, not two.
    if (held_ && !text.empty()) lineBreak();
    // breakPending is the line break still owed. When the last byte fills the row, the wrap itself
    // serves as that break and the flag is cleared, so an 80-byte line with a break leaves no
    // empty row behind.
    bool breakPending = withBreak;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const bool more = i + 1 < text.size();
        switch (b) {
            case control::BELL:
                // The pause shows what was printed before it.
                present();
                platform_.pause(250);
                continue;
            case control::LINE_FEED:
            case control::CARRIAGE_RETURN:
                lineBreak();
                continue;
            case control::HOME:
                row_ = column_ = 1;
                held_ = false;
                continue;
            case control::FORM_FEED:
                clearScreen();
                continue;
            case control::CURSOR_RIGHT:
                if (column_ < SCREEN_COLUMNS) ++column_;
                continue;
            case control::CURSOR_LEFT:
                if (column_ > 1) --column_;
                continue;
            case control::CURSOR_UP:
                if (row_ > 1) --row_;
                continue;
            case control::CURSOR_DOWN:
                if (row_ < LAST_SCROLLING_ROW) ++row_;
                continue;
            default:
                break;
        }
        if (b == control::TAB) {
            // Spaces go in until the column is 1, 9, 17 and so on. Example: from column 5 spaces
            // fill columns 5 to 8 and the cursor stops on 9; at column 80 one space fills the row
            // and the cursor holds there.
            do {
                if (held_) lineBreak();
                putByte(' ');
                if (column_ > SCREEN_COLUMNS) {
                    column_ = SCREEN_COLUMNS;
                    held_ = true;
                    break;
                }
            } while ((column_ - 1) % 8 != 0);
            if (held_ && (more || breakPending)) {
                lineBreak();
                if (!more) breakPending = false;
            }
            continue;
        }
        if (held_) lineBreak();
        // The shown bytes up to the row's end go in together: between them only the
        // column moves.
        const std::size_t room = static_cast<std::size_t>(SCREEN_COLUMNS - column_ + 1);
        std::size_t end = i + 1;
        while (end < text.size() && end - i < room &&
               !isControlByte(static_cast<unsigned char>(text[end])))
            ++end;
        putBytes(reinterpret_cast<const unsigned char*>(text.data()) + i, end - i);
        i = end - 1;
        const bool moreAfter = end < text.size();
        // When the run filled the row, a following byte or an owed break wraps at once. Otherwise
        // the cursor holds on column 80, so a print ending exactly at the row's end scrolls
        // nothing until more is printed.
        if (column_ > SCREEN_COLUMNS) {
            if (moreAfter || breakPending) {
                lineBreak();
                if (!moreAfter) breakPending = false;
            } else {
                column_ = SCREEN_COLUMNS;
                held_ = true;
            }
        }
    }
    if (breakPending) lineBreak();
}

std::string Console::skipColumns(float n, const ErrorFn& onError, std::source_location where) {
    const std::optional<int> count = skipCount(n, onError ? onError : onError_, where);
    return count ? skipText(*count) : "";
}

// Counts are taken modulo 80. Example: at column 70 a count of 20 has 11 columns left, so the text
// is a carriage return and 9 spaces, which printText turns into a break landing on column 10. A
// count of 85 at column 1 gives 5 spaces.
std::string Console::skipText(int count) const {
    const int k = count % SCREEN_COLUMNS;
    const int left = SCREEN_COLUMNS - column_ + 1;
    if (k > left) return std::string("\r").append(k - left, ' ');
    return std::string(k, ' ');
}

// Zones start 14 columns apart, at 1, 15, 29, 43 and 57. From column 20 spaces run to 29; from 15
// at least one space goes in, so the cursor also ends on 29. Past 57 the spaces fill the row and
// the cursor holds.
void Console::advanceToNextZone() {
    if (held_) {
        lineBreak();
        return;
    }
    do {
        printText(" ", false);
        if (held_ || column_ == 1) return;
    } while (column_ != 15 && column_ != 29 && column_ != 43 && column_ != 57);
}

// The screen as the target of a print statement: every text but a template's is fitted
// on the row first, a skip is printed as its text, and the line break of the statement's
// end is the line break of an empty text.
class Console::ScreenTarget final : public PrintTarget {
public:
    explicit ScreenTarget(Console& console) : console_(console) {}
    void fittedText(const std::string& text) override {
        console_.fitOnLine(static_cast<int>(text.size()));
        console_.printText(text, false);
    }
    void text(const std::string& text) override { console_.printText(text, false); }
    void skip(int count) override { fittedText(console_.skipText(count)); }
    void zone() override { console_.advanceToNextZone(); }
    void end(bool lineBreak) override {
        if (lineBreak) console_.printText("", true);
    }

private:
    Console& console_;
};

// A closed window ends the run before anything is printed, and the statement's own error function,
// when set, is the one handed on.
void Console::printStatement(std::span<const PrintItem> items, bool withBreak,
                             const ErrorFn& onError, std::source_location where) {
    checkClosed();
    ScreenTarget target(*this);
    printItems(items, withBreak, target, onError ? onError : onError_, where);
}

std::string Console::rowText(int row) {
    std::string s(SCREEN_COLUMNS, ' ');
    for (int c = 1; c <= SCREEN_COLUMNS; ++c) s[c - 1] = static_cast<char>(screen_.at(row, c).ch);
    return s;
}

}  // namespace zel
