#pragma once
// Number-to-text conversion: the plain number form, the 16-bit integer form and the
// template ("using") form.
#include <functional>
#include <source_location>
#include <string>
#include <vector>

#include "error_code.h"

namespace zel {

// Receives a runtime error and the source line of the operation that failed.
using ErrorFn = std::function<void(ErrorCode code, std::source_location where)>;

// A value beyond the single range or not a number is runtime error 6 (to onError) and
// prints as 0.
std::string formatNumber(float x, const ErrorFn& onError = {},
                         std::source_location where = std::source_location::current());
std::string formatInteger(int n);
// Formats the values by the template; runtime errors (5: no field, 13: text field) go
// to onError and end the formatting. A value beyond the single range or not a number is
// runtime error 6 and is formatted as 0.
std::string formatUsing(const std::string& tmpl, const std::vector<float>& values,
                        const ErrorFn& onError = {},
                        std::source_location where = std::source_location::current());

// The end of the longest decimal number starting at `pos` (optional sign, digits with at
// most one point, optional exponent with E or D); `pos` itself when no digit is there.
std::size_t scanDecimalNumber(const std::string& text, std::size_t pos);
// The value of such a number (a D exponent read as E).
double decimalValue(const std::string& number);

// The base of a "&H" (16) or "&O" (8) prefix at `pos`, either letter case; 0 for none.
int radixPrefixBase(const std::string& text, std::size_t pos);
// The value of a digit (0-9, A-F in either case) when it is below `base`; -1 otherwise.
int radixDigitValue(char c, int base);
// The end of the run of `base` digits starting at `pos`.
std::size_t scanRadixDigits(const std::string& text, std::size_t pos, int base);

// The largest single-precision value; a number read beyond it is an overflow.
constexpr double SINGLE_PRECISION_LIMIT = 3.4028235677973366e38;

// Text to number: reads as far as the text looks like a number, blanks skipped.
float parseNumber(const std::string& text);
std::string upperCase(std::string text);

}  // namespace zel
