/*
 * Turns the stored rules text into one joined byte string, splits it once into items, and resolves
 * each named start point to an item index, so that every later read is a look-up. rulesData parses
 * the built-in block once per process, and a program's own block takes its place when it has one.
 * restoreData moves the program's data cursor to a start point. Each text or number read then
 * takes the item under the cursor and moves the cursor on, raising OutOfData past the last item.
 */
#include "rules_data.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "console/format.h"
#include "errors.h"

namespace zel {

extern const unsigned char RULES_DAT[];
extern const std::size_t RULES_DAT_SIZE;

namespace {

// Splits the joined bytes into items the way a text read takes them, so that every read
// afterwards is a look-up.
std::vector<RulesItem> indexItems(const std::string& b) {
    std::vector<RulesItem> items;
    items.reserve(b.size() / 8);
    std::size_t pos = 0;
    while (pos < b.size()) {
        RulesItem item;
        item.start = static_cast<std::uint32_t>(pos);
        std::size_t next;
        // A quoted item's text runs to the next quote, and the next item begins after the first
        // comma past that quote. For the bytes "ab"x,5 the text is ab, the item is malformed
        // because x stands between the quote and the comma, and 5 is the next item.
        if (b[pos] == '"') {
            const std::size_t close = b.find('"', pos + 1);
            const std::size_t textEnd = close == std::string::npos ? b.size() : close;
            item.textStart = static_cast<std::uint32_t>(pos + 1);
            item.textLength = static_cast<std::uint32_t>(textEnd - pos - 1);
            if (close == std::string::npos) {
                next = b.size();
            } else {
                const std::size_t comma = b.find(',', close);
                next = comma == std::string::npos ? b.size() : comma + 1;
                // A closing quote that is the block's last byte is well formed, and an unclosed
                // quote takes the rest of the block without being malformed.
                item.malformed =
                    comma != close + 1 && !(comma == std::string::npos && close + 1 == b.size());
            }
        } else {
            const std::size_t comma = b.find(',', pos);
            const std::size_t textEnd = comma == std::string::npos ? b.size() : comma;
            item.textStart = static_cast<std::uint32_t>(pos);
            item.textLength = static_cast<std::uint32_t>(textEnd - pos);
            // A comma that ends the block starts no further item: "a," gives one item, while ",,"
            // gives two empty ones.
            next = comma == std::string::npos ? b.size() : comma + 1;
        }
        items.push_back(item);
        pos = next;
    }
    return items;
}

}  // namespace

RulesBlock parseRulesBlock(std::string_view stored) {
    RulesBlock block;
    block.bytes.reserve(stored.size());
    std::vector<std::pair<std::string, std::size_t>> startBytes;
    std::size_t pos = 0;
    while (pos < stored.size()) {
        std::size_t end = stored.find('\n', pos);
        if (end == std::string_view::npos) end = stored.size();
        std::string_view line = stored.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        if (line.empty()) continue;
        // The start point takes the byte offset at which the following line's bytes will be
        // appended.
        if (line[0] == '@') {
            startBytes.emplace_back(std::string(line.substr(1)), block.bytes.size());
            continue;
        }
        block.bytes += line;
    }
    block.items = indexItems(block.bytes);
    // A start point names the first item that begins at or after its byte position.
    for (auto& [name, byte] : startBytes) {
        // Lower-bound search over the item starts: with items at bytes 0, 3 and 6, a start point
        // at byte 3 gives index 1, and one past the last item gives items.size(), where the first
        // read raises OutOfData.
        std::size_t index = 0, high = block.items.size();
        while (index < high) {
            const std::size_t mid = (index + high) / 2;
            if (block.items[mid].start < byte)
                index = mid + 1;
            else
                high = mid;
        }
        block.startPoints.emplace_back(std::move(name), index);
    }
    return block;
}

const RulesBlock& rulesData() {
    static const RulesBlock block = parseRulesBlock(
        std::string_view(reinterpret_cast<const char*>(RULES_DAT), RULES_DAT_SIZE));
    return block;
}

namespace {

const RulesBlock& blockOf(const Program& p) { return p.rules ? *p.rules : rulesData(); }

// A whole number of up to seven digits with an optional sign: most of the block's numbers,
// exact in a float and converted here without the general parser.
bool shortWholeNumber(std::string_view item, double& value) {
    // The caller has already refused an empty item, so item[0] exists. Seven digits stay below
    // 10000000, so the value is exact in a float, and a lone sign has no digits and fails.
    const bool sign = item[0] == '+' || item[0] == '-';
    const std::size_t digits = item.size() - (sign ? 1 : 0);
    if (digits == 0 || digits > 7) return false;
    long n = 0;
    for (std::size_t i = sign ? 1 : 0; i < item.size(); ++i) {
        if (item[i] < '0' || item[i] > '9') return false;
        n = n * 10 + (item[i] - '0');
    }
    value = item[0] == '-' ? -static_cast<double>(n) : static_cast<double>(n);
    return true;
}

// Whether an item is a number of the data block's form.
bool parseDataNumber(std::string_view item, double& value) {
    if (item.empty()) {
        value = 0;
        return true;
    }
    if (shortWholeNumber(item, value)) return true;
    // The radix prefix is the first two characters. An unrecognised prefix (base 0) fails, as does
    // a prefix with no digits after it or any later character that is no digit of that base.
    if (item.size() >= 2 && item[0] == '&') {
        const std::string text(item);
        const int base = radixPrefixBase(text, 0);
        if (base == 0 || item.size() == 2) return false;
        if (scanRadixDigits(text, 2, base) != text.size()) return false;
        value = parseNumber(text);
        return true;
    }
    // The whole item must be one decimal number.
    const std::string text(item);
    if (scanDecimalNumber(text, 0) != text.size()) return false;
    std::size_t digits = 0;
    for (char c : item) digits += std::isdigit(static_cast<unsigned char>(c)) ? 1 : 0;
    // An item of over 256 digits fails here, and readDataNumber counts the digits again to report
    // Overflow instead of SyntaxError.
    if (digits > 256) return false;
    value = decimalValue(text);
    return true;
}

}  // namespace

void restoreData(Program& p, std::string_view startPoint) {
    for (const auto& [name, item] : blockOf(p).startPoints) {
        if (name == startPoint) {
            // When a name is repeated, the first one wins.
            p.state.dataCursor = item;
            return;
        }
    }
    // An unknown name is an error in the code, thrown as an exception rather than raised as a
    // program error.
    throw std::logic_error("no start point " + std::string(startPoint));
}

std::string_view readDataText(Program& p, std::source_location where) {
    const RulesBlock& block = blockOf(p);
    std::size_t& cursor = p.state.dataCursor;
    if (cursor >= block.items.size()) {
        raiseError(p, ErrorCode::OutOfData, where);
        return "";
    }
    // The cursor moves past even a malformed item, so the next read takes the item after it.
    const RulesItem& item = block.items[cursor++];
    if (item.malformed) {
        raiseError(p, ErrorCode::OutOfData, where);
        return "";
    }
    return std::string_view(block.bytes).substr(item.textStart, item.textLength);
}

float readDataNumber(Program& p, std::source_location where) {
    const RulesBlock& block = blockOf(p);
    std::size_t& cursor = p.state.dataCursor;
    if (cursor >= block.items.size()) {
        raiseError(p, ErrorCode::OutOfData, where);
        return 0;
    }
    // A number item is everything up to the next comma, quotes included (which makes a
    // quoted item a syntax error).
    const std::string& b = block.bytes;
    const std::size_t start = block.items[cursor].start;
    const std::size_t comma = b.find(',', start);
    const std::string_view item = std::string_view(b).substr(
        start, comma == std::string::npos ? std::string::npos : comma - start);
    double value = 0;
    if (!parseDataNumber(item, value)) {
        std::size_t digits = 0;
        for (char c : item) digits += std::isdigit(static_cast<unsigned char>(c)) ? 1 : 0;
        raiseError(p, digits > 256 ? ErrorCode::Overflow : ErrorCode::SyntaxError, where);
        return 0;
    }
    if (std::fabs(value) > SINGLE_PRECISION_LIMIT) {
        raiseError(p, ErrorCode::Overflow, where);
        return 0;
    }
    // A failed number read leaves the cursor where it was; only a parsed number that fits moves it
    // on.
    ++cursor;
    return static_cast<float>(value);
}

}  // namespace zel
