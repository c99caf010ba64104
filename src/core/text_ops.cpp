#include "text_ops.h"

#include <cmath>

#include "errors.h"

namespace zel {

namespace {
// The cutting operations work on rounded counts and positions and never fail. A value is
// limited to -limit..limit before it becomes an integer, which keeps every result as the
// unlimited arithmetic gives it for texts shorter than limit bytes; a NaN counts as 0.
constexpr float CUT_LIMIT = 1e15f;

long wholeCut(float x) {
    if (std::isnan(x)) return 0;
    const float r = std::nearbyint(x);
    return static_cast<long>(r < -CUT_LIMIT ? -CUT_LIMIT : r > CUT_LIMIT ? CUT_LIMIT : r);
}

// A rounded result that is zero is a plain zero: rounding -0.3 must not leave a sign that a
// template would print.
float plainZero(float rounded) { return rounded == 0 ? 0.0f : rounded; }

long clampCount(float n, std::size_t length) {
    long k = wholeCut(n);
    if (k < 0) k = 0;
    if (k > static_cast<long>(length)) k = static_cast<long>(length);
    return k;
}
}  // namespace

std::string takeLeft(const std::string& text, float n) {
    return text.substr(0, clampCount(n, text.size()));
}

std::string takeRight(const std::string& text, float n) {
    const long k = clampCount(n, text.size());
    return text.substr(text.size() - k);
}

std::string takeMiddle(const std::string& text, float startF, float nF) {
    long start = wholeCut(startF);
    long n = wholeCut(nF);
    const long length = static_cast<long>(text.size());
    if (start <= 0) {
        n = n + start - 1;
        start = 1;
    }
    if (n <= 0 || start > length) return "";
    if (start + n - 1 > length) n = length - start + 1;
    return text.substr(start - 1, n);
}

std::string takeMiddle(const std::string& text, float startF) {
    long start = wholeCut(startF);
    if (start < 1) start = 1;
    if (start > static_cast<long>(text.size())) return "";
    return text.substr(start - 1);
}

std::string makeCharacter(Program& p, float code, std::source_location where) {
    const double c = std::nearbyint(static_cast<double>(code));
    if (!(c >= 0 && c <= 255)) {  // a NaN fails too
        raiseError(p, 5, where);
        return "";
    }
    return std::string(1, static_cast<char>(static_cast<unsigned char>(c)));
}

float roundToInteger(Program& p, float x, std::source_location where) {
    if (!std::isfinite(x)) {
        raiseError(p, 6, where);
        return 0;
    }
    return plainZero(std::nearbyint(x));
}

int roundToShort(Program& p, float x, std::source_location where) {
    if (!(x >= -32768.5f && x < 32767.5f)) {
        raiseError(p, 6, where);
        return 0;
    }
    return static_cast<int>(std::nearbyint(x));
}

float roundDown(float x) { return plainZero(std::floor(x)); }

double raisePower(Program& p, double x, double y, std::source_location where) {
    if (x < 0 && y != std::floor(y)) {
        raiseError(p, 5, where);
        return 0;
    }
    return static_cast<double>(std::pow(static_cast<long double>(x), static_cast<long double>(y)));
}

}  // namespace zel
