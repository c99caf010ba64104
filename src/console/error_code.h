#pragma once
// The numbered runtime errors. The numbers are what the error dialog shows, so each
// enumerator keeps its number; the console raises some of them itself, which is why the
// list lives at its level.

namespace zel {

enum class ErrorCode : int {
    SyntaxError = 2,
    OutOfData = 4,
    IllegalFunctionCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    TypeMismatch = 13,
    BadFileNameOrNumber = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    InputPastEndOfFile = 62,
    BadFileName = 64,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    PathFileAccessError = 75,
    PathNotFound = 76,
};

constexpr int errorNumber(ErrorCode code) { return static_cast<int>(code); }

}  // namespace zel
