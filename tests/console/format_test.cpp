#include <gtest/gtest.h>

#include <cmath>

#include "console/format.h"

namespace zel {
namespace {

TEST(FormatNumber, Examples) {
    struct Case {
        float x;
        const char* text;
    } cases[] = {
        {6, " 6"},           {-3, "-3"},          {2.65f, " 2.65"},       {1234567, " 1234567"},
        {12345678, " 1.234568E+07"}, {0.001234f, " .001234"}, {0.5f, " .5"}, {-0.5f, "-.5"},
        {100, " 100"},       {0, " 0"},           {1e-9f, " 1E-09"},     {-0.25f, "-.25"},
        {1e-8f, " 1E-08"},   {1e-7f, " .0000001"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatNumber(c.x), c.text) << c.x;
}

TEST(FormatInteger, SignOrBlank) {
    EXPECT_EQ(formatInteger(5), " 5");
    EXPECT_EQ(formatInteger(-12), "-12");
    EXPECT_EQ(formatInteger(0), " 0");
}

TEST(FormatUsing, FieldShapes) {
    struct Case {
        const char* tmpl;
        std::vector<float> values;
        const char* text;
    } cases[] = {
        {"##.## A## ", {3, 0}, " 3.00 A 0 "},
        {"###########, m3", {1234567}, "   1,234,567 m3"},
        {"-#", {3}, "-3"},
        {"-#", {0.2f}, "-0"},
        {"-#", {12}, "-%12"},
        {"-## ###%", {58.33f, 41.67f}, "-58  42%"},
        {"#", {2.5f}, "3"},
        {"##", {-2.5f}, "-3"},
        {"##", {2.5f}, " 3"},
        {"##", {0}, " 0"},
        {"##", {123}, "%123"},
        {"##", {-15}, "%-15"},
        {"##", {-0.0f}, "-0"},
        {"+#", {-0.0f}, "-0"},
        {"+#", {0}, "+0"},
        {"+##", {5}, "+ 5"},
        {"+#", {5}, "+5"},
        {"##+", {-7}, " 7-"},
        {"#+", {3}, "3+"},
        {"#+", {-3}, "3-"},
        {"###%", {58.33f}, " 58%"},
        {"#.##", {0.5f}, "0.50"},
        {"##.", {5}, " 5."},
        {"##.", {0.4f}, " 0."},
        {"#+#", {1, 2}, "1+2"},
        {"+##.#", {-4.503f}, "- 4.5"},
        {"###.##", {0.125f}, "  0.13"},
        {"#", {1, 2, 3}, "123"},
        {"a# b# c", {1}, "a1 b"},
        {"x_#y#", {4}, "x#y4"},
        {"####", {9999.6f}, "%10000"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatUsing(c.tmpl, c.values), c.text) << c.tmpl;
}

// A negative value below 1 in a field with one integer position and no sign mark: the "-"
// takes that position, so no "0" is put before the point and the field does not grow, with
// decimals or without. With a second position the "0" comes back; a sign mark leaves the
// position to the "0"; a value that rounds to 1 or more grows the field.
TEST(FormatUsing, NegativeFractionTakesTheOnlyIntegerPositionForItsSign) {
    struct Case {
        const char* tmpl;
        float value;
        const char* text;
    } cases[] = {
        {"#.#", -0.5f, "-.5"},   {"#.##", -0.25f, "-.25"}, {"#.#", -0.0f, "-.0"},
        {"#.#", -0.04f, "-.0"},  {"#.#", -0.96f, "%-1.0"}, {"#.#", 0.5f, "0.5"},
        {"#.#", 0.0f, "0.0"},    {"##.#", -0.5f, "-0.5"},  {"##.##", -0.25f, "-0.25"},
        {"+#.#", -0.5f, "-0.5"}, {"#.#+", -0.5f, "0.5-"},
        {"#", -0.4f, "-"},       {"#", -0.0f, "-"},        {"x#y", -0.4f, "x-y"},
        {"-#", -0.2f, "--"},     {"#.", -0.4f, "-."},      {"#", -0.6f, "%-1"},
        {"#", 0.4f, "0"},        {"##", -0.4f, "-0"},      {"+#", -0.4f, "-0"},
        {"#+", -0.4f, "0-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatUsing(c.tmpl, {c.value}), c.text) << c.tmpl << " " << c.value;
}

// The field shapes that the program's templates use, each with the text of 0.
struct ShapeOfZero {
    const char* tmpl;
    const char* zero;
};
const ShapeOfZero FIELD_SHAPES[] = {
    {"#", "0"},       {"##", " 0"},       {"###", "  0"},         {"####", "   0"},
    {"#.#", "0.0"},   {"##.", " 0."},     {"###.", "  0."},       {"####.", "   0."},
    {"##.##", " 0.00"}, {"###.##", "  0.00"}, {"+#", "+0"},       {"+##", "+ 0"},
    {"+##.#", "+ 0.0"}, {"#+", "0+"},     {"##+", " 0+"},         {"###+", "  0+"},
    {"###########,", "           0"},
};

// A value that has left the single range, or is not a number, has no digits to print:
// runtime error 6, and it prints as 0, the same on every run.
TEST(FormatNumber, NonFiniteIsOverflowAndPrintsAsZero) {
    for (float x : {INFINITY, -INFINITY, NAN}) {
        std::vector<ErrorCode> codes;
        EXPECT_EQ(formatNumber(x, [&](ErrorCode c, std::source_location) { codes.push_back(c); }), " 0") << x;
        EXPECT_EQ(codes, std::vector<ErrorCode>{ErrorCode::Overflow}) << x;
    }
}

TEST(FormatUsing, NonFiniteIsOverflowAndFormatsAsZero) {
    for (const ShapeOfZero& shape : FIELD_SHAPES) {
        EXPECT_EQ(formatUsing(shape.tmpl, {0}), shape.zero) << shape.tmpl;
        for (float x : {INFINITY, -INFINITY, NAN}) {
            std::vector<ErrorCode> codes;
            const auto onError = [&](ErrorCode c, std::source_location) { codes.push_back(c); };
            // The values around it are formatted as usual.
            const std::string tmpl = std::string("<") + shape.tmpl + ">";
            EXPECT_EQ(formatUsing(tmpl, {7, x, 7}, onError),
                      formatUsing(tmpl, {7}) + "<" + shape.zero + ">" + formatUsing(tmpl, {7}))
                << shape.tmpl << " " << x;
            EXPECT_EQ(codes, std::vector<ErrorCode>{ErrorCode::Overflow}) << shape.tmpl << " " << x;
        }
    }
}

TEST(FormatUsing, TemplateWithoutFieldIsError5) {
    int code = 0;
    EXPECT_EQ(formatUsing("abc", {1}, [&](ErrorCode c, std::source_location) { code = errorNumber(c); }), "");
    EXPECT_EQ(code, 5);
}

TEST(ParseNumber, ReadsAsFarAsANumberGoes) {
    struct Case {
        const char* text;
        float value;
    } cases[] = {{"7", 7},     {"Q", 0},       {"", 0},      {"12abc", 12}, {"1 2", 12},
                 {"a", 0},     {"-", 0},       {"-3.5", -3.5f}, {"1E3", 1000}, {"2d2", 200},
                 {"&H10", 16}, {"&O17", 15},  {"&B101", 5}, {" +4", 4},    {"1.2.3", 1.2f}};
    for (const Case& c : cases) EXPECT_EQ(parseNumber(c.text), c.value) << c.text;
}

TEST(UpperCase, OnlyLettersAToZ) {
    EXPECT_EQ(upperCase("abz AZ 09 \x84"), "ABZ AZ 09 \x84");
}

}  // namespace
}  // namespace zel
