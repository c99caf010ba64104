#pragma once
// The text console: the one object through which the program shows its screen and reads
// its keys. It owns the screen image and presents a copy through the platform whenever it
// stops to wait. It knows nothing about characters or rules; runtime errors go to the
// error function the program hands it. Its members are defined by job: the screen model
// (screen.cpp), the platform side of presenting, keys and dialogs (console.cpp) and the
// line editor (line_entry.cpp); the print statements' items and the entry rules have
// headers of their own, included here for the console's callers.
#include <initializer_list>
#include <source_location>
#include <span>
#include <string>
#include <vector>

#include "entry_rules.h"
#include "format.h"
#include "platform.h"
#include "print_statement.h"

namespace zel {

enum class InputKind { Number, Text };

struct InputResult {
    float number = 0;
    std::string text;
};

class Console {
public:
    Console(Platform& platform, ErrorFn onError);

    // The screen as printed so far (what the next present shows).
    const ScreenImage& screen() const { return screen_; }
    // Hands the platform a copy of the screen as it stands.
    void present();

    // Back to the text page as the program first finds it: default palette,
    // colours 7 on 0, cursor home, bottom-row confinement off.
    void reset();
    // The operations that can fail report the caller's line with the error.
    void setPaletteColor(int entry, int red, int green, int blue,
                         std::source_location where = std::source_location::current());
    void setColors(int foreground, int background);
    void clearScreen();
    void moveCursor(float row, float column,
                    std::source_location where = std::source_location::current());
    void fitOnLine(int length);
    void printText(const std::string& text, bool lineBreak);
    // The text a print statement outputs for a skip of n columns on the screen.
    // Errors go to onError when one is given, else to the console's own handler.
    std::string skipColumns(float n, const ErrorFn& onError = {},
                            std::source_location where = std::source_location::current());
    void advanceToNextZone();
    // A print statement on the screen (see printItems).
    void printStatement(std::span<const PrintItem> items, bool lineBreak,
                        const ErrorFn& onError = {},
                        std::source_location where = std::source_location::current());
    void printStatement(std::initializer_list<PrintItem> items, bool lineBreak, const ErrorFn& onError = {},
                        std::source_location where = std::source_location::current()) {
        printStatement(std::span<const PrintItem>(items.begin(), items.size()), lineBreak, onError, where);
    }
    // Printing confined to row 25 (the end prompt).
    void confineToBottomRow();

    int row() const { return row_; }
    int column() const { return column_; }
    bool held() const { return held_; }
    int foreground() const { return fg_; }
    int background() const { return bg_; }
    // The screen row as code page 437 bytes (80 of them).
    std::string rowText(int row);

    // Keyboard.
    // The oldest waiting key, or "" when none arrives within waitMs; the screen is
    // presented first. A key or a closed window ends the wait at once, so long waits cost
    // nothing while the user thinks.
    std::string pollKey(int waitMs = 10);
    // Drops the keys typed ahead.
    void discardKeys() { platform_.discardKeys(); }
    InputResult inputValue(InputKind kind, bool lineBreak);
    // Ends the run if the window was closed.
    void checkClosed();

    // The dialogs, over the screen as it stands.
    bool askYesNo(const std::string& caption, const std::string& text);
    void showFatal(const std::string& caption, const std::string& text);

private:
    class ScreenTarget;

    void lineBreak();
    void putByte(unsigned char c);
    // Shows count bytes from the cursor on, all on its row.
    void putBytes(const unsigned char* bytes, std::size_t count);
    void scrollUp();
    // The text that skips count columns (0 to 32767) from the cursor: taken modulo the
    // row's width, and a carriage return first when the row has fewer columns left.
    std::string skipText(int count) const;
    void backspace();
    void setEntryCursor(bool visible);
    Cell blank() const {
        return Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    }

    Platform& platform_;
    ErrorFn onError_;
    ScreenImage screen_;
    int row_ = 1, column_ = 1;
    bool held_ = false;
    bool bottomRow_ = false;
    int fg_ = 7, bg_ = 0;
};

}  // namespace zel
