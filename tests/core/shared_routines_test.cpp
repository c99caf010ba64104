/*
 * Exercises shared helpers on a program set up by the LoadedProgram fixture: characteristic
 * modifiers under the option switch, conversion between values and profile digits, hits summary
 * texts, rating bars, and boxed and justified text. Output bound for the report file is captured
 * with intoFile, and screen output is read back through the console rows. Error paths are checked
 * by counting the platform's dialogs. Several helpers take their argument by reference and round,
 * clamp or trim it in place, which the tests check after each call.
 */
#include <gtest/gtest.h>

#include "core/file_statements.h"
#include "core/hits_summary.h"
#include "core/profile.h"
#include "core/shared_routines.h"
#include "loaded_program.h"

namespace zel {
namespace {

struct Shared : testing::LoadedProgram {};

TEST_F(Shared, CharacteristicModifier) {
    // With the option at its default, every value gives 0.
    for (float v : {0.0f, 2.0f, 9.0f, 30.0f}) EXPECT_EQ(computeCharacteristicModifier(p, v), 0);
    p.state.options.secondEditionModifiers = 1;
    struct Case {
        float value, modifier;
    } cases[] = {{0, -3}, {0.5f, -3}, {2, -2}, {5, -1}, {8, 0}, {9, 1}, {11, 1},
                 {12, 2}, {15, 3}, {17, 3}, {30, 8}, {-4, -3}};
    // With the switch on, results never fall below -3: 0, 0.5 and -4 all give -3, while 30 reaches
    // 8.
    for (const Case& c : cases) EXPECT_EQ(computeCharacteristicModifier(p, c.value), c.modifier) << c.value;
    p.state.options.secondEditionModifiers = 2;  // anything but 1 is off
    EXPECT_EQ(computeCharacteristicModifier(p, 15), 0);
}

TEST_F(Shared, ProfileDigitsBothWays) {
    struct Decode {
        const char* digit;
        float value;
        const char* after;
    } decodes[] = {{"0", 0, "0"}, {"7", 7, "7"}, {"a", 10, "A"}, {"H", 17, "H"}, {"j", 18, "J"},
                   {"N", 22, "N"}, {"P", 23, "P"}, {"Z", 33, "Z"}, {"I", 0, "I"}, {"o", 0, "O"},
                   {" ", 0, " "}, {"", 0, ""}, {"%", 0, "%"}};
    for (const Decode& d : decodes) {
        std::string digit = d.digit;
        EXPECT_EQ(decodeProfileDigit(p, digit), d.value) << d.digit;
        EXPECT_EQ(digit, d.after) << d.digit;
    }
    struct Encode {
        float value;
        const char* digit;
        float after;
    } encodes[] = {{9.5f, "A", 10}, {8.5f, "8", 8}, {-4, "0", -4}, {40, "Z", 40}, {0.4f, "0", 0},
                   {17, "H", 17},  {18, "J", 18},  {22, "N", 22}, {23, "P", 23}, {32, "Y", 32},
                   {33, "Z", 33}};
    // The value is rounded in place first: 9.5 becomes 10 and 8.5 becomes 8, halves going to the
    // even neighbour. Values below 0 give "0", and values above 33 give "Z" but keep their value.
    for (const Encode& e : encodes) {
        float v = e.value;
        EXPECT_EQ(encodeProfileDigit(p, v), e.digit) << e.value;
        EXPECT_EQ(v, e.after) << e.value;
    }
    EXPECT_TRUE(platform.dialogs().empty());
    // 40000 gives the first dialog of this test and the digit "0".
    float huge = 40000;
    EXPECT_EQ(encodeProfileDigit(p, huge), "0");
    ASSERT_EQ(platform.dialogs().size(), 1u);
    EXPECT_EQ(platform.dialogs()[0].substr(0, 18), "Unhandled Error #6");
}

TEST_F(Shared, WholeProfilesBothWays) {
    // Short profiles read blanks as nothing; the digits past the sixth are not read.
    struct Decode {
        const char* profile;
        std::array<float, 6> values;
    } decodes[] = {{"7A9b0Z", {7, 10, 9, 11, 0, 33}},
                   {"77", {7, 7, 0, 0, 0, 0}},
                   {"123456789", {1, 2, 3, 4, 5, 6}}};
    // Each decode overwrites all six characteristics, so blanks left over from a longer earlier
    // profile cannot survive into a shorter one.
    for (const Decode& d : decodes) {
        decodeProfile(p, d.profile);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(p.state.character.characteristics[i].value, d.values[i]) << d.profile << i;
    }
    const float values[] = {6.5f, 17.6f, 0.4f, 40, 9, 7.5f};
    for (std::size_t i = 0; i < 6; ++i) p.state.character.characteristics[i].value = values[i];
    // Encoding rounds each characteristic in place: 17.6 gives J (18), 7.5 gives 8, and 40 gives Z
    // but stays 40.
    encodeCharacterProfile(p);
    EXPECT_EQ(p.state.character.profile, "6J0Z98");
    const float rounded[] = {6, 18, 0, 40, 9, 8};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(p.state.character.characteristics[i].value, rounded[i]) << i;

    // encodeProfile rounds the array it is given, so copies[0] becomes 12, written as C.
    std::array<float, 6> copies{11.5f, 1, 2, 3, 4, 5};
    EXPECT_EQ(encodeProfile(p, copies), "C12345");
    EXPECT_EQ(copies[0], 12);
}

TEST_F(Shared, HitsSummaryParts) {
    EXPECT_EQ(hitsAndSpeedText(p, 27, 6), "Hits 27, Speed 6m");
    // Half the hits rounds down, a negative zero included; the tenth rounds to nearest even.
    struct Case {
        float hits;
        const char* text;
    } cases[] = {{27, ", Driven Off 13, Unconscious 3"}, {25, ", Driven Off 12, Unconscious 2"},
                 {35, ", Driven Off 17, Unconscious 4"}, {-3, ", Driven Off-2, Unconscious 0"},
                 {-0.0f, ", Driven Off 0, Unconscious 0"}};
    // Driven Off is the hits halved and rounded down: 27 gives 13 and -3 gives -2. Unconscious is
    // the tenth rounded to even: 2.5 gives 2 and 3.5 gives 4. A negative number takes the place of
    // the leading blank.
    for (const Case& c : cases) EXPECT_EQ(drivenOffAndUnconsciousText(p, c.hits), c.text) << c.hits;
}

TEST_F(Shared, RatingBars) {
    struct Case {
        float value;
        std::string row;
        float after;
    } cases[] = {
        {3, std::string(19, ' ') + "o      o      o     " + std::string(20, ' ') + "\xB3\r\n", 3},
        {0, std::string(59, ' ') + "\xB3\r\n", 0},
        {70, std::string(59, 'o') + "\xB3\r\n", 59},
        {1, std::string(26, ' ') + "o     " + std::string(27, ' ') + "\xB3\r\n", 1},
    };
    // The bar fills 59 columns before the \xB3 and CRLF, and a larger value is clamped in place,
    // so 70 becomes 59.
    for (const Case& c : cases) {
        float v = c.value;
        EXPECT_EQ(intoFile([&] { printRatingBar(p, v); }), c.row) << c.value;
        EXPECT_EQ(v, c.after);
    }
    // Ten marks, four blanks after each but the last.
    float ten = 10;
    const std::string bar = intoFile([&] { printRatingBar(p, ten); });
    EXPECT_EQ(bar.substr(bar.find('o'), 46), "o    o    o    o    o    o    o    o    o    o");
    EXPECT_EQ(bar.size(), 62u);
}

TEST_F(Shared, CentredInBox) {
    // 21 spare columns are split with 10 before the text and 11 after it.
    std::string ten = "0123456789";
    EXPECT_EQ(intoFile([&] { printCentredInBox(p, ten, 31); }),
              "\xB3" + std::string(10, ' ') + "0123456789" + std::string(11, ' ') + "\xB3\r\n");
    std::string longer = "abcdefgh";
    // Text longer than the width keeps its last characters and is cut in place.
    EXPECT_EQ(intoFile([&] { printCentredInBox(p, longer, 5); }), "\xB3" "defgh" "\xB3\r\n");
    EXPECT_EQ(longer, "defgh");
    std::string any = "x";
    printCentredInBox(p, any, 5);  // the screen: no report file
    EXPECT_EQ(platform.dialogs().size(), 1u);
}

TEST_F(Shared, JustifiedIntoTheFileIsOneLine) {
    // Leading blanks are dropped both from the output and from the string itself.
    std::string text = "   Leading blanks go, the rest stays on one line however long it is.";
    EXPECT_EQ(intoFile([&] { printJustified(p, text); }),
              "Leading blanks go, the rest stays on one line however long it is.\r\n");
    EXPECT_EQ(text.substr(0, 7), "Leading");
}

TEST_F(Shared, JustifiedOnTheScreen) {
    // 100 characters: words of 9 letters and blanks.
    std::string text;
    while (text.size() < 100) text += "abcdefghi ";
    text.resize(100);
    printJustified(p, text);
    const std::string first = p.console.rowText(1);
    EXPECT_EQ(first[0], ' ');
    // The first line ends at the blank in position 70 (seven words) and is widened to 78
    // characters: every blank doubled once, then the leftmost gap gets the last one.
    EXPECT_EQ(first.substr(1, 78), "abcdefghi   abcdefghi  abcdefghi  abcdefghi  abcdefghi  abcdefghi  abcdefghi  ");
    // The rest wraps onto row 2 without widening, and the cursor ends on row 3.
    EXPECT_EQ(p.console.rowText(2).substr(0, 31), " abcdefghi abcdefghi abcdefghi ");
    EXPECT_EQ(p.console.row(), 3);
}

TEST_F(Shared, JustifiedTwelfthLineIsError9) {
    std::string text;
    for (int i = 0; i < 130; ++i) text += "word ";  // 650 characters: 9 screen lines
    printJustified(p, text);
    EXPECT_TRUE(platform.dialogs().empty());
    // Doubling the text to 1300 characters makes it run past the lines the screen allows, which
    // gives exactly one dialog.
    for (int i = 0; i < 130; ++i) text += "word ";
    printJustified(p, text);
    ASSERT_EQ(platform.dialogs().size(), 1u);
    EXPECT_EQ(platform.dialogs()[0].substr(0, 18), "Unhandled Error #9");
}

}  // namespace
}  // namespace zel
