#pragma once
// The report file while it is written: a descriptor and the bytes not yet handed to it.
//
// A report is written beside its name, into a new file of the same directory that only its
// owner may read (made without a name where the file system allows, else under a hidden
// one), and becomes the report only when it is closed whole: every byte handed to the
// system, synced, given its final mode, named and renamed over the report's name, the
// directory synced. Until the rename an earlier file of that name stays exactly as it was,
// and whichever other way the run leaves the report (a No answer, a closed window, a
// signal, an exception, memory run out) nothing of it is left; a kill leaves nothing where
// the file had no name yet, and a hidden ".tmp" file otherwise.
//
// Where only writing over the earlier file keeps what it was (its other hard links, an
// owner the new file may not be given), or where the directory takes no new file, the
// report is held in memory and written over the earlier file in one go at the close: until
// then that file, too, is untouched. A device is written as the bytes come.
//
// The first failure drops the report: its later writes and its close go nowhere and say
// nothing, so one failed report costs the user one question.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "file_system_calls.h"

namespace zel {

class OwnedFile {
public:
    // Bytes gathered before they are handed to the system: a sheet goes out in a few
    // system calls rather than one per print item.
    static constexpr std::size_t BLOCK_BYTES = 4096;

    OwnedFile() = default;
    // A report written into `fd`, a new file beside `target` (under the hidden name
    // `hidden`, or under none yet when `hidden` is ""), which the close gives `mode` and
    // renames over `target`.
    static OwnedFile beside(int fd, std::string hidden, std::string target, mode_t mode,
                            const FileSystemCalls& calls);
    // A report held until its close and then written over the regular file open on `fd`.
    static OwnedFile heldInPlace(int fd, std::string target, const FileSystemCalls& calls);
    // A report written as it comes into what is open on `fd` (a device).
    static OwnedFile streamed(int fd, const FileSystemCalls& calls);
    OwnedFile(OwnedFile&& other) noexcept;
    OwnedFile& operator=(OwnedFile&& other) noexcept;
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    // Drops the report: leaving it any way but its close leaves no part of it.
    ~OwnedFile();

    // Adds the bytes; once a block is gathered (and the report is not held), hands
    // everything gathered to the system. Returns 0, or the system's error number when it
    // did not take them all; the report is then dropped, and later writes return 0.
    int write(std::string_view bytes);
    // Makes the report whole under its name: 0, or the error number of the first failure,
    // the report dropped then. Memory running out here (a refused rename reads the report
    // back) is thrown, and the report dropped as the program ends. Only a failed sync of
    // the directory comes after the report has replaced the earlier file: it is under its
    // name then, but not surely on the disk. A dropped report's close returns 0.
    int close();
    // Drops the report without a word: nothing of it is left.
    void discard() noexcept;

private:
    enum class Kind { None, Beside, HeldInPlace, Streamed };

    OwnedFile(Kind kind, int fd, std::string hidden, std::string target, mode_t mode,
              const FileSystemCalls& calls);
    // Hands everything gathered to the descriptor.
    int flush();
    int closeBeside();
    // Gives the new file a hidden name beside the target; it had none while written.
    int nameBeside();
    // The new file's bytes written over the target, where the directory refused the rename.
    int replaceInPlace();
    // Drops the report after this failure and returns it.
    int fail(int error) noexcept;

    Kind kind_ = Kind::None;
    int fd_ = -1;
    std::string pending_;
    std::string hidden_;  // the new file's name beside the target; "" while it has none
    std::string target_;
    mode_t mode_ = 0;
    FileSystemCalls calls_;
};

// Gives a report's new file a hidden name beside `target`: "." + the target's name + "." +
// six letters or digits + ".tmp", in the target's directory, a name no report (they end in
// ".doc") can have, hidden from a plain listing. `claim` makes the file under the name it is
// given, never over an existing one (an exclusive create, a link), and returns 0 or the
// error number; fresh names are tried while a name is taken. 0 with the name in `hidden`,
// or the error number.
int claimHiddenName(const std::string& target, const std::function<int(const char*)>& claim,
                    std::string& hidden);

// The directory a path names its file in.
std::string directoryOf(const std::string& path);

// Writes all of `bytes` over the regular file open on `fd`, from its start, and cuts it to
// their length, synced: 0 or the error number. Room for the bytes is asked for first, so a
// full disk or a size limit is met before the file's first byte changes.
int writeOver(int fd, std::string_view bytes, const FileSystemCalls& calls) noexcept;

}  // namespace zel
