/*
 * Drives one-line entry through a Console on a HeadlessPlatform fed a parsed key script, and
 * checks both the row the entry shows and the value it returns for number and text input. A fresh
 * platform and console are built for each case, so no keys or screen text carry over between
 * cases. It also checks that the key ring holds fifteen keys, and how key scripts parse names, the
 * "{{" escape, the close step and keys that have no character.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/console/console.h"
#include "core/console/headless_platform.h"
#include "core/console/signals.h"

namespace zel {
namespace {

// Types the keys into one line entry and returns the value and the screen row 1.
struct Entry {
    InputResult value;
    std::string row;
};

Entry type(const std::string& keys, InputKind kind) {
    // The parsed script is dereferenced without a check, so every script passed to type must be
    // one that parseKeyScript accepts.
    HeadlessPlatform platform(*parseKeyScript(keys));
    Console console(platform, [](int) {});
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
        {"1 2{Enter}", "12", 12},
        {"12{Backspace}3{Enter}", "13", 13},
        {"{Enter}", "", 0},
        {"4{Up}{Left}5{Enter}", "45", 45},
        {"1e39{Enter}", "1e3", 1000},
    };
    for (const Case& c : cases) {
        const Entry e = type(c.keys, InputKind::Number);
        EXPECT_EQ(e.row, c.shown) << c.keys;
        // The typed digits are cut to what the row shows: "1.23456789" becomes 1.2345678.
        // EXPECT_FLOAT_EQ compares within a few ULPs, not exactly.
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

TEST(LineEntry, HoldsAtMost255Bytes) {
    const Entry e = type(std::string(300, 'z') + "{Enter}", InputKind::Text);
    EXPECT_EQ(e.value.text, std::string(255, 'z'));
}

TEST(LineEntry, ClosingTheWindowEndsTheRun) {
    HeadlessPlatform platform(*parseKeyScript("12{Close}"));
    Console console(platform, [](int) {});
    // {Close} after "12" makes inputValue throw EndRun rather than return the number.
    EXPECT_THROW(console.inputValue(InputKind::Number, true), EndRun);
}

TEST(KeyRing, FifteenKeysWaitTheSixteenthIsLost) {
    KeyRing ring;
    // push returns true for i from 0 to 14 and false for the sixteenth key 'p', which is then
    // never popped.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ring.push(Key::character(static_cast<std::uint8_t>('a' + i))), i < 15);
    Key k;
    std::string read;
    while (ring.pop(k)) read += k.text();
    EXPECT_EQ(read, "abcdefghijklmno");
}

TEST(KeyScript, NamesAndBraces) {
    // This script yields six steps: 'a', a brace from "{{", then Enter, Up, F10 and the close
    // step. Up and F10 read back as byte zero followed by 'H' (72) and 'D' (68).
    auto steps = parseKeyScript("a{{{Enter}{Up}{F10}{Close}");
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 6u);
    EXPECT_EQ((*steps)[1].key.text(), "{");
    EXPECT_EQ((*steps)[2].key.text(), "\r");
    EXPECT_EQ((*steps)[3].key.text(), std::string("\0H", 2));
    EXPECT_EQ((*steps)[4].key.text(), std::string("\0D", 2));
    EXPECT_TRUE((*steps)[5].close);
    EXPECT_FALSE(parseKeyScript("{Nope}"));
    EXPECT_FALSE(parseKeyScript("{Enter"));
}

TEST(KeyScript, KeysWithoutCharacterAreByteZeroAndThePcScanCode) {
    const struct {
        const char* script;
        int code;
    } cases[] = {
        {"{F1}", 59},   {"{F2}", 60},    {"{F9}", 67},  {"{F10}", 68},  {"{F11}", 133},
        {"{F12}", 134}, {"{Home}", 71},  {"{Up}", 72},  {"{PgUp}", 73}, {"{Left}", 75},
        {"{Right}", 77}, {"{End}", 79},  {"{Down}", 80}, {"{PgDn}", 81}, {"{Ins}", 82},
        {"{Del}", 83},
    };
    for (const auto& c : cases) {
        const auto steps = parseKeyScript(c.script);
        ASSERT_TRUE(steps) << c.script;
        ASSERT_EQ(steps->size(), 1u) << c.script;
        // Codes 133 and 134 do not fit a signed char, but both sides convert them the same way, so
        // the comparison still holds.
        EXPECT_EQ((*steps)[0].key.text(), std::string(1, '\0') + static_cast<char>(c.code))
            << c.script;
    }
}

}  // namespace
}  // namespace zel
