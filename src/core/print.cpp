#include "print.h"

#include "console/cp437.h"
#include "errors.h"
#include "file_statements.h"

namespace zel {

namespace {

// The program's runtime errors, for the console's formatting and printing.
ErrorFn programErrors(Program& p) {
    return [&p](ErrorCode code, std::source_location at) { raiseError(p, code, at); };
}

// The report file as the target of a print statement: the bytes as they stand, with no
// fitting, wrapping, held state or column limit. The statement goes to the file in one
// write at its end: a runtime error of one of its items comes before any of its bytes.
class FileTarget final : public PrintTarget {
public:
    FileTarget(Program& p, std::source_location where) : p_(p), where_(where) {}
    void fittedText(const std::string& text) override { line_ += text; }
    void text(const std::string& text) override { line_ += text; }
    // Exactly that many blanks: unlike the screen's, no modulo and no line break.
    void skip(int count) override { line_.append(static_cast<std::size_t>(count), ' '); }
    // Zones are counted from the statement's own first byte, and at least one blank is
    // written.
    void zone() override {
        const std::size_t width = ZONE_WIDTH;
        line_.append(width - line_.size() % width, ' ');
    }
    void end(bool lineBreak) override { writeToFile(p_, 1, line_, lineBreak, where_); }

private:
    Program& p_;
    std::source_location where_;
    std::string line_;
};

}  // namespace

std::string usingText(Program& p, const std::string& tmpl, const std::vector<float>& values,
                      std::source_location where) {
    return formatUsing(tmpl, values, programErrors(p), where);
}

std::string numberText(Program& p, float x, std::source_location where) {
    return formatNumber(x, programErrors(p), where);
}

namespace {

void printScreenItems(Program& p, std::span<const PrintItem> items, bool lineBreak,
                      std::source_location where) {
    p.console.printStatement(items, lineBreak, programErrors(p), where);
}

void printFileItems(Program& p, std::span<const PrintItem> items, bool lineBreak,
                    std::source_location where) {
    FileTarget target(p, where);
    printItems(items, lineBreak, target, programErrors(p), where);
}

void printItemsOn(Program& p, std::span<const PrintItem> items, bool lineBreak,
                  std::source_location where) {
    if (p.state.report.channel == OutputChannel::ReportFile)
        printFileItems(p, items, lineBreak, where);
    else
        printScreenItems(p, items, lineBreak, where);
}

}  // namespace

void print(Program& p, std::initializer_list<PrintItem> items, bool lineBreak, std::source_location where) {
    printItemsOn(p, {items.begin(), items.size()}, lineBreak, where);
}

void print(Program& p, const std::vector<PrintItem>& items, bool lineBreak, std::source_location where) {
    printItemsOn(p, items, lineBreak, where);
}

void printScreen(Program& p, std::initializer_list<PrintItem> items, bool lineBreak,
                 std::source_location where) {
    printScreenItems(p, {items.begin(), items.size()}, lineBreak, where);
}

void printScreen(Program& p, const std::vector<PrintItem>& items, bool lineBreak,
                 std::source_location where) {
    printScreenItems(p, items, lineBreak, where);
}

void printFile(Program& p, std::initializer_list<PrintItem> items, bool lineBreak,
               std::source_location where) {
    printFileItems(p, {items.begin(), items.size()}, lineBreak, where);
}

void printFile(Program& p, const std::vector<PrintItem>& items, bool lineBreak,
               std::source_location where) {
    printFileItems(p, items, lineBreak, where);
}

PrintItem boxText(std::string_view utf8) { return Text(cp437FromUtf8(utf8)); }

PrintItem boxUsing(std::string_view utf8, std::vector<float> values) {
    return Using(cp437FromUtf8(utf8), std::move(values));
}

void printBoxLine(Program& p, std::string_view utf8, std::source_location where) {
    print(p, {boxText(utf8)}, true, where);
}

}  // namespace zel
