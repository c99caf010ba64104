#pragma once
// Decimal digits of single-precision values, computed from their exact binary value.
#include <string>

namespace zel {

// The decimal digits (no sign, no point, no leading zeros; "0" for zero) of the finite
// value |x| x 10^decimals rounded to an integer, halves away from zero: so the last
// `decimals` digits are the decimals of |x| rounded at that position.
std::string roundedDecimalDigits(float x, int decimals);

// |x| (finite, not zero) rounded to 7 significant digits, halves to even: the 7 digits
// and the decimal exponent of the first one (|x| ~ d.dddddd x 10^exponent).
struct SignificantDigits {
    char digits[7];
    int exponent;
};
SignificantDigits sevenSignificantDigits(float x);

}  // namespace zel
