/*
 * Implements the console: the screen model with its cursor, print statements handled item by item,
 * key polling and a blocking line editor. Text reaches the cells through printText, which wraps,
 * scrolls rows 1 to 24 and holds the cursor on column 80 when a row fills with nothing after it.
 * pollKey, askYesNo and showFatal each present the screen before they wait. inputValue loops over
 * pollKey, tests each longer entry for acceptance, echoes what it accepts through printText and
 * converts the finished entry.
 */
#include "console.h"

#include <cctype>

#include "signals.h"

#include <cmath>
#include <cstdlib>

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
// The line entry's cursor changes between on and off this often while no key comes.
constexpr int ENTRY_BLINK_MS = 500;
// x rounded to the nearest integer (ties to even) when that lies in low..high; false
// otherwise, and for a NaN, so that no value outside an int is ever converted to one.
bool roundedWithin(float x, int low, int high, int& rounded) {
    const float r = std::nearbyint(x);
    if (!(r >= static_cast<float>(low) && r <= static_cast<float>(high))) return false;
    rounded = static_cast<int>(r);
    return true;
}
}  // namespace

Console::Console(Platform& platform, ErrorFn onError)
    : platform_(platform), onError_(std::move(onError)) {
    reset();
}

// The colours are set before the fill because blank() reads fg_ and bg_, so the cleared cells are
// 7 on 0 whatever colours were set before.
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

// The whole image comes back with the page, palette and line-entry cursor included. Nothing is
// checked, so row and column are taken exactly as page() recorded them.
void Console::setPage(const Page& page) {
    screen_ = page.screen;
    row_ = page.row;
    column_ = page.column;
    held_ = page.held;
    bottomRow_ = page.bottomRow;
    fg_ = page.fg;
    bg_ = page.bg;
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

void Console::setColors(int foreground, int background) {
    fg_ = foreground & 15;
    bg_ = background & 15;
}

void Console::clearScreen() {
    screen_.cells.fill(blank());
    row_ = column_ = 1;
}

// Example: a row of 24.5 rounds to 24 and is kept, while 25.6 rounds to 26 and reports an error
// with the cursor unmoved. Both values are checked before either is stored.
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
        case 7:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 28:
        case 29:
        case 30:
        case 31:
            return true;
        default:
            return false;
    }
}
}  // namespace

void Console::fitOnLine(int length) {
    if (!held_ && column_ != 1 && column_ + length - 1 > SCREEN_COLUMNS) lineBreak();
}

