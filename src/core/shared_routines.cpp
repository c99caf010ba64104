#include "shared_routines.h"

#include <cmath>

#include "errors.h"
#include "file_statements.h"
#include "print.h"

namespace zel {

float computeCharacteristicModifier(Program& p, float value) {
    if (!optionOn(p.state.options.secondEditionModifiers)) return 0;
    if (value < 1) return -3;
    if (value < 3) return -2;
    if (value < 6) return -1;
    if (value < 9) return 0;
    // From 9 up, each 3 points add one: 9 gives 1, 12 gives 2 and 14 gives 2.
    return std::floor((value - 9) / 3) + 1;
}

float decodeProfileDigit(Program&, std::string& digit) {
    if (digit == "0") return 0;
    const float n = parseNumber(digit);
    // Any positive number is taken as it reads, so "12" gives 12 just as "C" does.
    if (n > 0) return n;
    digit = upperCase(digit);
    if (digit.size() != 1) return 0;
    const char c = digit[0];
    if (c >= 'A' && c <= 'H') return static_cast<float>(c - 'A' + 10);
    if (c >= 'J' && c <= 'N') return static_cast<float>(c - 'J' + 18);
    if (c >= 'P' && c <= 'Z') return static_cast<float>(c - 'P' + 23);
    return 0;
}

std::string encodeProfileDigit(Program& p, float& value, std::source_location where) {
    // The test is written negated so that NaN fails it too.
    if (!(value >= -32768.5f && value < 32767.5f)) {
        raiseError(p, ErrorCode::Overflow, where);
        value = 0;
        return "0";
    }
    // Rounds to the nearest integer in the current rounding mode, which by default takes halves to
    // even: 10.5 gives 10, shown as A.
    value = std::nearbyint(value);
    const int v = static_cast<int>(value);
    if (v < 1) return "0";
    if (v <= 9) return std::string(1, static_cast<char>('0' + v));
    if (v <= 17) return std::string(1, static_cast<char>('A' + v - 10));
    if (v <= 22) return std::string(1, static_cast<char>('J' + v - 18));
    if (v <= 32) return std::string(1, static_cast<char>('P' + v - 23));
    return "Z";
}

void printJustified(Program& p, std::string& text, std::source_location where) {
    const std::size_t firstNonBlank = text.find_first_not_of(' ');
    text = firstNonBlank == std::string::npos ? "" : text.substr(firstNonBlank);
    const bool toFile = p.state.report.channel == OutputChannel::ReportFile;
    const std::size_t width = toFile ? 1000 : 78;
    std::vector<std::string> lines{text};
    while (lines.back().size() > width) {
        // A text that would need more than eleven lines raises SubscriptOutOfRange and prints
        // nothing.
        if (lines.size() == 11) {
            raiseError(p, ErrorCode::SubscriptOutOfRange, where);
            return;
        }
        std::string& last = lines.back();
        std::size_t pos = width;  // 1-based position of the blank that ends the line
        while (pos > 1 && last[pos - 1] != ' ') --pos;
        // A word longer than the line is cut at the width.
        if (pos == 1 && last[0] != ' ') pos = width;
        // The line keeps its last blank and the rest starts at the next word: with the last blank
        // at 0-based index 70, the line keeps 71 characters.
        std::string rest = last.substr(pos);
        last.resize(pos);
        lines.push_back(rest);
    }
    // The last line stays ragged. A line without a blank is skipped, because it has no blank that
    // could be widened.
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        std::string& line = lines[k];
        if (line.find(' ') == std::string::npos) continue;
        std::size_t missing = width > line.size() ? width - line.size() : 0;
        while (missing > 0) {
            // Each pass gives every blank one more blank beside it, working from the left, until
            // the line reaches the width.
            for (std::size_t i = 0; i < line.size() && missing > 0; ++i) {
                if (line[i] != ' ') continue;
                line.insert(i, 1, ' ');
                ++i;
                --missing;
            }
        }
    }
    for (const std::string& line : lines) {
        if (toFile)
            writeToFile(p, 1, line, true, where);
        else
            printScreen(p, {Text(" "), Text(line)}, true, where);
    }
}

void printJustifiedCopy(Program& p, std::string text, std::source_location where) {
    printJustified(p, text, where);
}

void printRatingBar(Program& p, float& value, std::source_location where) {
    if (value > 59) value = 59;
    std::string bar;
    const float thresholds[] = {5, 9, 13, 16, 20, 32};
    // Each whole unit of value adds an o and one blank for every threshold still above value. A
    // value of 2 gives o, six blanks, o and six blanks; dropping the last blank leaves 13
    // characters.
    for (int k = 1; k <= value; ++k) {
        bar += 'o';
        for (float t : thresholds)
            if (value < t) bar += ' ';
    }
    if (!bar.empty() && bar.back() == ' ') bar.pop_back();
    if (bar.size() > 59) bar.resize(59);
    const int length = static_cast<int>(bar.size());
    // The rest of the 59 columns is split with any odd column on the right: 14 characters leave 22
    // columns before the bar and 23 after it.
    const int a = (59 - length) / 2;
    const int b = 59 - length - a;
    if (p.state.report.channel == OutputChannel::ReportFile)
        printFile(p, {Skip(static_cast<float>(a)), Text(bar), Skip(static_cast<float>(b)),
                      Text(BOX_BAR)},
                  true, where);
    else
        printScreen(p, {Text(bar)}, true, where);
}

void printCentredInBox(Program& p, std::string& text, float widthF,
                       std::source_location where) {
    const int width = static_cast<int>(std::nearbyint(widthF));
    // The text is cut before the channel is checked, so it stays cut even when the error is
    // raised.
    if (static_cast<int>(text.size()) > width) text = text.substr(text.size() - width);
    const int length = static_cast<int>(text.size());
    // A width of 20 with 5 characters gives 7 blanks before the text and 8 after it.
    const int a = static_cast<int>(std::floor((width - length) / 2.0));
    const int b = width - a - length;
    if (p.state.report.channel != OutputChannel::ReportFile) {
        raiseError(p, ErrorCode::BadFileNameOrNumber, where);
        return;
    }
    printFile(p, {Text(BOX_BAR), Skip(static_cast<float>(a)), Text(text),
                  Skip(static_cast<float>(b)), Text(BOX_BAR)},
              true, where);
}

}  // namespace zel
