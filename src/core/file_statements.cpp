#include "file_statements.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "errors.h"
#include "files/file_errors.h"
#include "files/input_open.h"
#include "files/report_in_progress.h"
#include "files/write_over.h"

namespace zel {

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Every look at a byte of the input first asks whether it is there: that fetches the
// bytes as the read reaches them.
bool atEnd(InputFile& in) { return !in.has(in.position); }
char current(const InputFile& in) { return in.bytes()[in.position]; }

// Consumes one line end: CR LF, LF CR, CR or LF.
void skipLineEnd(InputFile& in) {
    const char first = current(in);
    ++in.position;
    if (!atEnd(in) && isLineEnd(current(in)) && current(in) != first) ++in.position;
}

// Skips the rest of an item up to and including its comma or line end.
void skipPastSeparator(InputFile& in) {
    while (!atEnd(in) && current(in) != ',' && !isLineEnd(current(in))) ++in.position;
    if (atEnd(in)) return;
    if (current(in) == ',')
        ++in.position;
    else
        skipLineEnd(in);
}

// A byte that can stand in a number item: a sign, a digit, the point, an exponent letter,
// or the "&H"/"&O" prefix and a hexadecimal digit. A number ends at the first other byte.
bool mayStandInNumber(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) ||
           (c != '\0' && std::strchr("+-.&HhOoDd", c) != nullptr);
}

// Ends a read: the file's stop, when the read met one, is its error (whatever the read
// made of the bytes before it); otherwise the read's own error, if any. True when the read
// stands.
bool readStands(Program& p, std::optional<ErrorCode> own, std::source_location where) {
    if (const auto stop = p.file.in.takeStop()) own = stop;
    if (!own) return true;
    raiseError(p, *own, where);
    return false;
}

// A report's failure, raised once; a stop signal while the report waited (for another
// process's lock, for a device to take its bytes) drops the report and ends the run, as it
// would at a key wait.
void reportFailure(Program& p, int failure, std::source_location where) {
    if (failure == STOPPED) throw EndRun{0};
    if (failure != 0) raiseError(p, errorFor(failure, FileStep::Write), where);
}

bool checkReadable(Program& p, int number, std::source_location where) {
    if (number != 1 || !p.file.open) {
        raiseError(p, ErrorCode::BadFileNameOrNumber, where);
        return false;
    }
    if (p.file.mode != FileMode::Input) {
        raiseError(p, ErrorCode::BadFileMode, where);
        return false;
    }
    return true;
}

}  // namespace

void openFile(Program& p, const std::string& name, FileMode mode, int number,
              std::source_location where) {
    if (number != 1) {
        raiseError(p, ErrorCode::BadFileNameOrNumber, where);
        return;
    }
    if (p.file.open) {
        raiseError(p, ErrorCode::FileAlreadyOpen, where);
        return;
    }
    if (name.empty() || name.find('\0') != std::string::npos) {
        raiseError(p, ErrorCode::BadFileName, where);
        return;
    }
    if (mode == FileMode::Input) {
        OpenedInput opened = openInput(p.fileCalls, name, p.inputLimits);
        if (opened.failure) {
            raiseError(p, *opened.failure, where);
            return;
        }
        p.file = FileSlot{true, FileMode::Input, ReportInProgress{}, std::move(opened.file)};
        return;
    }
    OpenedReport opened = openReport(p.fileCalls, name);
    if (opened.failure) {
        raiseError(p, *opened.failure, where);
        return;
    }
    p.file = FileSlot{true, FileMode::Output, std::move(opened.file), {}};
}

void closeFile(Program& p, int number, std::source_location where) {
    if (number != 0 && number != 1) return;
    if (!p.file.open) return;
    // The slot is free before the error is raised: a No answer must find nothing left open.
    FileSlot closing = std::exchange(p.file, FileSlot{});
    reportFailure(p, closing.out.close(), where);
}

void abandonFile(Program& p) {
    FileSlot closing = std::exchange(p.file, FileSlot{});
    closing.out.discard();
}

void writeToFile(Program& p, int number, const std::string& text, bool lineBreak,
                 std::source_location where) {
    if (number != 1 || !p.file.open) {
        raiseError(p, ErrorCode::BadFileNameOrNumber, where);
        return;
    }
    if (p.file.mode != FileMode::Output) {
        raiseError(p, ErrorCode::BadFileMode, where);
        return;
    }
    std::string bytes = text;
    if (lineBreak) bytes += "\r\n";
    reportFailure(p, p.file.out.write(bytes), where);
}

