/*
 * Tests parseKeyScript, which turns a script into steps: plain characters, "{{" for one brace, and
 * braced key names or {Close}. On a bad script it returns nothing and, when given a
 * KeyScriptFault, records the first piece that fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_platform.h"

namespace zel {
namespace {

TEST(KeyScript, NamesAndBraces) {
    // Six steps: 'a', "{{" as one brace, Enter, Up, F10, then the close.
    auto steps = parseKeyScript("a{{{Enter}{Up}{F10}{Close}");
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 6u);
    EXPECT_EQ((*steps)[1].key.text(), "{");
    EXPECT_EQ((*steps)[2].key.text(), "\r");
    // Byte zero then the scan code: 'H' is 72 for Up, 'D' is 68 for F10.
    EXPECT_EQ((*steps)[3].key.text(), std::string("\0H", 2));
    EXPECT_EQ((*steps)[4].key.text(), std::string("\0D", 2));
    EXPECT_TRUE((*steps)[5].close);
    EXPECT_FALSE(parseKeyScript("{Nope}"));
    EXPECT_FALSE(parseKeyScript("{Enter"));
}

// The first piece that does not parse, as the driver names it.
TEST(KeyScript, AFaultHoldsWhatDoesNotParse) {
    // unclosed marks a script that ends inside braces. In "{{{" the first two make a brace, so the
    // third is the unclosed piece. Names are case-sensitive.
    const struct {
        const char* script;
        bool unclosed;
        const char* text;
    } cases[] = {
        {"a{Nope}b", false, "{Nope}"},
        {"{Enter}{enter}{Foo}", false, "{enter}"},
        {"{}", false, "{}"},
        {"ab{Enter", true, "{Enter"},
        {"{{{", true, "{"},
        {"{Up}{F1", true, "{F1"},
    };
    for (const auto& c : cases) {
        KeyScriptFault fault;
        EXPECT_FALSE(parseKeyScript(c.script, &fault)) << c.script;
        EXPECT_EQ(fault.unclosed, c.unclosed) << c.script;
        EXPECT_EQ(fault.text, c.text) << c.script;
    }
}

TEST(KeyScript, KeysWithoutCharacterAreByteZeroAndThePcScanCode) {
    const struct {
        const char* script;
        int code;
    } cases[] = {
        {"{F1}", 59},   {"{F2}", 60},   {"{F9}", 67},    {"{F10}", 68},
        {"{F11}", 133}, {"{F12}", 134}, {"{Home}", 71},  {"{Up}", 72},
        {"{PgUp}", 73}, {"{Left}", 75}, {"{Right}", 77}, {"{End}", 79},
        {"{Down}", 80}, {"{PgDn}", 81}, {"{Ins}", 82},   {"{Del}", 83},
    };
    for (const auto& c : cases) {
        const auto steps = parseKeyScript(c.script);
        ASSERT_TRUE(steps) << c.script;
        ASSERT_EQ(steps->size(), 1u) << c.script;
        // Each key is two bytes: zero, then its scan code.
        EXPECT_EQ((*steps)[0].key.text(), std::string(1, '\0') + static_cast<char>(c.code))
            << c.script;
    }
}

}  // namespace
}  // namespace zel
