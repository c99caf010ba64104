#pragma once
// A report written over the earlier file where only the file itself can keep what it is:
// never a mix of two sheets. Room for the whole report is made certain before the file's
// first byte changes, and two writers of one file take turns.
#include <string_view>

#include "file_system_calls.h"

namespace zel {

// Every byte handed to the descriptor: 0 or the error number.
int writeAll(const FileSystemCalls& calls, int fd, std::string_view bytes);
// The file's bytes and attributes made durable: 0 or the error number.
int syncFile(const FileSystemCalls& calls, int fd);

// Writes all of `bytes` over the regular file open on `fd`, from its start, cuts it to
// their length, and syncs it: 0 or the error number. The file is locked meanwhile, so a
// second writer waits for the first to finish. A file-size limit the report would cross,
// and a disk without room for it, refuse it before the file's first byte changes: room is
// asked for first, and where the file system cannot be asked, what goes beyond the file's
// end is written first and given back when it does not fit. Only the disk failing, or the
// process killed, during the write itself can still leave a mixed file.
int writeOver(const FileSystemCalls& calls, int fd, std::string_view bytes) noexcept;

}  // namespace zel
