/*
 * Maps each error code to its message and shows the unhandled-error dialog, whose No answer ends
 * the run by throwing EndRun with status 3.
 */
#include "errors.h"

#include <map>

#include "program.h"

namespace zel {

std::string errorMessage(ErrorCode code) {
    // Built on the first call only; a code missing from the table yields "Unprintable error"
    // rather than failing.
    static const std::map<ErrorCode, std::string> messages = {
        {ErrorCode::SyntaxError, "Syntax error"},
        {ErrorCode::OutOfData, "Out of DATA"},
        {ErrorCode::IllegalFunctionCall, "Illegal function call"},
        {ErrorCode::Overflow, "Overflow"},
        {ErrorCode::OutOfMemory, "Out of memory"},
        {ErrorCode::SubscriptOutOfRange, "Subscript out of range"},
        {ErrorCode::TypeMismatch, "Type mismatch"},
        {ErrorCode::BadFileNameOrNumber, "Bad file name or number"},
        {ErrorCode::FileNotFound, "File not found"},
        {ErrorCode::BadFileMode, "Bad file mode"},
        {ErrorCode::FileAlreadyOpen, "File already open"},
        {ErrorCode::InputPastEndOfFile, "Input past end of file"},
        {ErrorCode::BadFileName, "Bad file name"},
        {ErrorCode::DeviceUnavailable, "Device unavailable"},
        {ErrorCode::PermissionDenied, "Permission denied"},
        {ErrorCode::PathFileAccessError, "Path/File access error"},
        {ErrorCode::PathNotFound, "Path not found"},
    };
    auto it = messages.find(code);
    return it == messages.end() ? "Unprintable error" : it->second;
}

void raiseError(Program& p, ErrorCode code, std::source_location where) {
    const std::string caption = "Unhandled Error #" + std::to_string(errorNumber(code));
    const std::string text = "Line: " + std::to_string(where.line()) + " (in main module)\n" +
                             errorMessage(code) + "\nContinue?";
    if (!p.console.askYesNo(caption, text)) throw EndRun{3};
}

}  // namespace zel
