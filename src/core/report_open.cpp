#include "report_open.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

namespace zel {

namespace {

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
        const bool absolute = !link.empty() && link.front() == '/';
        path = absolute || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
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
OpenedReport openInPlace(const FileSystemCalls& calls, const std::string& name) {
    std::FILE* stream = calls.open(name.c_str(), "wb");
    if (!stream) return {{}, errno, std::nullopt};
    struct stat st{};
    const bool regular = ::fstat(::fileno(stream), &st) == 0 && S_ISREG(st.st_mode);
    return {OwnedFile::inPlace(stream, regular, calls), 0, std::nullopt};
}

}  // namespace

OpenedReport openReport(const FileSystemCalls& calls, const std::string& name) {
    struct stat st{};
    const bool exists = ::stat(name.c_str(), &st) == 0;
    if (exists && S_ISFIFO(st.st_mode)) {
        // A FIFO under the report's name would keep the program waiting for a reader for ever.
        return {{}, 0, ErrorCode::PathFileAccessError};
    }
    // A device, a directory, a socket: what the plain open makes of them. A name the
    // system cannot look at: the plain open's own error.
    if ((exists && !S_ISREG(st.st_mode)) || (!exists && errno != ENOENT))
        return openInPlace(calls, name);
    const std::optional<std::string> target = followLinks(name);
    struct stat found{};
    const bool targetExists = target && ::lstat(target->c_str(), &found) == 0;
    // A link that leads somewhere its text does not say (a process's descriptor under
    // /proc), or a file that changed under our eyes: only the plain open knows the file.
    if (!target || targetExists != exists ||
        (exists && (found.st_dev != st.st_dev || found.st_ino != st.st_ino)))
        return openInPlace(calls, name);
    if (exists) {
        // An existing file the plain open could not write is refused as it would be.
        const int probe = ::open(target->c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (probe < 0) return {{}, errno, std::nullopt};
        ::close(probe);
    }
    std::string temporary;
    std::FILE* stream = createTemporary(calls, *target, temporary);
    // A directory that takes no new file may still hold a file that can be written: the
    // report goes there as it always did, only not beside.
    if (!stream) return openInPlace(calls, name);
    // The report replaces a file with the permissions that file had.
    if (exists) ::fchmod(::fileno(stream), st.st_mode & 0777);
    return {OwnedFile::beside(stream, std::move(temporary), *target, calls), 0, std::nullopt};
}

}  // namespace zel
