#pragma once
// The text console: the 80 x 25 screen model with its cursor, the screen side of print
// statements, key reading and the line editor. It owns the screen image and presents a
// copy through the platform whenever it stops to wait. It knows nothing about characters
// or rules; runtime errors go to the error function the program hands it.
#include <source_location>
#include <string>
#include <vector>

#include "format.h"
#include "platform.h"

namespace zel {

// One item of a print statement.
struct PrintItem {
    enum class Kind { Text, Number, Skip, Zone, Template };
    Kind kind = Kind::Text;
    std::string text;
    float value = 0;
    std::vector<float> values;
};

inline PrintItem Text(std::string text) { return {PrintItem::Kind::Text, std::move(text), 0, {}}; }
inline PrintItem Number(float value) { return {PrintItem::Kind::Number, {}, value, {}}; }
inline PrintItem Skip(float n) { return {PrintItem::Kind::Skip, {}, n, {}}; }
inline PrintItem Zone() { return {PrintItem::Kind::Zone, {}, 0, {}}; }
inline PrintItem Using(std::string tmpl, std::vector<float> values) {
    return {PrintItem::Kind::Template, std::move(tmpl), 0, std::move(values)};
}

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
    void printStatement(const std::vector<PrintItem>& items, bool lineBreak,
                        const ErrorFn& onError = {},
                        std::source_location where = std::source_location::current());
    // Printing confined to row 25 (the end prompt).
    void confineToBottomRow();

    // Everything printing reads and leaves: the screen, the cursor, the colours and the
    // confinement to the bottom row. Start-up from kept tables puts back the page their
    // loading left, instead of printing it again.
    struct Page {
        ScreenImage screen;
        int row = 1, column = 1;
        bool held = false, bottomRow = false;
        int fg = 7, bg = 0;
        bool operator==(const Page&) const = default;
    };
    Page page() const { return {screen_, row_, column_, held_, bottomRow_, fg_, bg_}; }
    void setPage(const Page& page);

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
    void lineBreak();
    void putByte(unsigned char c);
    // Shows count bytes from the cursor on, all on its row.
    void putBytes(const unsigned char* bytes, std::size_t count);
    void scrollUp();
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

// Whether a partly typed entry may still become a value of that kind.
bool acceptableNumberEntry(const std::string& entry);
bool acceptableTextEntry(const std::string& entry);
std::string textEntryValue(const std::string& entry);

}  // namespace zel
