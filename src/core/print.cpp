#include "print.h"

#include <cmath>

#include "console/cp437.h"
#include "errors.h"
#include "files.h"

namespace zel {

std::string usingText(Program& p, const std::string& tmpl, const std::vector<float>& values,
                      std::source_location where) {
    return formatUsing(
        tmpl, values, [&](ErrorCode code, std::source_location at) { raiseError(p, code, at); }, where);
}

std::string numberText(Program& p, float x, std::source_location where) {
    return formatNumber(
        x, [&](ErrorCode code, std::source_location at) { raiseError(p, code, at); }, where);
}

void printScreen(Program& p, const std::vector<PrintItem>& items, bool lineBreak,
                 std::source_location where) {
    p.console.printStatement(
        items, lineBreak,
        [&](ErrorCode code, std::source_location at) { raiseError(p, code, at); }, where);
}

void printFile(Program& p, const std::vector<PrintItem>& items, bool lineBreak,
               std::source_location where) {
    std::string line;
    for (const PrintItem& item : items) {
        switch (item.kind) {
            case PrintItem::Kind::Text:
                line += item.text;
                break;
            case PrintItem::Kind::Number:
                line += numberText(p, item.value, where) + " ";
                break;
            case PrintItem::Kind::Skip: {
                if (item.value < -32768.0f || item.value > 32767.0f) {
                    raiseError(p, ErrorCode::OutOfMemory, where);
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
                line += usingText(p, item.text, item.values, where);
                break;
        }
    }
    writeToFile(p, 1, line, lineBreak, where);
}

void print(Program& p, const std::vector<PrintItem>& items, bool lineBreak,
           std::source_location where) {
    if (p.state.report.channel == OutputChannel::ReportFile)
        printFile(p, items, lineBreak, where);
    else
        printScreen(p, items, lineBreak, where);
}

PrintItem boxText(std::string_view utf8) { return Text(cp437FromUtf8(utf8)); }

PrintItem boxUsing(std::string_view utf8, std::vector<float> values) {
    return Using(cp437FromUtf8(utf8), std::move(values));
}

void printBoxLine(Program& p, std::string_view utf8, std::source_location where) {
    print(p, {boxText(utf8)}, true, where);
}

}  // namespace zel
