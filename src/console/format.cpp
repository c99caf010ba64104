/*
 * Converts numbers to text and text to numbers for the console. formatNumber rounds to seven
 * significant digits, drops trailing zeros and picks a fixed or an E form from the exponent.
 * formatUsing walks a template and copies its literal text; for each field read by parseField,
 * formatField formats the next value with digits from roundedDecimalDigits, and the template
 * starts over while values remain.
 */
#include "format.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <algorithm>

#include "exact_decimal.h"

namespace zel {

std::string formatNumber(float x, const ErrorFn& onError, std::source_location where) {
    if (!std::isfinite(x)) {
        if (onError) onError(ErrorCode::Overflow, where);
        x = 0;
    }
    // Zero skips the digit work; its leading blank is the sign position that every non-negative
    // result keeps.
    if (x == 0.0f) return " 0";
    const SignificantDigits significant = sevenSignificantDigits(x);
    const bool negative = x < 0;
    std::string digits(significant.digits, sizeof significant.digits);
    const int e = significant.exponent;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int d = static_cast<int>(digits.size());

    std::string out = negative ? "-" : " ";
    // The fixed form holds up to seven whole digits and eight places after the point: 1234567 (e
    // 6) prints " 1234567" and 0.001 (e -3, d 1) prints " .001". 12345678 prints " 1.234568E+07",
    // and 1E-08 (e - d = -9) takes the E form.
    if (e <= 6 && e - d >= -8) {
        if (e >= 0) {
            std::string whole = digits.substr(0, std::min<size_t>(digits.size(), e + 1));
            while (static_cast<int>(whole.size()) < e + 1) whole += '0';
            out += whole;
            if (d > e + 1) out.append(".").append(digits, e + 1);
        } else {
            // Below 1 there is no leading zero: -e-1 zeros follow the point, so e -3 puts two
            // zeros before the digits, as ".001".
            out.append(".").append(-e - 1, '0').append(digits);
        }
    } else {
        out += digits.substr(0, 1);
        if (d > 1) out.append(".").append(digits, 1);
        const std::string exponent = std::to_string(std::abs(e));
        out += e < 0 ? "E-" : "E+";
        if (exponent.size() < 2) out += '0';
        out += exponent;
    }
    return out;
}

std::string formatInteger(int n) {
    std::string digits = std::to_string(n < 0 ? -static_cast<long>(n) : n);
    return (n < 0 ? "-" : " ") + digits;
}

namespace {

// One numeric field of a template: integerPositions counts every '#' and ',' before the point, so
// commas take up width just as digits do; decimals counts the '#' after it.
struct Field {
    bool leadingPlus = false;
    int integerPositions = 0;
    bool thousands = false;
    bool point = false;
    int decimals = 0;
    char trailingSign = 0;  // '+', '-' or 0
};

// A '.' never starts a field, so in ".##" the point is copied as text and the field begins at the
// first '#'.
bool isFieldStart(const std::string& t, size_t pos) {
    if (t[pos] == '#') return true;
    return t[pos] == '+' && pos + 1 < t.size() && t[pos + 1] == '#';
}

Field parseField(const std::string& t, size_t& pos) {
    Field f;
    if (t[pos] == '+') {
        f.leadingPlus = true;
        ++pos;
    }
    while (pos < t.size() && (t[pos] == '#' || t[pos] == ',')) {
        if (t[pos] == ',') f.thousands = true;
        ++f.integerPositions;
        ++pos;
    }
    if (pos < t.size() && t[pos] == '.') {
        f.point = true;
        ++pos;
        while (pos < t.size() && t[pos] == '#') {
            ++f.decimals;
            ++pos;
        }
    }
    if (pos < t.size() && (t[pos] == '+' || t[pos] == '-') && t[pos - 1] == '#') {
        f.trailingSign = t[pos];
        ++pos;
    }
    return f;
}

// The digits of |v| rounded half away from zero at `decimals`: the whole part without
// leading zeros ("" below 1) and exactly `decimals` fraction digits.
void roundedDigits(float v, int decimals, std::string& whole, std::string& fraction) {
    std::string kept = roundedDecimalDigits(v, decimals);
    // Left zeros keep at least one digit before the last `decimals`: 0.05 at 2 decimals gives "5",
    // padded to "005", so whole is "0" (then cleared) and fraction is "05".
    if (kept.size() < static_cast<std::size_t>(decimals) + 1)
        kept.insert(0, static_cast<std::size_t>(decimals) + 1 - kept.size(), '0');
    whole = kept.substr(0, kept.size() - static_cast<std::size_t>(decimals));
    fraction = kept.substr(whole.size());
    if (whole == "0") whole.clear();
}

std::string formatField(const Field& f, float v) {
    // The sign comes from v itself, so a negative value that rounds to zero still shows its minus:
    // -0.004 in "#.##" prints "-.00".
    const bool negative = std::signbit(v);
    std::string whole, fraction;
    roundedDigits(v, f.decimals, whole, fraction);
    if (f.thousands && whole.size() > 3) {
        std::string grouped;
        const int n = static_cast<int>(whole.size());
        for (int i = 0; i < n; ++i) {
            grouped += whole[i];
            if ((n - 1 - i) % 3 == 0 && i != n - 1) grouped += ',';
        }
        whole = grouped;
    }
    // Without a leading or trailing sign position, the minus takes up one of the integer
    // positions.
    const bool signInField = negative && !f.leadingPlus && f.trailingSign == 0;
    int needed = static_cast<int>(whole.size()) + (signInField ? 1 : 0);
    // A value without integer digits gets a "0" only where an integer position is still
    // free: in a one-position field a negative value's "-" has taken it ("-" for -0.4 in
    // "#", as "-.5" for -0.5 in "#.#").
    bool zero = false;
    if (whole.empty() && needed < f.integerPositions) {
        zero = true;
        ++needed;
    }
    std::string out;
    // A value too wide for the field is still printed whole, with '%' in front: 1234 in "##" gives
    // "%1234".
    if (needed > f.integerPositions) out += '%';
    if (f.leadingPlus) out += negative ? '-' : '+';
    if (needed < f.integerPositions) out.append(f.integerPositions - needed, ' ');
    if (signInField) out += '-';
    if (zero) out += '0';
    out += whole;
    if (f.point) out += "." + fraction;
    if (f.trailingSign == '+') out += negative ? '-' : '+';
    if (f.trailingSign == '-') out += negative ? '-' : ' ';
    return out;
}

}  // namespace

std::string formatUsing(const std::string& tmpl, const std::vector<float>& values,
                        const ErrorFn& onError, std::source_location where) {
    auto fail = [&](ErrorCode code) {
        if (onError) onError(code, where);
    };
    // This first pass skips each '_' with the character it escapes and checks that a field exists;
    // without a field, the restart at the template's end would never use a value and the loop
    // below would not end.
    bool anyField = false;
    for (size_t i = 0; i < tmpl.size(); ++i) {
        if (tmpl[i] == '_') {
            ++i;
            continue;
        }
        if (isFieldStart(tmpl, i)) anyField = true;
    }
    std::string out;
    if (!anyField) {
        fail(ErrorCode::IllegalFunctionCall);
        return out;
    }
    size_t pos = 0;
    size_t next = 0;
    while (true) {
        while (pos < tmpl.size() && !isFieldStart(tmpl, pos)) {
            const char c = tmpl[pos];
            if (c == '_') {
                if (pos + 1 < tmpl.size()) out += tmpl[pos + 1];
                pos += 2;
                continue;
            }
            // A text-field character is error 13 only while values remain; once they are used up,
            // the text after the last field is copied as it stands.
            if ((c == '&' || c == '!' || c == '\\') && next < values.size()) {
                fail(ErrorCode::TypeMismatch);
                return out;
            }
            out += c;
            ++pos;
        }
        // At the template's end with values left, formatting starts over from the beginning: "#"
        // with the values 1, 2 and 3 gives "123".
        if (pos >= tmpl.size()) {
            if (next >= values.size()) return out;
            pos = 0;
            continue;
        }
        // Output stops at the first field that has no value left, so literal text before that
        // field is still printed.
        if (next >= values.size()) return out;
        const Field f = parseField(tmpl, pos);
        float v = values[next++];
        if (!std::isfinite(v)) {
            fail(ErrorCode::Overflow);
            v = 0;
        }
        out += formatField(f, v);
    }
}

int radixPrefixBase(const std::string& text, std::size_t pos) {
    if (pos + 1 >= text.size() || text[pos] != '&') return 0;
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos + 1])));
    return kind == 'H' ? 16 : kind == 'O' ? 8 : 0;
}

