#include "print.h"

#include <cmath>

#include "errors.h"
#include "files.h"

namespace zel {

std::string usingText(Program& p, const std::string& tmpl, const std::vector<float>& values) {
    return formatUsing(tmpl, values, [&](int code) { raiseError(p, code); });
}

std::string numberText(Program& p, float x) {
    return formatNumber(x, [&](int code) { raiseError(p, code); });
}

void printScreen(Program& p, const std::vector<PrintItem>& items, bool lineBreak) {
    p.console.printStatement(items, lineBreak);
}

void printFile(Program& p, const std::vector<PrintItem>& items, bool lineBreak) {
    std::string line;
    for (const PrintItem& item : items) {
        switch (item.kind) {
            case PrintItem::Kind::Text:
                line += item.text;
                break;
            case PrintItem::Kind::Number:
                line += numberText(p, item.value) + " ";
                break;
            case PrintItem::Kind::Skip: {
                if (item.value < -32768.0f || item.value > 32767.0f) {
                    raiseError(p, 7);
                    break;
                }
                const long n = static_cast<long>(std::nearbyint(item.value));
                if (n > 0) line.append(static_cast<std::size_t>(n), ' ');
                break;
            }
            case PrintItem::Kind::Zone:
                line += std::string(14 - line.size() % 14, ' ');
                break;
            case PrintItem::Kind::Template:
                line += usingText(p, item.text, item.values);
                break;
        }
    }
    writeToFile(p, 1, line, lineBreak);
}

void print(Program& p, const std::vector<PrintItem>& items, bool lineBreak) {
    if (p.s.report.channel == 1)
        printFile(p, items, lineBreak);
    else
        printScreen(p, items, lineBreak);
}

}  // namespace zel
