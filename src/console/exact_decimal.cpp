#include "exact_decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace zel {

namespace {

// A non-negative integer of any size, least significant 32 bits first. Big enough for a
// float's whole binary value scaled by any power of ten, where a machine word is not.
class BigNumber {
public:
    explicit BigNumber(std::uint32_t v) { limbs_.push_back(v); }

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t t = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    void multiplyByPowerOfTen(int n) {
        constexpr std::uint32_t BILLION = 1000000000;
        for (; n >= 9; n -= 9) multiply(BILLION);
        std::uint32_t rest = 1;
        for (; n > 0; --n) rest *= 10;
        if (rest != 1) multiply(rest);
    }

    void shiftLeft(int bits) {
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0u);
        const int s = bits % 32;
        if (s == 0) return;
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - s);
            limb = (limb << s) | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }

    // Divides by 2^bits and rounds a remainder of one half or more up.
    void shiftRightRoundingHalfUp(int bits) {
        const int half = bits - 1;
        const std::size_t halfLimb = static_cast<std::size_t>(half / 32);
        const bool roundUp = halfLimb < limbs_.size() && ((limbs_[halfLimb] >> (half % 32)) & 1u) != 0;
        const std::size_t whole = static_cast<std::size_t>(bits / 32);
        if (whole >= limbs_.size()) {
            limbs_.assign(1, 0u);
        } else {
            limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
            const int s = bits % 32;
            if (s != 0) {
                for (std::size_t i = 0; i < limbs_.size(); ++i) {
                    const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << (32 - s) : 0u;
                    limbs_[i] = (limbs_[i] >> s) | high;
                }
            }
        }
        if (roundUp) addOne();
    }

    std::string decimalDigits() const {
        constexpr std::uint32_t BILLION = 1000000000;
        std::vector<std::uint32_t> n = limbs_;
        std::vector<std::uint32_t> groups;  // base 10^9, least significant first
        while (!(n.size() == 1 && n[0] == 0) && !n.empty()) {
            std::uint64_t rest = 0;
            for (std::size_t i = n.size(); i-- > 0;) {
                const std::uint64_t t = (rest << 32) | n[i];
                n[i] = static_cast<std::uint32_t>(t / BILLION);
                rest = t % BILLION;
            }
            groups.push_back(static_cast<std::uint32_t>(rest));
            while (n.size() > 1 && n.back() == 0) n.pop_back();
        }
        if (groups.empty()) return "0";
        std::string out = std::to_string(groups.back());
        for (std::size_t i = groups.size() - 1; i-- > 0;) {
            const std::string g = std::to_string(groups[i]);
            out.append(9 - g.size(), '0');
            out += g;
        }
        return out;
    }

private:
    void addOne() {
        for (std::uint32_t& limb : limbs_)
            if (++limb != 0) return;
        limbs_.push_back(1);
    }

    std::vector<std::uint32_t> limbs_;
};

}  // namespace

std::string roundedDecimalDigits(float x, int decimals) {
    // |x| = mantissa x 2^exponent exactly, with a mantissa of at most 24 bits.
    int exponent = 0;
    const float fraction = std::frexp(std::fabs(x), &exponent);
    constexpr int MANTISSA_BITS = 24;
    const auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, MANTISSA_BITS));
    exponent -= MANTISSA_BITS;
    // The everyday case, a value below 2^24 with a dozen decimals at most: the scaled
    // value (under 2^24 x 10^12 < 2^64) and its rounding fit in a machine word.
    constexpr int WORD_DECIMALS = 12;
    constexpr int WORD_BITS = 64;
    if (decimals <= WORD_DECIMALS && exponent <= 0 && exponent > -WORD_BITS) {
        std::uint64_t scaled = mantissa;
        for (int d = 0; d < decimals; ++d) scaled *= 10;
        std::uint64_t rounded = scaled;
        if (exponent < 0) {
            const int bits = -exponent;
            rounded = (scaled >> bits) + ((scaled >> (bits - 1)) & 1u);
        }
        char buf[24];
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, rounded).ptr);
    }
    BigNumber n(mantissa);
    n.multiplyByPowerOfTen(decimals);
    if (exponent >= 0)
        n.shiftLeft(exponent);
    else
        n.shiftRightRoundingHalfUp(-exponent);
    return n.decimalDigits();
}

SignificantDigits sevenSignificantDigits(float x) {
    // The shortest exact form is not wanted here: with a precision, to_chars rounds the
    // exact binary value, halves to even, and is exact for every double.
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<double>(x)),
                                      std::chars_format::scientific, 6);
    // buf: d.dddddde[+-]xx
    SignificantDigits s{};
    s.digits[0] = buf[0];
    for (int i = 0; i < 6; ++i) s.digits[i + 1] = buf[i + 2];
    std::from_chars(buf + 9 + (buf[9] == '+' ? 1 : 0), result.ptr, s.exponent);
    return s;
}

}  // namespace zel
