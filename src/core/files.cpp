#include "files.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "errors.h"

namespace zel {

namespace {

int errorForErrno(int e, bool forInput) {
    switch (e) {
        case ENOENT:
            return forInput ? 53 : 76;
        case ENOTDIR:
            return 76;
        case EACCES:
        case EPERM:
        case EROFS:
            return 70;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return 64;
        case ENXIO:
        case ENODEV:
            return 68;
        default:
            return 75;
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
        raiseError(p, 52, where);
        return false;
    }
    if (p.file.mode != FileMode::Input) {
        raiseError(p, 54, where);
        return false;
    }
    return true;
}

}  // namespace

void openFile(Program& p, const std::string& name, FileMode mode, int number,
              std::source_location where) {
    if (number != 1) {
        raiseError(p, 52, where);
        return;
    }
    if (p.file.open) {
        raiseError(p, 55, where);
        return;
    }
    if (name.empty() || name.find('\0') != std::string::npos) {
        raiseError(p, 64, where);
        return;
    }
    if (mode == FileMode::Input) {
        struct stat st{};
        if (::stat(name.c_str(), &st) != 0) {
            raiseError(p, errorForErrno(errno, true), where);
            return;
        }
        if (S_ISDIR(st.st_mode)) {
            raiseError(p, 75, where);
            return;
        }
        std::FILE* f = std::fopen(name.c_str(), "rb");
        if (!f) {
            raiseError(p, errorForErrno(errno, true), where);
            return;
        }
        std::string data;
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
        const bool failed = std::ferror(f) != 0;
        std::fclose(f);
        if (failed) {
            raiseError(p, 75, where);
            return;
        }
        // Ctrl-Z ends a text file.
        const std::size_t eof = data.find('\x1a');
        if (eof != std::string::npos) data.resize(eof);
        p.file = FileSlot{true, FileMode::Input, nullptr, std::move(data), 0};
        return;
    }
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) {
        raiseError(p, errorForErrno(errno, false), where);
        return;
    }
    p.file = FileSlot{true, FileMode::Output, f, {}, 0};
}

void closeFile(Program& p, int number) {
    if (number != 0 && number != 1) return;
    if (!p.file.open) return;
    if (p.file.out) std::fclose(p.file.out);
    p.file = FileSlot{};
}

void writeToFile(Program& p, int number, const std::string& text, bool lineBreak,
                 std::source_location where) {
    if (number != 1 || !p.file.open) {
        raiseError(p, 52, where);
        return;
    }
    if (p.file.mode != FileMode::Output) {
        raiseError(p, 54, where);
        return;
    }
    std::string bytes = text;
    if (lineBreak) bytes += "\r\n";
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), p.file.out) != bytes.size())
        raiseError(p, errorForErrno(errno, false), where);
}

bool moreToRead(const Program& p, int number) {
    return number == 1 && p.file.open && p.file.mode == FileMode::Input && !atEnd(p.file);
}

std::string readFileText(Program& p, int number, std::source_location where) {
    if (!checkReadable(p, number, where)) return "";
    FileSlot& f = p.file;
    const std::string& d = f.data;
    while (!atEnd(f) && (d[f.position] == ' ' || d[f.position] == '\t')) ++f.position;
    if (atEnd(f)) {
        raiseError(p, 62, where);
        return "";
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

float readFileNumber(Program& p, int number, std::source_location where) {
    if (!checkReadable(p, number, where)) return 0;
    FileSlot& f = p.file;
    const std::string& d = f.data;
    while (!atEnd(f) && d[f.position] == ' ') ++f.position;
    if (atEnd(f)) {
        raiseError(p, 62, where);
        return 0;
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
        raiseError(p, 6, where);
        return 0;
    }
    return static_cast<float>(value);
}

}  // namespace zel
