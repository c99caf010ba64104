/*
 * Opens, reads and writes the program's single file slot, number 1. An input file is read whole
 * into p.file.data at open and cut at its first Ctrl-Z byte; the reads then walk f.position over
 * those bytes, each item ending at a comma or one line end. Output goes through the report that
 * openReport returns, and closeFile and abandonFile empty the slot before finishing or dropping
 * that report. Every failure becomes a numbered runtime error through raiseError, and the caller
 * then gets an empty or zero value.
 */
#include "files.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "errors.h"
#include "report_open.h"

namespace zel {

namespace {

// Maps an errno from stat, open or the report's open to a runtime error; ENOENT is File not found
// only when reading, while for output it becomes Path not found.
ErrorCode errorForErrno(int e, bool forInput) {
    switch (e) {
        case ENOENT:
            return forInput ? ErrorCode::FileNotFound : ErrorCode::PathNotFound;
        case ENOTDIR:
            return ErrorCode::PathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return ErrorCode::PermissionDenied;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return ErrorCode::BadFileName;
        case ENXIO:
        case ENODEV:
            return ErrorCode::DeviceUnavailable;
        // Any errno not listed above falls to the general access error.
        default:
            return ErrorCode::PathFileAccessError;
    }
}

// A write, flush or close the system refused: permission says so, every other failure
// (disk full, file too large, an input/output error) is an access error.
ErrorCode errorForFailedWrite(int e) {
    return e == EACCES || e == EPERM || e == EROFS ? ErrorCode::PermissionDenied
                                                   : ErrorCode::PathFileAccessError;
}

// Only a regular file is read: a FIFO or a socket could keep the program waiting for a
// writer for ever, a device could pour out bytes without end.
std::optional<ErrorCode> refusedAsInput(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return std::nullopt;
    // Character and block devices are Device unavailable; a FIFO, socket, directory or any other
    // kind is an access error.
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return ErrorCode::DeviceUnavailable;
    return ErrorCode::PathFileAccessError;
}

// A descriptor that closes itself, for an input file read in one go.
struct InputDescriptor {
    // -1 marks nothing opened, so a failed open leaves nothing for the destructor to close.
    int fd = -1;
    ~InputDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The whole of a regular file as bytes, or the runtime error that stopped it.
std::optional<ErrorCode> readWholeInput(const std::string& name, std::string& data) {
    struct stat st{};
    // stat follows links, so a link is judged, and read, by its target.
    if (::stat(name.c_str(), &st) != 0) return errorForErrno(errno, true);
    if (const auto refused = refusedAsInput(st)) return refused;
    // Not waiting: should the name have turned into a FIFO since the look above, the
    // open comes back at once and the second look below refuses it.
    InputDescriptor in{::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) return errorForErrno(errno, true);
    // The second look judges what was actually opened, not what the name showed at the stat, so a
    // swap between the two calls is still refused.
    if (::fstat(in.fd, &st) != 0) return ErrorCode::PathFileAccessError;
    if (const auto refused = refusedAsInput(st)) return refused;
    char buf[65536];
    while (true) {
        // A read of 0 bytes is the end of the file, EINTR retries, and any other failure returns
        // the error; openFile then drops whatever had been appended.
        const ssize_t n = ::read(in.fd, buf, sizeof buf);
        if (n > 0)
            data.append(buf, static_cast<std::size_t>(n));
        else if (n == 0)
            return std::nullopt;
        else if (errno != EINTR)
            return ErrorCode::PathFileAccessError;
    }
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Consumes one line end: CR LF, LF CR, CR or LF.
void skipLineEnd(const std::string& d, std::size_t& pos) {
    // "\r\n" and "\n\r" are consumed as one line end, while "\r\r" consumes only the first byte,
    // so two CRs count as two line ends.
    const char first = d[pos++];
    if (pos < d.size() && isLineEnd(d[pos]) && d[pos] != first) ++pos;
}

// A position at or past the size is the end; the reads never look at a byte without this test
// first.
bool atEnd(const FileSlot& f) { return f.position >= f.data.size(); }

// Skips the rest of an item up to and including its comma or line end.
void skipPastSeparator(FileSlot& f) {
    const std::string& d = f.data;
    while (!atEnd(f) && d[f.position] != ',' && !isLineEnd(d[f.position])) ++f.position;
    if (atEnd(f)) return;
    if (d[f.position] == ',')
        ++f.position;
    else
        skipLineEnd(d, f.position);
}

// A wrong number or a closed slot is Bad file name or number, checked before the mode, so a closed
// file never reports Bad file mode.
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
    // Checks run in order (number, already open, name, then the open itself), and each failure
    // raises and returns with the slot untouched.
    if (number != 1) {
        raiseError(p, ErrorCode::BadFileNameOrNumber, where);
        return;
    }
    if (p.file.open) {
        raiseError(p, ErrorCode::FileAlreadyOpen, where);
        return;
    }
    // A NUL inside the name would cut the C string short and open a different name, so it is
    // refused as a bad name.
    if (name.empty() || name.find('\0') != std::string::npos) {
        raiseError(p, ErrorCode::BadFileName, where);
        return;
    }
    if (mode == FileMode::Input) {
        std::string data;
        if (const auto failure = readWholeInput(name, data)) {
            raiseError(p, *failure, where);
            return;
        }
        // Ctrl-Z ends a text file.
        const std::size_t eof = data.find('\x1a');
        // E.g. "1,2\x1a tail" keeps only "1,2"; everything after the first Ctrl-Z is unreadable.
        if (eof != std::string::npos) data.resize(eof);
        p.file = FileSlot{true, FileMode::Input, OwnedFile{}, std::move(data), 0};
        return;
    }
    OpenedReport opened = openReport(p.fileCalls, name);
    // A refusal from openReport is already a runtime error and is raised as it is; only otherwise
    // is error read as an errno.
    if (opened.refusal) {
        raiseError(p, *opened.refusal, where);
        return;
    }
    if (opened.error != 0) {
        // forInput false turns a missing path part into Path not found.
        raiseError(p, errorForErrno(opened.error, false), where);
        return;
    }
    p.file = FileSlot{true, FileMode::Output, std::move(opened.file), {}, 0};
}

void closeFile(Program& p, int number, std::source_location where) {
    // Numbers other than 0 and 1, and a close with nothing open, are ignored without an error.
    if (number != 0 && number != 1) return;
    if (!p.file.open) return;
    // The slot is free before the error is raised: a No answer must find nothing left open.
    FileSlot closing = std::exchange(p.file, FileSlot{});
    // A nonzero result of close is taken as an errno and raised only after the slot has been
    // emptied.
    if (const int failure = closing.out.close()) raiseError(p, errorForFailedWrite(failure), where);
}

void abandonFile(Program& p) {
    // Empties the slot as closeFile does, then drops the report; nothing is raised here.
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
    // The line break is always CR LF, one of the line ends the reads accept.
    if (lineBreak) bytes += "\r\n";
    if (const int failure = p.file.out.write(bytes))
        raiseError(p, errorForFailedWrite(failure), where);
}

std::string replaceUnsafeNameBytes(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // E.g. "a/b\n" becomes "a_b_"; bytes from 128 up are kept.
        if (c == '/' || byte < 32 || byte == 127) c = '_';
    }
    return text;
}

bool moreToRead(const Program& p, int number) {
    // Raises nothing: false for a wrong number, a closed slot, an output file, or a position at
    // the end.
    return number == 1 && p.file.open && p.file.mode == FileMode::Input && !atEnd(p.file);
}

std::optional<std::string> tryReadFileText(Program& p, int number, std::source_location where) {
    if (!checkReadable(p, number, where)) return std::nullopt;
    FileSlot& f = p.file;
    const std::string& d = f.data;
    while (!atEnd(f) && (d[f.position] == ' ' || d[f.position] == '\t')) ++f.position;
    if (atEnd(f)) {
        raiseError(p, ErrorCode::InputPastEndOfFile, where);
        return std::nullopt;
    }
    std::string item;
    // A quoted item runs to the next quote, commas and line ends included; an unclosed quote takes
    // the rest of the file. Quoted text is not trimmed, and for "a,b" ,c the skip after the
    // closing quote passes " ," so the next read starts at c.
    if (d[f.position] == '"') {
        const std::size_t close = d.find('"', f.position + 1);
        const std::size_t stop = close == std::string::npos ? d.size() : close;
        item = d.substr(f.position + 1, stop - f.position - 1);
        f.position = close == std::string::npos ? d.size() : close + 1;
        skipPastSeparator(f);
        return item;
    }
    while (!atEnd(f) && d[f.position] != ',' && !isLineEnd(d[f.position])) item += d[f.position++];
    skipPastSeparator(f);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
    return item;
}

std::string readFileLine(Program& p, int number, std::source_location where) {
    if (!checkReadable(p, number, where)) return "";
    FileSlot& f = p.file;
    if (atEnd(f)) {
        raiseError(p, ErrorCode::InputPastEndOfFile, where);
        return "";
    }
    const std::string& d = f.data;
    const std::size_t start = f.position;
    while (!atEnd(f) && !isLineEnd(d[f.position])) ++f.position;
    std::string line = d.substr(start, f.position - start);
    if (!atEnd(f)) skipLineEnd(d, f.position);
    return line;
}

std::optional<float> tryReadFileNumber(Program& p, int number, std::source_location where) {
    if (!checkReadable(p, number, where)) return std::nullopt;
    FileSlot& f = p.file;
    const std::string& d = f.data;
    while (!atEnd(f) && d[f.position] == ' ') ++f.position;
    if (atEnd(f)) {
        raiseError(p, ErrorCode::InputPastEndOfFile, where);
        return std::nullopt;
    }
    // An empty item reads as 0, so "1,,2" yields 1, 0, 2.
    if (d[f.position] == ',') {
        ++f.position;
        return 0;
    }
    if (isLineEnd(d[f.position])) {
        skipLineEnd(d, f.position);
        return 0;
    }
    // The longest number at the read position.
    std::size_t pos = f.position;
    double value = 0;
    // A nonzero base means a two-byte prefix with digits from pos + 2; a prefix with no digits
    // after it reads as 0.
    if (const int base = radixPrefixBase(d, pos); base != 0) {
        const std::size_t prefix = pos;
        pos = scanRadixDigits(d, pos + 2, base);
        value = pos == prefix + 2 ? 0 : parseNumber(d.substr(prefix, pos - prefix));
    } else {
        const std::size_t end = scanDecimalNumber(d, pos);
        // When no decimal number starts here, the value is 0 and the skip below passes the rest of
        // the item.
        value = end != pos ? decimalValue(d.substr(pos, end - pos)) : 0;
        pos = end;
    }
    f.position = pos;
    // What follows the number.
    if (!atEnd(f) && d[f.position] == ' ') {
        while (!atEnd(f) && d[f.position] == ' ') ++f.position;
        if (!atEnd(f)) {
            if (d[f.position] == ',')
                ++f.position;
            else if (isLineEnd(d[f.position]))
                skipLineEnd(d, f.position);
        }
    } else {
        skipPastSeparator(f);
    }
    // The position has already moved past the number, so after an overflow the next read starts at
    // the item after it.
    if (std::fabs(value) > SINGLE_PRECISION_LIMIT) {
        raiseError(p, ErrorCode::Overflow, where);
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::string readFileText(Program& p, int number, std::source_location where) {
    // The wrappers differ only in turning a failed read into "" or 0.
    return tryReadFileText(p, number, where).value_or("");
}

float readFileNumber(Program& p, int number, std::source_location where) {
    return tryReadFileNumber(p, number, where).value_or(0);
}

}  // namespace zel
