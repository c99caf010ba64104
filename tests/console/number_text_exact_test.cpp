// The number text against an independent reference: the C library's exact decimal
// expansion of the same values, over floats of every exponent.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/exact_decimal.h"
#include "console/format.h"

namespace zel {
namespace {

// --- The reference, built on printf's exact expansion ---

// Every finite float has at most 149 fraction digits.
constexpr int EXPANSION_DIGITS = 160;

struct Expansion {
    std::string whole;     // at least one digit
    std::string fraction;  // EXPANSION_DIGITS digits
};

Expansion expand(float v) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", EXPANSION_DIGITS, std::fabs(static_cast<double>(v)));
    const std::string s(buf);
    const std::size_t dot = s.find('.');
    return {s.substr(0, dot), s.substr(dot + 1)};
}

// The digits of |v| x 10^decimals rounded halves away from zero, without leading zeros.
std::string referenceRounded(const Expansion& e, int decimals) {
    std::string kept = e.whole + e.fraction.substr(0, static_cast<std::size_t>(decimals));
    if (e.fraction[static_cast<std::size_t>(decimals)] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0)
            ++kept[static_cast<std::size_t>(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    const std::size_t nz = kept.find_first_not_of('0');
    return nz == std::string::npos ? "0" : kept.substr(nz);
}

// The plain number form, by printf's seven significant digits.
std::string referenceNumber(float x) {
    if (x == 0.0f) return " 0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(x));
    const char* p = buf;
    const bool negative = (*p == '-');
    if (negative) ++p;
    std::string digits(1, p[0]);
    digits.append(p + 2, 6);
    const int e = std::atoi(p + 9);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int d = static_cast<int>(digits.size());
    std::string out = negative ? "-" : " ";
    if (e <= 6 && e - d >= -8) {
        if (e >= 0) {
            std::string whole = digits.substr(0, std::min<std::size_t>(digits.size(), static_cast<std::size_t>(e) + 1));
            whole.append(static_cast<std::size_t>(e) + 1 - whole.size(), '0');
            out += whole;
            if (d > e + 1) out += "." + digits.substr(static_cast<std::size_t>(e) + 1);
        } else {
            out += "." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
        }
    } else {
        out += digits.substr(0, 1);
        if (d > 1) out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
        out += exp;
    }
    return out;
}

// --- The values ---

float fromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// The same spread, fewer of each, where every access is checked (AddressSanitizer) or
// recorded (ThreadSanitizer: this test has no thread, and the whole sample took over ten
// minutes there on two busy cores).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool CHECKED_ACCESSES = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool CHECKED_ACCESSES = true;
#else
constexpr bool CHECKED_ACCESSES = false;
#endif
#else
constexpr bool CHECKED_ACCESSES = false;
#endif

std::size_t sampleCount(std::size_t normal) { return CHECKED_ACCESSES ? normal / 16 : normal; }

// Floats over every exponent (random bit patterns), subnormals, the largest values, halves
// at every decimal position of a field, and halves at the seventh significant digit.
std::vector<float> testValues() {
    std::mt19937 random(20240611);
    std::vector<float> v;
    auto add = [&](float x) {
        if (std::isfinite(x)) {
            v.push_back(x);
            v.push_back(-x);
        }
    };
    // Every exponent alike: random sign-free bit patterns.
    for (std::size_t i = 0; i < sampleCount(320000); ++i) add(fromBits(random() & 0x7FFFFFFFu));
    // Each exponent the same number of times, so the rare ones are all met.
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent)
        for (std::size_t i = 0; i < sampleCount(400); ++i)
            add(fromBits((exponent << 23) | (random() & 0x7FFFFFu)));
    // The ends of the range.
    for (std::uint32_t i = 0; i < sampleCount(2000); ++i) {
        add(fromBits(0x7F7FFFFFu - i));  // the largest values
        add(fromBits(i));                // the smallest subnormals
        add(fromBits(0x007FFFFFu - i));  // the largest subnormals
        add(fromBits(0x00800000u + i));  // the smallest normal values
    }
    // Halves at decimal position d: odd multiples of 2^-(d+1).
    for (int d = 0; d <= 40; ++d)
        for (std::size_t i = 0; i < sampleCount(2000); ++i) {
            const std::uint32_t odd = ((random() & 0xFFFFFFu) >> (random() % 24)) | 1u;
            add(std::ldexp(static_cast<float>(odd), -(d + 1)));
        }
    // Halves at the seventh significant digit: r / 2^k whose exact value has eight
    // significant digits ending in 5.
    for (int k = 0; k <= 11; ++k) {
        const double scale = std::pow(5.0, k);
        for (std::size_t i = 0; i < sampleCount(4000); ++i) {
            const double lo = std::ceil(1e7 / scale), hi = std::floor(1e8 / scale);
            if (lo > hi) break;
            std::uint64_t r = static_cast<std::uint64_t>(lo) +
                              random() % (static_cast<std::uint64_t>(hi - lo) + 1);
            r |= 1u;
            if (r >= (1u << 24) || static_cast<double>(r) * scale >= 1e8) continue;
            if (static_cast<std::uint64_t>(static_cast<double>(r) * scale) % 10 != 5) continue;
            add(std::ldexp(static_cast<float>(r), -k));
        }
    }
    // Small whole numbers and short decimals, the program's everyday values.
    for (std::size_t i = 0; i <= sampleCount(20000); ++i) {
        add(static_cast<float>(i));
        add(static_cast<float>(i) / 100);
        add(static_cast<float>(i) / 1000);
    }
    add(FLT_MAX);
    add(FLT_MIN);
    add(FLT_TRUE_MIN);
    return v;
}

TEST(NumberTextExact, MatchesTheExactExpansionOverEveryExponent) {
    const std::vector<float> values = testValues();
    ASSERT_GE(values.size(), sampleCount(1000000));
    // The decimal positions of the field shapes, and some beyond (12 and 13 on either side
    // of the most that a machine word holds for every float below 2^24).
    const int positions[] = {0, 1, 2, 3, 6, 12, 13, 45};
    std::size_t differences = 0;
    for (float x : values) {
        const std::string number = formatNumber(x);
        if (number != referenceNumber(x) && ++differences <= 20)
            ADD_FAILURE() << "formatNumber " << std::hexfloat << x << ": " << number << " vs "
                          << referenceNumber(x);
        const Expansion e = expand(x);
        for (int d : positions) {
            const std::string digits = roundedDecimalDigits(x, d);
            if (digits != referenceRounded(e, d) && ++differences <= 20)
                ADD_FAILURE() << "rounded at " << d << " " << std::hexfloat << x << ": " << digits
                              << " vs " << referenceRounded(e, d);
        }
    }
    EXPECT_EQ(differences, 0u);
}

// The digits that a field shows: its output without blanks, signs, separators and the
// grown-field mark, leading zeros dropped.
std::string shownDigits(const std::string& field) {
    std::string s;
    for (char c : field)
        if ((c >= '0' && c <= '9') || c == '.') s += c;
    const std::size_t nz = s.find_first_not_of('0');
    return nz == std::string::npos ? "" : s.substr(nz);
}

// What the reference puts there: whole digits, then "." and the decimals when the field
// has a point.
std::string referenceField(const Expansion& e, int decimals, bool point) {
    std::string digits = referenceRounded(e, decimals);
    if (digits.size() < static_cast<std::size_t>(decimals) + 1)
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    std::string out = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    if (point) out += "." + digits.substr(out.size());
    const std::size_t nz = out.find_first_not_of('0');
    return nz == std::string::npos ? "" : out.substr(nz);
}

TEST(NumberTextExact, EveryFieldShapeShowsTheReferenceDigits) {
    struct Shape {
        const char* tmpl;
        int decimals;
        bool point;
    } shapes[] = {
        {"#", 0, false},    {"##", 0, false},    {"###", 0, false},    {"####", 0, false},
        {"#.#", 1, true},   {"##.", 0, true},    {"###.", 0, true},    {"####.", 0, true},
        {"##.##", 2, true}, {"###.##", 2, true}, {"+#", 0, false},     {"+##", 0, false},
        {"+##.#", 1, true}, {"#+", 0, false},    {"##+", 0, false},    {"###+", 0, false},
        {"###########,", 0, false},
    };
    const std::vector<float> values = testValues();
    std::size_t differences = 0;
    // Every shape meets an even share of the values, each value one shape.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Shape& shape = shapes[i % std::size(shapes)];
        const float x = values[i];
        const std::string field = formatUsing(shape.tmpl, {x});
        const std::string expected = referenceField(expand(x), shape.decimals, shape.point);
        if (shownDigits(field) != expected && ++differences <= 20)
            ADD_FAILURE() << shape.tmpl << " " << std::hexfloat << x << ": " << field << " vs "
                          << expected;
    }
    EXPECT_EQ(differences, 0u);
}

}  // namespace
}  // namespace zel