std::string replaceUnsafeNameBytes(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 32 || byte == 127) c = '_';
    }
    return text;
}

bool moreToRead(Program& p, int number) {
    if (number != 1 || !p.file.open || p.file.mode != FileMode::Input) return false;
    p.file.in.beginRead();
    return !atEnd(p.file.in);
}

std::optional<std::string> tryReadFileText(Program& p, int number, std::source_location where) {
    if (!checkReadable(p, number, where)) return std::nullopt;
    InputFile& in = p.file.in;
    in.beginRead();
    while (!atEnd(in) && (current(in) == ' ' || current(in) == '\t')) ++in.position;
    if (atEnd(in)) {
        readStands(p, ErrorCode::InputPastEndOfFile, where);
        return std::nullopt;
    }
    std::string item;
    if (current(in) == '"') {
        const std::size_t start = ++in.position;
        while (!atEnd(in) && current(in) != '"') ++in.position;
        item = in.bytes().substr(start, in.position - start);
        if (!atEnd(in)) ++in.position;  // the closing quote
    } else {
        const std::size_t start = in.position;
        while (!atEnd(in) && current(in) != ',' && !isLineEnd(current(in))) ++in.position;
        item = in.bytes().substr(start, in.position - start);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
    }
    skipPastSeparator(in);
    if (!readStands(p, std::nullopt, where)) return std::nullopt;
    return item;
}

std::string readFileLine(Program& p, int number, std::source_location where) {
    if (!checkReadable(p, number, where)) return "";
    InputFile& in = p.file.in;
    in.beginRead();
    if (atEnd(in)) {
        readStands(p, ErrorCode::InputPastEndOfFile, where);
        return "";
    }
    const std::size_t start = in.position;
    while (!atEnd(in) && !isLineEnd(current(in))) ++in.position;
    std::string line = in.bytes().substr(start, in.position - start);
    if (!atEnd(in)) skipLineEnd(in);
    if (!readStands(p, std::nullopt, where)) return "";
    return line;
}

std::optional<float> tryReadFileNumber(Program& p, int number, std::source_location where) {
    if (!checkReadable(p, number, where)) return std::nullopt;
    InputFile& in = p.file.in;
    in.beginRead();
    while (!atEnd(in) && current(in) == ' ') ++in.position;
    if (atEnd(in)) {
        readStands(p, ErrorCode::InputPastEndOfFile, where);
        return std::nullopt;
    }
    if (current(in) == ',' || isLineEnd(current(in))) {
        if (current(in) == ',')
            ++in.position;
        else
            skipLineEnd(in);
        if (!readStands(p, std::nullopt, where)) return std::nullopt;
        return 0;
    }
    // The longest number at the read position, once every byte that could belong to it
    // has been fetched.
    std::size_t pos = in.position;
    std::size_t fetched = pos;
    while (in.has(fetched) && mayStandInNumber(in.bytes()[fetched])) ++fetched;
    const std::string& d = in.bytes();
    double value = 0;
    if (const int base = radixPrefixBase(d, pos); base != 0) {
        const std::size_t prefix = pos;
        pos = scanRadixDigits(d, pos + 2, base);
        value = pos == prefix + 2 ? 0 : parseNumber(d.substr(prefix, pos - prefix));
    } else {
        const std::size_t end = scanDecimalNumber(d, pos);
        value = end != pos ? decimalValue(d.substr(pos, end - pos)) : 0;
        pos = end;
    }
    in.position = pos;
    // What follows the number.
    if (!atEnd(in) && current(in) == ' ') {
        while (!atEnd(in) && current(in) == ' ') ++in.position;
        if (!atEnd(in)) {
            if (current(in) == ',')
                ++in.position;
            else if (isLineEnd(current(in)))
                skipLineEnd(in);
        }
    } else {
        skipPastSeparator(in);
    }
    const bool beyondSingle = std::fabs(value) > SINGLE_PRECISION_LIMIT;
    if (!readStands(p, beyondSingle ? std::optional(ErrorCode::Overflow) : std::nullopt, where))
        return std::nullopt;
    return static_cast<float>(value);
}

std::string readFileText(Program& p, int number, std::source_location where) {
    return tryReadFileText(p, number, where).value_or("");
}

float readFileNumber(Program& p, int number, std::source_location where) {
    return tryReadFileNumber(p, number, where).value_or(0);
}

}  // namespace zel
