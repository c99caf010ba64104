#include "files.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <utility>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "errors.h"

namespace zel {

namespace {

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
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return ErrorCode::DeviceUnavailable;
    return ErrorCode::PathFileAccessError;
}

// A descriptor that closes itself, for an input file read in one go.
struct InputDescriptor {
    int fd = -1;
    ~InputDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The whole of a regular file as bytes, or the runtime error that stopped it.
std::optional<ErrorCode> readWholeInput(const std::string& name, std::string& data) {
    struct stat st{};
    if (::stat(name.c_str(), &st) != 0) return errorForErrno(errno, true);
    if (const auto refused = refusedAsInput(st)) return refused;
    // Not waiting: should the name have turned into a FIFO since the look above, the
    // open comes back at once and the second look below refuses it.
    InputDescriptor in{::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) return errorForErrno(errno, true);
    if (::fstat(in.fd, &st) != 0) return ErrorCode::PathFileAccessError;
    if (const auto refused = refusedAsInput(st)) return refused;
    char buf[65536];
    while (true) {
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
    const char first = d[pos++];
    if (pos < d.size() && isLineEnd(d[pos]) && d[pos] != first) ++pos;
}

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


// --- Reports -------------------------------------------------------------------------

// Links followed one by one: as many as the system itself follows before it gives up.
constexpr int LINK_LIMIT = 40;
// The longest file name a directory takes.
constexpr std::size_t NAME_LIMIT = 255;
constexpr int TEMPORARY_ATTEMPTS = 100;

// The file a name leads to after every link of its last part: the name itself when it is no
// link. A relative link leads on from the link's own directory. Nothing when the links run
// on beyond the limit or cannot be read.
std::optional<std::string> followLinks(std::string path) {
    for (int i = 0; i < LINK_LIMIT; ++i) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return std::nullopt;
        link.resize(static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        path = link.front() == '/' || slash == std::string::npos ? link
                                                                   : path.substr(0, slash + 1) + link;
    }
    return std::nullopt;
}

// Six letters or digits for a temporary file's name: fresh ones for every attempt.
std::string uniqueLetters(int attempt) {
    static constexpr char LETTERS[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        // Without the system's random bytes the process, the moment and the attempt still
        // tell two writers apart; the exclusive create settles any clash left.
        std::uint64_t mix = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15u ^
                            static_cast<std::uint64_t>(
                                std::chrono::steady_clock::now().time_since_epoch().count()) ^
                            static_cast<std::uint64_t>(attempt) * 0xBF58476D1CE4E5B9u;
        for (unsigned char& r : random) {
            r = static_cast<unsigned char>(mix);
            mix = mix >> 8 | mix << 56;
        }
    }
    std::string letters;
    for (const unsigned char r : random) letters += LETTERS[r % (sizeof LETTERS - 1)];
    return letters;
}

// A new file beside `target`, made for this report alone (an existing file of the name is
// never opened): "." + the target's name + "." + six letters + ".tmp", a name no report
// (they end in ".doc") can have, hidden from a plain listing. Made as any new file is,
// so its permissions are those the plain open would have given the report.
std::FILE* createTemporary(const FileSystemCalls& calls, const std::string& target,
                           std::string& temporary) {
    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string tail = ".XXXXXX.tmp";
    if (name.size() + 1 + tail.size() > NAME_LIMIT) name.resize(NAME_LIMIT - 1 - tail.size());
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS; ++attempt) {
        temporary = directory + "." + name + "." + uniqueLetters(attempt) + ".tmp";
        if (std::FILE* stream = calls.open(temporary.c_str(), "wbx")) return stream;
        if (errno != EEXIST) break;
    }
    temporary.clear();
    return nullptr;
}

// The open the report's name had before it was written beside: the file is created or
// emptied where it stands.
void openInPlace(Program& p, const std::string& name, std::source_location where) {
    std::FILE* stream = p.fileCalls.open(name.c_str(), "wb");
    if (!stream) {
        raiseError(p, errorForErrno(errno, false), where);
        return;
    }
    struct stat st{};
    const bool regular = ::fstat(::fileno(stream), &st) == 0 && S_ISREG(st.st_mode);
    p.file = FileSlot{true, FileMode::Output, OwnedFile::inPlace(stream, regular, p.fileCalls), {}, 0};
}

// Opens a report: beside its name where the name is (or leads to) a regular file or
// nothing yet, where it stands otherwise. The open fails, with the same error, exactly where
// the plain open of the name would have failed.
void openReport(Program& p, const std::string& name, std::source_location where) {
    struct stat st{};
    const bool exists = ::stat(name.c_str(), &st) == 0;
    if (exists && S_ISFIFO(st.st_mode)) {
        // A FIFO under the report's name would keep the program waiting for a reader for ever.
        raiseError(p, ErrorCode::PathFileAccessError, where);
        return;
    }
    // A device, a directory, a socket: what the plain open makes of them. A name the
    // system cannot look at: the plain open's own error.
    if ((exists && !S_ISREG(st.st_mode)) || (!exists && errno != ENOENT))
        return openInPlace(p, name, where);
    const std::optional<std::string> target = followLinks(name);
    struct stat found{};
    const bool targetExists = target && ::lstat(target->c_str(), &found) == 0;
    // A link that leads somewhere its text does not say (a process's descriptor under
    // /proc), or a file that changed under our eyes: only the plain open knows the file.
    if (!target || targetExists != exists ||
        (exists && (found.st_dev != st.st_dev || found.st_ino != st.st_ino)))
        return openInPlace(p, name, where);
    if (exists) {
        // An existing file the plain open could not write is refused as it would be.
        const int probe = ::open(target->c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (probe < 0) {
            raiseError(p, errorForErrno(errno, false), where);
            return;
        }
        ::close(probe);
    }
    std::string temporary;
    std::FILE* stream = createTemporary(p.fileCalls, *target, temporary);
    // A directory that takes no new file may still hold a file that can be written: the
    // report goes there as it always did, only not beside.
    if (!stream) return openInPlace(p, name, where);
    // The report replaces a file with the permissions that file had.
    if (exists) ::fchmod(::fileno(stream), st.st_mode & 0777);
    p.file = FileSlot{true, FileMode::Output,
                      OwnedFile::beside(stream, std::move(temporary), *target, p.fileCalls), {}, 0};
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
        std::string data;
        if (const auto failure = readWholeInput(name, data)) {
            raiseError(p, *failure, where);
            return;
        }
        // Ctrl-Z ends a text file.
        const std::size_t eof = data.find('\x1a');
        if (eof != std::string::npos) data.resize(eof);
        p.file = FileSlot{true, FileMode::Input, OwnedFile{}, std::move(data), 0};
        return;
    }
    openReport(p, name, where);
}

void closeFile(Program& p, int number, std::source_location where) {
    if (number != 0 && number != 1) return;
    if (!p.file.open) return;
    // The slot is free before the error is raised: a No answer must find nothing left open.
    FileSlot closing = std::exchange(p.file, FileSlot{});
    if (const int failure = closing.out.close()) raiseError(p, errorForFailedWrite(failure), where);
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
    if (const int failure = p.file.out.write(bytes))
        raiseError(p, errorForFailedWrite(failure), where);
}

std::string replaceUnsafeNameBytes(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 32 || byte == 127) c = '_';
    }
    return text;
}

bool moreToRead(const Program& p, int number) {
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
    if (const int base = radixPrefixBase(d, pos); base != 0) {
        const std::size_t prefix = pos;
        pos = scanRadixDigits(d, pos + 2, base);
        value = pos == prefix + 2 ? 0 : parseNumber(d.substr(prefix, pos - prefix));
    } else {
        const std::size_t end = scanDecimalNumber(d, pos);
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
    if (std::fabs(value) > SINGLE_PRECISION_LIMIT) {
        raiseError(p, ErrorCode::Overflow, where);
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::string readFileText(Program& p, int number, std::source_location where) {
    return tryReadFileText(p, number, where).value_or("");
}

float readFileNumber(Program& p, int number, std::source_location where) {
    return tryReadFileNumber(p, number, where).value_or(0);
}

}  // namespace zel
