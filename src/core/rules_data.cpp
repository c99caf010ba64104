#include "rules_data.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "errors.h"

namespace zel {

extern const unsigned char RULES_DAT[];
extern const std::size_t RULES_DAT_SIZE;

RulesBlock parseRulesBlock(const std::string& stored) {
    RulesBlock block;
    std::size_t pos = 0;
    while (pos < stored.size()) {
        std::size_t end = stored.find('\n', pos);
        if (end == std::string::npos) end = stored.size();
        std::string line = stored.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = end + 1;
        if (line.empty()) continue;
        if (line[0] == '@') {
            block.startPoints.emplace_back(line.substr(1), block.bytes.size());
            continue;
        }
        block.bytes += line;
    }
    return block;
}

const RulesBlock& rulesData() {
    static const RulesBlock block = parseRulesBlock(
        std::string(reinterpret_cast<const char*>(RULES_DAT), RULES_DAT_SIZE));
    return block;
}

namespace {

const RulesBlock& blockOf(const Program& p) { return p.rules ? *p.rules : rulesData(); }

// Whether an item is a number of the data block's form.
bool parseDataNumber(const std::string& item, double& value) {
    if (item.empty()) {
        value = 0;
        return true;
    }
    if (item.size() >= 2 && item[0] == '&') {
        const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(item[1])));
        const int base = k == 'H' ? 16 : k == 'O' ? 8 : 0;
        if (base == 0 || item.size() == 2) return false;
        for (std::size_t i = 2; i < item.size(); ++i) {
            const int c = std::toupper(static_cast<unsigned char>(item[i]));
            const int d = std::isdigit(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
            if (d >= base) return false;
        }
        value = parseNumber(item);
        return true;
    }
    // The whole item must be one decimal number.
    if (scanDecimalNumber(item, 0) != item.size()) return false;
    std::size_t digits = 0;
    for (char c : item) digits += std::isdigit(static_cast<unsigned char>(c)) ? 1 : 0;
    if (digits > 256) return false;
    value = decimalValue(item);
    return true;
}

}  // namespace

void restoreData(Program& p, const std::string& startPoint) {
    for (const auto& [name, position] : blockOf(p).startPoints) {
        if (name == startPoint) {
            p.s.dataCursor = position;
            return;
        }
    }
    throw std::logic_error("no start point " + startPoint);
}

std::string readDataText(Program& p) {
    const std::string& b = blockOf(p).bytes;
    std::size_t& pos = p.s.dataCursor;
    if (pos >= b.size()) {
        raiseError(p, 4);
        return "";
    }
    if (b[pos] == '"') {
        const std::size_t close = b.find('"', pos + 1);
        if (close == std::string::npos) {
            std::string item = b.substr(pos + 1);
            pos = b.size();
            return item;
        }
        std::string item = b.substr(pos + 1, close - pos - 1);
        const std::size_t comma = b.find(',', close);
        pos = comma == std::string::npos ? b.size() : comma + 1;
        if (comma != close + 1 && !(comma == std::string::npos && close + 1 == b.size())) {
            raiseError(p, 4);
            return "";
        }
        return item;
    }
    const std::size_t comma = b.find(',', pos);
    std::string item = b.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    pos = comma == std::string::npos ? b.size() : comma + 1;
    return item;
}

float readDataNumber(Program& p) {
    const std::string& b = blockOf(p).bytes;
    std::size_t& pos = p.s.dataCursor;
    if (pos >= b.size()) {
        raiseError(p, 4);
        return 0;
    }
    const std::size_t comma = b.find(',', pos);
    const std::string item =
        b.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    double value = 0;
    if (!parseDataNumber(item, value)) {
        std::size_t digits = 0;
        for (char c : item) digits += std::isdigit(static_cast<unsigned char>(c)) ? 1 : 0;
        raiseError(p, digits > 256 ? 6 : 2);
        return 0;
    }
    if (std::fabs(value) > 3.4028235677973366e38) {
        raiseError(p, 6);
        return 0;
    }
    pos = comma == std::string::npos ? b.size() : comma + 1;
    return static_cast<float>(value);
}

}  // namespace zel