int radixDigitValue(char c, int base) {
    const int u = std::toupper(static_cast<unsigned char>(c));
    const int d = std::isdigit(u) ? u - '0' : (u >= 'A' && u <= 'F') ? u - 'A' + 10 : -1;
    return d < base ? d : -1;
}

std::size_t scanRadixDigits(const std::string& text, std::size_t pos, int base) {
    while (pos < text.size() && radixDigitValue(text[pos], base) >= 0) ++pos;
    return pos;
}

float parseNumber(const std::string& text) {
    std::string s;
    // Blanks and tabs are dropped wherever they stand, so "1 2" reads as 12.
    for (char c : text)
        if (c != ' ' && c != '\t') s += c;
    if (s.size() >= 2 && s[0] == '&') {
        // Binary numbers are read here, but typed entry and the files do not take them.
        const bool binary = std::toupper(static_cast<unsigned char>(s[1])) == 'B';
        const int base = binary ? 2 : radixPrefixBase(s, 0);
        if (base == 0) return 0.0f;
        long long value = 0;
        for (size_t i = 2; i < s.size(); ++i) {
            const int d = radixDigitValue(s[i], base);
            if (d < 0) break;
            value = value * base + d;
            // Reading stops once the value passes 32 bits, which keeps value * base + d well
            // inside long long.
            if (value > 0xFFFFFFFFLL) break;
        }
        // Small values read as a 16-bit pattern, larger ones as a 32-bit pattern.
        if (value <= 0xFFFF) return static_cast<float>(static_cast<short>(value));
        return static_cast<float>(static_cast<int>(static_cast<unsigned>(value)));
    }
    const std::size_t end = scanDecimalNumber(s, 0);
    if (end == 0) return 0.0f;
    return static_cast<float>(decimalValue(s.substr(0, end)));
}

std::size_t scanDecimalNumber(const std::string& s, std::size_t pos) {
    std::size_t i = pos;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false, point = false;
    while (i < s.size()) {
        if (std::isdigit(static_cast<unsigned char>(s[i]))) {
            digits = true;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digits) return pos;
    // A NUL byte is no exponent letter, though strchr finds the string's own terminator.
    if (i < s.size() && s[i] != '\0' && std::strchr("EeDd", s[i])) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const std::size_t firstDigit = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        // An exponent letter with no digits after it is not taken: in "1E" the number ends before
        // the E.
        if (j > firstDigit) i = j;
    }
    return i;
}

double decimalValue(const std::string& number) {
    std::string n = number;
    for (char& c : n)
        if (c == 'D' || c == 'd') c = 'e';
    return std::strtod(n.c_str(), nullptr);
}

std::string upperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace zel
