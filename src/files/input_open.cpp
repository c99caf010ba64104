#include "input_open.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "file_errors.h"

namespace zel {

namespace {

std::optional<ErrorCode> refusedAsInput(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return ErrorCode::DeviceUnavailable;
    return ErrorCode::PathFileAccessError;
}

}  // namespace

OpenedInput openInput(const FileSystemCalls& calls, const std::string& name, InputLimits limits) {
    OpenedInput opened;
    struct stat st {};
    if (calls.status(name.c_str(), &st) != 0) return {{}, errorFor(errno, FileStep::OpenInput)};
    if (const auto refused = refusedAsInput(st)) return {{}, refused};
    // Not waiting: should the name have turned into a FIFO since the look above, the
    // open comes back at once and the second look below refuses it.
    const int fd = calls.open(AT_FDCWD, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) return {{}, errorFor(errno, FileStep::OpenInput)};
    opened.file = InputFile(fd, limits, calls);
    if (calls.openStatus(fd, &st) != 0) return {{}, ErrorCode::PathFileAccessError};
    if (const auto refused = refusedAsInput(st)) return {{}, refused};
    opened.file.expectSize(static_cast<std::size_t>(st.st_size));
    // The first block comes at once; the later ones come as the reads reach them.
    opened.file.beginRead();
    opened.file.has(0);
    opened.failure = opened.file.takeStop();
    return opened;
}

}  // namespace zel
