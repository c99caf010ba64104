/*
 * Table-driven checks of which typed entries count as acceptable numbers or text, and of the value
 * an accepted text entry yields.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/entry_rules.h"

namespace zel {
namespace {

// Entries that could still grow into a number, such as a lone sign or a trailing exponent marker,
// pass. Radix prefixes are bounded by digit count, e.g. eight hex digits pass and nine fail.
TEST(EntryRules, NumberEntries) {
    struct Case {
        const char* entry;
        bool acceptable;
    } cases[] = {
        {"", true},           {"-", true},           {"--", false},        {"+1", false},
        {"0", true},          {"05", false},         {"0.5", true},        {"-0.", true},
        {".5", true},         {"1.2.", false},       {"1 2", false},       {"12x", false},
        {"1e", true},         {"1E+", true},         {"1d-5", true},       {"1D5", true},
        {"e5", false},        {".e5", false},        {"1e5.", false},      {"1e5e", false},
        // At most 8 digits once there is a point; leading zeros of a fraction do not count.
        {"1.2345678", true},  {"1.23456789", false}, {"12345678.", true},  {"123456789.", false},
        {"0.00012345678", true}, {"0.000123456789", false}, {"123456789", true},
        // The single range as seven digits write it.
        {"3.402823e38", true}, {"3.402824e38", false}, {"-1e38", true},   {"1e39", false},
        {"&", true},          {"&H", true},          {"&o", true},         {"&B1", false},
        {"&HFFFFFFFF", true}, {"&HFFFFFFFFF", false}, {"&HG", false},     {"&O77777777777", true},
        {"&O777777777777", false}, {"&O8", false},  {"&H-1", false},
    };
    // Streaming the entry names the failing case in the report.
    for (const Case& c : cases) EXPECT_EQ(acceptableNumberEntry(c.entry), c.acceptable) << c.entry;
}

TEST(EntryRules, TextEntries) {
    struct Case {
        const char* entry;
        bool acceptable;
        const char* value;
    } cases[] = {
        {"", true, ""},
        {" a b ", true, " a b "},
        {"a,b", false, ""},
        {"\"a,b", true, "a,b"},
        {"\"a,b\"", true, "a,b"},
        {"\"a\"b", false, ""},
        {"a\"b,", false, ""},
        {"a\"b", true, "a\"b"},
    };
    // The value is checked only for accepted entries. A leading quote is dropped with its closing
    // partner, a comma is allowed only after a leading quote, and a quote not at the start stays
    // in the value.
    for (const Case& c : cases) {
        EXPECT_EQ(acceptableTextEntry(c.entry), c.acceptable) << c.entry;
        if (c.acceptable) {
            EXPECT_EQ(textEntryValue(c.entry), c.value) << c.entry;
        }
    }
}

}  // namespace
}  // namespace zel
