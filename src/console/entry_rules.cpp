/*
 * Checks a line being typed, keystroke by keystroke, as a number entry or a text entry, so partial
 * entries such as "", "-", "&" or "1E" pass. A number passes if it is a radix-prefixed pattern or
 * a decimal with at most eight significant digits and a magnitude within the single-precision
 * range. textEntryValue then takes a text entry's value by stripping its quotes.
 */
#include "entry_rules.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "format.h"

namespace zel {

bool acceptableNumberEntry(const std::string& e) {
    if (e.empty()) return true;
    size_t i = 0;
    if (e[0] == '&') {
        if (e.size() == 1) return true;
        // A base of 0 means the characters after "&" name no known radix; the digits start after
        // the two-character prefix.
        const int base = radixPrefixBase(e, 0);
        if (base == 0) return false;
        // At most a 32-bit pattern: 8 hexadecimal or 11 octal digits.
        if (e.size() - 2 > (base == 16 ? 8u : 11u)) return false;
        // Every remaining character must be a digit of that base, so the scan has to reach the end
        // of the entry.
        return scanRadixDigits(e, 2, base) == e.size();
    }
    if (e[i] == '-') ++i;
    std::string integerDigits, fractionDigits;
    bool point = false;
    while (i < e.size() && (std::isdigit(static_cast<unsigned char>(e[i])) || e[i] == '.')) {
        if (e[i] == '.') {
            if (point) return false;
            point = true;
        } else if (point) {
            fractionDigits += e[i];
        } else {
            // A 0 may start the integer part only if nothing follows it but the point: "0.5"
            // passes, "05" stops at the second digit.
            if (integerDigits == "0") return false;  // a leading 0 only before the point
            integerDigits += e[i];
        }
        ++i;
    }
    if (i < e.size()) {
        const char x = e[i];
        if (x != 'E' && x != 'e' && x != 'D' && x != 'd') return false;
        // An exponent letter needs a mantissa digit before it: "E5" and "-.E" fail, "1E" and "1E-"
        // pass as unfinished entries.
        if (integerDigits.empty() && fractionDigits.empty()) return false;
        ++i;
        if (i < e.size() && (e[i] == '+' || e[i] == '-')) ++i;
        while (i < e.size()) {
            if (!std::isdigit(static_cast<unsigned char>(e[i]))) return false;
            ++i;
        }
    }
    // Leading zeros after "0." are not significant: "0.000123" counts three digits, "123456.789"
    // counts nine and fails.
    if (point) {
        std::string digits;
        if (integerDigits.empty() || integerDigits == "0") {
            const size_t nz = fractionDigits.find_first_not_of('0');
            digits = nz == std::string::npos ? "" : fractionDigits.substr(nz);
        } else {
            digits = integerDigits + fractionDigits;
        }
        if (digits.size() > 8) return false;
    }
    std::string n;
    // strtod reads only "e" as the exponent letter, so a "D" exponent is rewritten before the
    // magnitude check.
    for (char c : e) n += (c == 'D' || c == 'd') ? 'e' : c;
    const double v = std::strtod(n.c_str(), nullptr);
    // Typed entry stops at the limit as seven digits write it, a little below the
    // single-precision limit itself.
    if (std::fabs(v) > 3.402823e38) return false;
    return true;
}

bool acceptableTextEntry(const std::string& e) {
    // A quoted entry may hold commas; it passes while unclosed or when its closing quote is the
    // last character.
    if (!e.empty() && e[0] == '"') {
        const size_t close = e.find('"', 1);
        return close == std::string::npos || close == e.size() - 1;
    }
    return e.find(',') == std::string::npos;
}

std::string textEntryValue(const std::string& e) {
    // An entry with no closing quote yields everything after the opening quote.
    if (!e.empty() && e[0] == '"') {
        const size_t close = e.find('"', 1);
        return e.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return e;
}

}  // namespace zel
