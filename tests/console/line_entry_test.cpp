#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "platform/headless/headless_platform.h"
#include "console/run_control.h"

namespace zel {
namespace {

// Types the keys into one line entry and returns the value and the screen row 1.
struct Entry {
    InputResult value;
    std::string row;
};

Entry type(const std::string& keys, InputKind kind) {
    HeadlessPlatform platform(*parseKeyScript(keys));
    Console console(platform, [](ErrorCode, std::source_location) {});
    Entry e;
    e.value = console.inputValue(kind, true);
    e.row = console.rowText(1);
    while (!e.row.empty() && e.row.back() == ' ') e.row.pop_back();
    return e;
}

TEST(LineEntry, NumberKeystrokes) {
    struct Case {
        const char* keys;
        const char* shown;
        float value;
    } cases[] = {
        {"12x{Enter}", "12", 12},
        {"--{Enter}", "-", 0},
        {"07{Enter}", "0", 0},
        {"0.5{Enter}", "0.5", 0.5f},
        {"1.23456789{Enter}", "1.2345678", 1.2345678f},
        {"0.000123456789{Enter}", "0.00012345678", 0.00012345678f},
        {"1e5{Enter}", "1e5", 100000},
        {"e5{Enter}", "5", 5},
        {"1.2.3{Enter}", "1.23", 1.23f},
        {"&H1F{Enter}", "&H1F", 31},
        // Up to four hexadecimal digits are a 16-bit pattern: from &H8000 on it is negative;
        // from five digits on a 32-bit pattern, so &H10000 is positive again.
        {"&H7FFF{Enter}", "&H7FFF", 32767},
        {"&H8000{Enter}", "&H8000", -32768},
        {"&HFFFF{Enter}", "&HFFFF", -1},
        {"&hfffe{Enter}", "&hfffe", -2},
        {"&H10000{Enter}", "&H10000", 65536},
        {"1 2{Enter}", "12", 12},
        {"12{Backspace}3{Enter}", "13", 13},
        {"{Enter}", "", 0},
        {"4{Up}{Left}5{Enter}", "45", 45},
        {"1e39{Enter}", "1e3", 1000},
    };
    for (const Case& c : cases) {
        const Entry e = type(c.keys, InputKind::Number);
        EXPECT_EQ(e.row, c.shown) << c.keys;
        EXPECT_FLOAT_EQ(e.value.number, c.value) << c.keys;
    }
}

TEST(LineEntry, TextKeystrokes) {
    struct Case {
        const char* keys;
        const char* shown;
        const char* value;
    } cases[] = {
        {"a,b{Enter}", "ab", "ab"},
        {"\"a,b\"{Enter}", "\"a,b\"", "a,b"},
        {"\"a\"b{Enter}", "\"a\"", "a"},
        {" x {Enter}", " x", " x "},
        {"{Enter}", "", ""},
        {"ab{Tab}c{Enter}", "ab      c", "ab      c"},
    };
    for (const Case& c : cases) {
        const Entry e = type(c.keys, InputKind::Text);
        EXPECT_EQ(e.row, c.shown) << c.keys;
        EXPECT_EQ(e.value.text, c.value) << c.keys;
    }
}

// A bell typed into an entry sounds (the console's pause) and never becomes part of it.
TEST(LineEntry, BellIsPrintedNotAdded) {
    struct PausingPlatform : HeadlessPlatform {
        using HeadlessPlatform::HeadlessPlatform;
        std::vector<int> pauses;
        std::vector<std::string> shownAtPause;  // row 1 as presented when the pause began
        void pause(int ms) override {
            pauses.push_back(ms);
            std::string row;
            for (int c = 1; c <= SCREEN_COLUMNS; ++c) row += static_cast<char>(presented().at(1, c).ch);
            while (!row.empty() && row.back() == ' ') row.pop_back();
            shownAtPause.push_back(row);
        }
    };
    struct Case {
        const char* keys;
        InputKind kind;
        const char* shown;
        const char* text;
        float number;
        const char* shownAtPause;
    } cases[] = {
        {"a\ab{Enter}", InputKind::Text, "ab", "ab", 0, "a"},
        {"\"a\a\"{Enter}", InputKind::Text, "\"a\"", "a", 0, "\"a"},
        {"1\a2{Enter}", InputKind::Number, "12", "", 12, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        PausingPlatform platform(*parseKeyScript(c.keys));
        Console console(platform, [](ErrorCode, std::source_location) {});
        const InputResult value = console.inputValue(c.kind, false);
        EXPECT_EQ(value.text, c.text);
        EXPECT_EQ(value.number, c.number);
        std::string row = console.rowText(1);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        EXPECT_EQ(row, c.shown);
        EXPECT_EQ(console.column(), static_cast<int>(std::string(c.shown).size()) + 1);
        EXPECT_EQ(platform.pauses, std::vector<int>{250});
        // What was typed before the bell shows during its pause.
        EXPECT_EQ(platform.shownAtPause, std::vector<std::string>{c.shownAtPause});
    }
}

// A user who thinks before each key: the first looks for it time out. The cursor is the
// console's to blink: on at first and after every key, and at each time-out it changes.
TEST(LineEntry, CursorBlinksWhileNoKeyComes) {
    struct SlowTypist : HeadlessPlatform {
        using HeadlessPlatform::HeadlessPlatform;
        std::vector<int> quietLooks;  // before each scripted key, in order
        std::size_t nextQuiet = 0;
        std::string cursor;  // at each look: "+" shown, "-" hidden
        std::vector<int> columns;
        std::vector<int> timeouts;
        std::optional<Key> nextKey(int timeoutMs) override {
            cursor += presented().cursorVisible ? '+' : '-';
            columns.push_back(presented().cursorColumn);
            timeouts.push_back(timeoutMs);
            if (nextQuiet < quietLooks.size() && quietLooks[nextQuiet] > 0) {
                --quietLooks[nextQuiet];
                return std::nullopt;
            }
            ++nextQuiet;
            return HeadlessPlatform::nextKey(timeoutMs);
        }
    };
    SlowTypist platform(*parseKeyScript("1{Up}{Enter}"));
    platform.quietLooks = {3, 2, 1};
    Console console(platform, [](ErrorCode, std::source_location) {});
    console.printText("> ", false);
    const InputResult value = console.inputValue(InputKind::Number, false);
    EXPECT_EQ(value.number, 1);
    // Three time-outs, then "1"; two more, then the arrow (ignored, but a key: the cursor
    // shows again); one more, then Enter.
    EXPECT_EQ(platform.cursor, "+-+-" "+-+" "+-");
    EXPECT_EQ(platform.columns,
              (std::vector<int>{3, 3, 3, 3, 4, 4, 4, 4, 4}));
    // About every half second.
    for (const int t : platform.timeouts) {
        EXPECT_GE(t, 300);
        EXPECT_LE(t, 1000);
    }
    EXPECT_FALSE(console.screen().cursorVisible);
}

// An entry that started near the right edge wraps onto the next row; Backspace walks back
// over the wrap, and what is typed then lands where the removed bytes stood.
TEST(LineEntry, BackspaceOverAnEntryThatWrapped) {
    const std::string ten = "abcdefghij";
    auto backspaces = [](int n) {
        std::string keys;
        for (int k = 0; k < n; ++k) keys += "{Backspace}";
        return keys;
    };
    const struct {
        std::string keys;
        const char* value;
        const char* endOfRow1;  // columns 76 to 80
        const char* row2;
        int row, column;  // the cursor after the entry
    } cases[] = {
        {ten, "abcdefghij", "abcde", "fghij", 2, 6},
        {ten + backspaces(4), "abcdef", "abcde", "f", 2, 2},
        {ten + backspaces(5), "abcde", "abcde", "", 2, 1},
        {ten + backspaces(6), "abcd", "abcd ", "", 1, 80},
        {ten + backspaces(7), "abc", "abc  ", "", 1, 79},
        {ten + backspaces(6) + "X", "abcdX", "abcdX", "", 1, 80},
        {ten + backspaces(6) + "XYZ", "abcdXYZ", "abcdX", "YZ", 2, 3},
        {ten + backspaces(7) + "XY", "abcXY", "abcXY", "", 1, 80},
        {ten + backspaces(10), "", "     ", "", 1, 76},
        // The last column filled: the cursor waits there until the next byte comes.
        {"abcde", "abcde", "abcde", "", 1, 80},
        {"abcde" + backspaces(1), "abcd", "abcd ", "", 1, 80},
        {"abcde" + backspaces(1) + "X", "abcdX", "abcdX", "", 1, 80},
        {"abcde" + backspaces(2) + "XYZ", "abcXYZ", "abcXY", "Z", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        HeadlessPlatform platform(*parseKeyScript(c.keys + "{Enter}"));
        Console console(platform, [](ErrorCode, std::source_location) {});
        console.printText(std::string(75, '-'), false);
        const InputResult value = console.inputValue(InputKind::Text, false);
        EXPECT_EQ(value.text, c.value);
        EXPECT_EQ(console.rowText(1), std::string(75, '-') + c.endOfRow1);
        std::string row2 = console.rowText(2);
        while (!row2.empty() && row2.back() == ' ') row2.pop_back();
        EXPECT_EQ(row2, c.row2);
        EXPECT_EQ(console.row(), c.row);
        EXPECT_EQ(console.column(), c.column);
    }
}

TEST(LineEntry, HoldsAtMost255Bytes) {
    const Entry e = type(std::string(300, 'z') + "{Enter}", InputKind::Text);
    EXPECT_EQ(e.value.text, std::string(255, 'z'));
}

TEST(LineEntry, ClosingTheWindowEndsTheRun) {
    HeadlessPlatform platform(*parseKeyScript("12{Close}"));
    Console console(platform, [](ErrorCode, std::source_location) {});
    EXPECT_THROW(console.inputValue(InputKind::Number, true), EndRun);
}

}  // namespace
}  // namespace zel
