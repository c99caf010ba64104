// The source writes the sheets' boxes as the glyphs they show; the screen and the files
// want code page 437 bytes.
#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"

namespace zel {
namespace {

TEST(Cp437, EveryGlyphOfTheUpperHalfComesBackAsItsByte) {
    for (int b = 128; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(cp437FromUtf8(cp437ToUtf8(byte)), byte) << b;
    }
}

TEST(Cp437, AsciiPassesAndMissingGlyphsBecomeQuestionMarks) {
    const struct {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {"Name: Jo 7", "Name: Jo 7"},
        {"\u250C\u2500\u2510", "\xDA\xC4\xBF"},     // a box's top
        {"\u00E9t\u00E9", "\x82t\x82"},              // two-byte glyphs
        {"\u20AC5", "?5"},                           // a glyph the code page lacks
        {"\U0001F600!", "?!"},                       // beyond U+FFFF
        {"\u263A", "?"},                             // only a control byte draws it
        {"a\xE2\x94", "a?"},                          // cut off at the end
    };
    for (const auto& c : cases) EXPECT_EQ(cp437FromUtf8(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
}  // namespace zel