void Console::printText(const std::string& text, bool withBreak) {
    // The held break waits for a byte, so printText("", true) gives exactly one break whether or
    // not the cursor is held. breakPending is cleared when a wrap at the row's end already served
    // as the final break.
    if (held_ && !text.empty()) lineBreak();
    bool breakPending = withBreak;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const bool more = i + 1 < text.size();
        switch (b) {
            case 7:
                // The pause shows what was printed before it.
                present();
                platform_.pause(250);
                continue;
            case 10:
            case 13:
                lineBreak();
                continue;
            case 11:
                row_ = column_ = 1;
                held_ = false;
                continue;
            case 12:
                clearScreen();
                continue;
            case 28:
                if (column_ < SCREEN_COLUMNS) ++column_;
                continue;
            case 29:
                if (column_ > 1) --column_;
                continue;
            case 30:
                if (row_ > 1) --row_;
                continue;
            case 31:
                if (row_ < LAST_SCROLLING_ROW) ++row_;
                continue;
            default:
                break;
        }
        if (b == 9) {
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

// n must lie in -32768..32767 or the error is reported and nothing is printed. A negative count
// becomes 0, and the rest is taken modulo 80. Example: 85.4 rounds to 85, giving 5; at column 78
// only 3 columns are left, so the text is a carriage return and 2 spaces, landing on column 3 of
// the next row.
std::string Console::skipColumns(float n, const ErrorFn& onError, std::source_location where) {
    // Written so that a NaN fails the test too.
    if (!(n >= -32768.0f && n <= 32767.0f)) {
        (onError ? onError : onError_)(ErrorCode::OutOfMemory, where);
        return "";
    }
    int k = static_cast<int>(std::nearbyint(n));
    if (k < 0) k = 0;
    k %= SCREEN_COLUMNS;
    const int left = SCREEN_COLUMNS - column_ + 1;
    if (k > left) return "\r" + std::string(k - left, ' ');
    return std::string(k, ' ');
}

// From column 15 at least one space goes in, so the cursor moves on to 29. Past 57 the spaces fill
// the row and the cursor holds, and a cursor already held only breaks.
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

// A number prints with a trailing space. Text, numbers and skips are each moved to the next row
// first when they would not fit; template output is printed as it comes, without fitting. The
// statement's own onError, when set, receives the formatting errors.
void Console::printStatement(const std::vector<PrintItem>& items, bool withBreak,
                             const ErrorFn& onError, std::source_location where) {
    checkClosed();
    const ErrorFn& fail = onError ? onError : onError_;
    for (const PrintItem& item : items) {
        switch (item.kind) {
            case PrintItem::Kind::Text:
                fitOnLine(static_cast<int>(item.text.size()));
                printText(item.text, false);
                break;
            case PrintItem::Kind::Number: {
                const std::string t = formatNumber(item.value, fail, where) + " ";
                fitOnLine(static_cast<int>(t.size()));
                printText(t, false);
                break;
            }
            case PrintItem::Kind::Skip: {
                const std::string t = skipColumns(item.value, fail, where);
                fitOnLine(static_cast<int>(t.size()));
                printText(t, false);
                break;
            }
            case PrintItem::Kind::Zone:
                advanceToNextZone();
                break;
            case PrintItem::Kind::Template:
                printText(formatUsing(item.text, item.values, fail, where), false);
                break;
        }
    }
    if (withBreak) printText("", true);
}

std::string Console::rowText(int row) {
    std::string s(SCREEN_COLUMNS, ' ');
    for (int c = 1; c <= SCREEN_COLUMNS; ++c) s[c - 1] = static_cast<char>(screen_.at(row, c).ch);
    return s;
}

void Console::present() { platform_.present(screen_); }

bool Console::askYesNo(const std::string& caption, const std::string& text) {
    present();
    return platform_.askYesNo(caption, text);
}

void Console::showFatal(const std::string& caption, const std::string& text) {
    present();
    platform_.showFatal(caption, text);
}

void Console::checkClosed() {
    if (platform_.closed()) throw EndRun{0};
}

// The closed check runs on both sides of the wait, so a window closed during it ends the run
// before any key is returned.
std::string Console::pollKey(int waitMs) {
    checkClosed();
    present();
    const std::optional<Key> key = platform_.nextKey(waitMs);
    checkClosed();
    return key ? key->text() : "";
}

void Console::setEntryCursor(bool visible) {
    screen_.cursorVisible = visible;
    screen_.cursorRow = row_;
    screen_.cursorColumn = column_;
}

// A held cursor already sits on the last character at column 80, so only held_ is cleared. At
// column 1 the cursor goes to column 80 of the row above, and the cell under the cursor is then
// blanked in the current colours.
void Console::backspace() {
    if (held_) {
        held_ = false;
    } else if (column_ > 1) {
        --column_;
    } else if (row_ > 1) {
        --row_;
        column_ = SCREEN_COLUMNS;
    }
    screen_.at(row_, column_) = blank();
}

// Each pass shows or hides the cursor, waits up to ENTRY_BLINK_MS for a key and handles it. Byte
// 13 ends the entry, which is then converted by parseNumber or textEntryValue.
InputResult Console::inputValue(InputKind kind, bool withBreak) {
    std::string entry;
    auto accept = [&](const std::string& e) {
        return kind == InputKind::Number ? acceptableNumberEntry(e) : acceptableTextEntry(e);
    };
    auto add = [&](char c) {
        // A byte that would make the entry 256 bytes long, or no longer acceptable, is neither
        // stored nor echoed.
        if (entry.size() >= 255) return;
        if (!accept(entry + c)) return;
        entry += c;
        printText(std::string(1, c), false);
    };
    // The cursor shows at once and after every key; while no key comes it blinks.
    bool cursorOn = true;
    while (true) {
        setEntryCursor(cursorOn);
        const std::string key = pollKey(ENTRY_BLINK_MS);
        if (key.empty()) {
            cursorOn = !cursorOn;
            continue;
        }
        cursorOn = true;
        if (key.size() != 1) continue;
        const unsigned char b = static_cast<unsigned char>(key[0]);
        if (b == 13) break;
        // Byte 8 removes the last entry byte and its cell. With an empty entry it does nothing, so
        // it never erases text printed before the entry.
        if (b == 8) {
            if (!entry.empty()) {
                entry.pop_back();
                backspace();
            }
            continue;
        }
        // Spaces are added until the entry length is a multiple of 8, stopping early when add
        // refuses one, as a number entry does.
        if (b == 9) {
            do {
                const size_t before = entry.size();
                add(' ');
                if (entry.size() == before) break;
            } while (entry.size() % 8 != 0);
            continue;
        }
        // These bytes never enter the entry; byte 7 is handed to printText for its effect and is
        // not stored either.
        if (b == 10 || b == 11 || b == 12 || (b >= 28 && b <= 31)) continue;
        if (b == 7) {
            printText(key, false);
            continue;
        }
        add(static_cast<char>(b));
    }
    setEntryCursor(false);
    InputResult r;
    if (kind == InputKind::Number) {
        r.number = parseNumber(entry);
    } else {
        r.text = textEntryValue(entry);
    }
    if (withBreak) printText("", true);
    return r;
}

// Accepts a lone '&', a radix prefix with its digits, or an optional '-' followed by digits with
// at most one point and an exponent letter with optional sign and digits. With a point, at most 8
// significant digits may follow any leading zeros. The magnitude must stay within 3.402823e38.
bool acceptableNumberEntry(const std::string& e) {
    if (e.empty()) return true;
    size_t i = 0;
    if (e[0] == '&') {
        if (e.size() == 1) return true;
        const int base = radixPrefixBase(e, 0);
        if (base == 0) return false;
        // At most a 32-bit pattern: 8 hexadecimal or 11 octal digits.
        if (e.size() - 2 > (base == 16 ? 8u : 11u)) return false;
        return scanRadixDigits(e, 2, base) == e.size();
    }
    if (e[i] == '-') ++i;
    std::string integerDigits, fractionDigits;
    bool point = false;
    while (i < e.size() && (std::isdigit(static_cast<unsigned char>(e[i])) || e[i] == '.')) {
        if (e[i] == '.') {
            if (point) return false;
            point = true;
        } else if (point) {
            fractionDigits += e[i];
        } else {
            // Example: "05" and "00" are rejected, while "0.5" and "10" pass.
            if (integerDigits == "0") return false;  // a leading 0 only before the point
            integerDigits += e[i];
        }
        ++i;
    }
    if (i < e.size()) {
        const char x = e[i];
        if (x != 'E' && x != 'e' && x != 'D' && x != 'd') return false;
        // An exponent needs a digit before it. "E5" and "-.E" are rejected, while "1E" and "1E-"
        // are accepted while typing.
        if (integerDigits.empty() && fractionDigits.empty()) return false;
        ++i;
        if (i < e.size() && (e[i] == '+' || e[i] == '-')) ++i;
        while (i < e.size()) {
            if (!std::isdigit(static_cast<unsigned char>(e[i]))) return false;
            ++i;
        }
    }
    if (point) {
        std::string digits;
        // Example: "0.000123" counts 3 significant digits and passes, and "123.456789" counts 9
        // and is rejected. Without a point no digit count applies.
        if (integerDigits.empty() || integerDigits == "0") {
            const size_t nz = fractionDigits.find_first_not_of('0');
            digits = nz == std::string::npos ? "" : fractionDigits.substr(nz);
        } else {
            digits = integerDigits + fractionDigits;
        }
        if (digits.size() > 8) return false;
    }
    std::string n;
    for (char c : e) n += (c == 'D' || c == 'd') ? 'e' : c;
    const double v = std::strtod(n.c_str(), nullptr);
    // Typed entry stops at the limit as seven digits write it, a little below the
    // single-precision limit itself.
    if (std::fabs(v) > 3.402823e38) return false;
    return true;
}

// Example: a,b fails, while "a,b" typed with its quotes passes; "ab"c fails because a closing
// quote must be the last byte.
bool acceptableTextEntry(const std::string& e) {
    if (!e.empty() && e[0] == '"') {
        const size_t close = e.find('"', 1);
        return close == std::string::npos || close == e.size() - 1;
    }
    return e.find(',') == std::string::npos;
}

// An entry opened with a quote loses that quote and everything from the closing quote on; an
// unclosed one keeps the rest, so "ab gives ab. Other entries are returned unchanged.
std::string textEntryValue(const std::string& e) {
    if (!e.empty() && e[0] == '"') {
        const size_t close = e.find('"', 1);
        return e.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return e;
}

}  // namespace zel
