#include "errors.h"

#include <map>

#include "program.h"

namespace zel {

std::string errorMessage(int code) {
    static const std::map<int, std::string> messages = {
        {2, "Syntax error"},
        {4, "Out of DATA"},
        {5, "Illegal function call"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {13, "Type mismatch"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {62, "Input past end of file"},
        {64, "Bad file name"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {75, "Path/File access error"},
        {76, "Path not found"},
    };
    auto it = messages.find(code);
    return it == messages.end() ? "Unprintable error" : it->second;
}

void raiseError(Program& p, int code, std::source_location where) {
    ++p.errorCount;
    const std::string caption = "Unhandled Error #" + std::to_string(code);
    const std::string text = "Line: " + std::to_string(where.line()) + " (in main module)\n" +
                             errorMessage(code) + "\nContinue?";
    if (!p.platform.askYesNo(caption, text)) throw EndRun{3};
}

}  // namespace zel
