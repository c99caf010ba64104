#pragma once
// A report written over the earlier file where only the file itself can keep what it is:
// never a mix of two sheets. Room for the whole report is made certain before the file's
// first byte changes, and two writers of one file take turns, neither waiting long.
#include <string_view>

#include "file_errors.h"
#include "file_system_calls.h"

namespace zel {

// Every byte handed to the descriptor: 0, the error number, or STOPPED. A descriptor that
// takes nothing for now (a full pipe, a terminal whose output is stopped, opened without
// waiting) is waited for a tenth of a second at a time until it takes more or a stop
// signal asks the run to end; a write a signal cut short is tried again. The one loop for
// every write of the program's own files, and of the headless driver's screens.
int writeAll(const FileSystemCalls& calls, int fd, std::string_view bytes);
// The file's bytes and attributes made durable: 0 or the error number.
int syncFile(const FileSystemCalls& calls, int fd);

// Writes all of `bytes` over the regular file open on `fd`, from its start, cuts it to
// their length, and syncs it: 0 or the error number. The file is locked meanwhile, so a
// second writer waits for the first to finish; another process's lock is waited for a few
// seconds at most (LOCK_HELD), and a stop signal ends the wait (STOPPED). A file-size limit
// the report would cross, and a disk without room for it, refuse it before the file's
// first byte changes: room is asked for first, and where the file system cannot be asked,
// every block the write will need is made the file's own first (what goes beyond its end,
// and its holes) and given back when it does not fit. Only the disk failing, or the
// process killed, during the write itself can still leave a mixed file. Memory running out
// is thrown, the file as it was.
int writeOver(const FileSystemCalls& calls, int fd, std::string_view bytes);

}  // namespace zel
