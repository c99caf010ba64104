#pragma once
// The report file while it is written: where its bytes go, and the close that makes it the
// report.
//
// A report is written beside its name, into a new file of the directory the name leads to
// (made without a name where the file system allows, with the access a plain open of the
// name gives a new file; else under a hidden name, its owner's alone while it is written),
// and becomes the report only when it is closed whole. The close looks at what stands under
// the name then and decides, in one place, how the report replaces it:
// - nothing: the new file takes the name as it is (a file without a name is linked in under
//   the report's own name; a hidden one gets the directory's access for a new file first);
// - a regular file: the new file takes that file's owner and group, extended attributes
//   (its access ACL among them, never a file capability), inode flags and mode (less the
//   set-ID bits a write by this process clears), is synced, and is renamed over it;
// - a regular file that only writing over it keeps what it is (it has other hard links, its
//   owner, an attribute or a flag cannot be given to the new file, the directory refuses
//   the naming or the rename, the name is a mount point, the directory lets no entry go):
//   the report is written over it, room certain first and one writer at a time
//   (write_over.h);
// - a link that came meanwhile: followed, and looked at afresh where it leads.
// Until then an earlier file of that name stays exactly as it was, and whichever other way
// the run leaves the report (a No answer, a closed window, a signal, an exception, memory
// run out) nothing of it is left; a kill leaves nothing where the file had no name yet, and
// a hidden ".tmp" file otherwise.
//
// Where the directory takes no new file, or lets entries be added but none removed, and the
// new file would need a name of its own there, or the disk has no room for a second copy
// while an earlier file stands under the name, the report is held in memory and written at
// the close: over the earlier file, or into the name made then. A device is written as the
// bytes come.
//
// The first failure drops the report: its later writes and its close go nowhere and say
// nothing, so one failed report costs the user one question.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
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
    // A report written into `fd`, a new file in the directory of `target` (under the
    // hidden name `hidden`, or under none when `hidden` is ""), which the close makes the
    // file under `target`.
    static OwnedFile beside(int fd, std::string hidden, std::string target,
                            const FileSystemCalls& calls);
    // A report held until its close and then written under `target`.
    static OwnedFile held(std::string target, const FileSystemCalls& calls);
    // A report held until its close and then written over the regular file open on `fd`,
    // which only the plain open of the name could find (a link into /proc, say).
    static OwnedFile heldFor(int fd, const FileSystemCalls& calls);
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
    // the report dropped then. Memory running out here (a report written over the earlier
    // file is read back from its new file) is thrown, and the report dropped as the program
    // ends. Only a failed sync of the directory comes after the report has replaced the
    // earlier file: it is under its name then, but not surely on the disk. A dropped
    // report's close returns 0.
    int close();
    // Drops the report without a word: nothing of it is left.
    void discard() noexcept;

private:
    enum class Kind { None, Beside, Held, Streamed };
    // What stands under the report's name at the close.
    struct Earlier;

    OwnedFile(Kind kind, int fd, std::string hidden, std::string target, int found,
              const FileSystemCalls& calls);
    // Hands everything gathered to the descriptor.
    int flush();
    // Whether a regular file stands under the name now.
    bool earlierStands() const;
    // The report goes on in memory, what was written beside read back, the new file gone.
    int holdInMemory();
    // A link came under the name while the report was written: the close goes where it
    // leads, as the plain open would have, and looks there afresh (EEXIST).
    int followNewLink();
    // One look at the name and the report made the file under it; EEXIST when a file came
    // under the name between the look and the naming.
    int closeOnce();
    int lookAtTarget(Earlier& earlier);
    // The new file takes the name where nothing stands.
    int nameNew();
    // The held report written into a file made under the name.
    int createHeld();
    // The new file replaces the earlier one, or the report is written over it.
    int replaceBeside(const Earlier& earlier);
    // Gives the new file a hidden name beside the target; it had none while written.
    int nameBeside();
    // The report's bytes written over the earlier file open on `fd`; the new file dropped.
    int writeOverEarlier(int fd);
    int syncDirectory();
    // Closes and removes the new file, if there is one.
    void dropNew() noexcept;
    // Drops the report after this failure and returns it.
    int fail(int error) noexcept;

    Kind kind_ = Kind::None;
    int fd_ = -1;              // the new file, or the device
    std::string pending_;      // bytes not yet handed over; a held report's whole
    std::string hidden_;       // the new file's name beside the target; "" while it has none
    std::string target_;       // the file the report becomes, after the name's links
    int found_ = -1;           // the file a held report goes over, where no name leads to it
    std::size_t written_ = 0;  // bytes the new file took so far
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

// The file a name leads to after every link of its last part: the name itself when it is no
// link. A relative link leads on from the link's own directory. Nothing when the links run
// on beyond the system's own limit or cannot be read.
std::optional<std::string> followLinks(const FileSystemCalls& calls, std::string path);

// Whether the directory `target` names its file in lets entries be added but none removed
// or renamed (append-only or immutable).
bool directoryKeepsEntries(const FileSystemCalls& calls, const std::string& target);

}  // namespace zel
