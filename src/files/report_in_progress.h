#pragma once
// A report while it is written: where its bytes go, and the close that makes it the report.
//
// A report becomes the report only when it is closed whole. Until then an earlier file of
// its name stays exactly as it was, and whichever other way the run leaves the report (a No
// answer, a closed window, a signal, an exception, memory run out) nothing of it is left; a
// kill leaves nothing where its file had no name yet, and a hidden ".tmp" file otherwise.
// The first failure drops the report: its later writes and its close go nowhere and say
// nothing, so one failed report costs the user one question.
//
// The roads a report can go (Road), what each is while the report is written, and what its
// close does. The open picks the first road (openReport, below); a write beside that finds no
// room while a regular file stands under the name turns it to Held (flush). The close looks
// once at what stands under the name (after the name's own links, as the open followed
// them) and decides there, in one place (closeOnce):
//
// | road     | while written                           | at the close                         |
// |----------|-----------------------------------------|--------------------------------------|
// | Beside   | a new file in the directory the name    | nothing there: one without a name    |
// |          | leads to: without a name, as a plain    | linked in, never over a file that    |
// |          | open makes a new file, or under a       | came meanwhile; one under a hidden   |
// |          | hidden name, its owner's alone          | name goes on as Held. A regular file:|
// |          |                                         | replaced (see below). A device: the  |
// |          |                                         | report written into it               |
// | Held     | in memory: the directory takes no new   | nothing there: made under the name   |
// |          | file or keeps every entry, the disk had | as a plain open makes it, written. A |
// |          | no room beside, or only the plain open  | regular file or a device: written    |
// |          | could find the file (a link into /proc) | over it, or into it                  |
// | Streamed | into a device, as the bytes come        | the last bytes handed over           |
// | Dropped  | nothing: closed, failed or left         | nothing, and no word                 |
//
// Replaced: the new file takes the earlier file's owner and group, extended attributes (its
// access ACL among them, never a file capability), inode flags and mode, then is cut to its
// own length, so that the kernel clears the set-ID bits a write by this process clears; it
// is synced and renamed over the earlier file. Where only the earlier file itself can keep
// what it is (other hard links; an owner, attribute or flag the new file cannot take; a
// directory that refuses the naming or the rename or keeps every entry; a name that is a
// mount point; no room to sync), the new file is read back into memory and written over the
// earlier file instead, room certain first and one writer at a time (write_over.h). Under
// any road a link that came under the name meanwhile is followed and looked at afresh where
// it leads; a file beside that cannot take a name in that other directory goes on in memory
// (Held). Anything else under the name (a FIFO, a directory, a socket) is the close's
// failure. Which refusal of the system turns a road where is judged in file_errors.h.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/error_code.h"
#include "file_system_calls.h"

namespace zel {

// The directory a report goes into, open for the report's calls relative to it: for
// reading where this process may (its entries synced, its flags read), else as a place
// alone (O_PATH).
struct Directory {
    int fd = -1;  // -1 and errno where it cannot be opened at all
    bool readable = false;
};

struct OpenedReport;

class ReportInProgress {
public:
    // Bytes gathered before they are handed to the system: a sheet goes out in a few
    // system calls rather than one per print item.
    static constexpr std::size_t BLOCK_BYTES = 4096;

    ReportInProgress() = default;
    ReportInProgress(ReportInProgress&& other) noexcept;
    ReportInProgress& operator=(ReportInProgress&& other) noexcept;
    ReportInProgress(const ReportInProgress&) = delete;
    ReportInProgress& operator=(const ReportInProgress&) = delete;
    // Drops the report: leaving it any way but its close leaves no part of it.
    ~ReportInProgress();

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
    friend OpenedReport openReport(const FileSystemCalls& calls, const std::string& name);
    enum class Road { Dropped, Beside, Held, Streamed };
    // The name opened as the plain open opens it: a device, or a file only that open finds.
    static OpenedReport openWhereItStands(const FileSystemCalls& calls, const std::string& name);
    // What stands under the report's name at the close.
    struct Earlier;

    ReportInProgress(Road road, int fd, Directory dir, std::string hidden, std::string target,
                     int found, const FileSystemCalls& calls);
    // The target's name in its directory.
    const char* name() const;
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
    // The report written into a device that came under the name.
    int writeIntoDevice(int fd);
    // Gives the new file a hidden name beside the target; it had none while written.
    int nameBeside();
    // The report's bytes written over the earlier file open on `fd`; the new file dropped.
    int writeOverEarlier(int fd);
    int syncDirectory();
    // Closes and removes the new file, if there is one.
    void dropNew() noexcept;
    // Drops the report after this failure and returns it.
    int fail(int error) noexcept;

    Road road_ = Road::Dropped;
    int fd_ = -1;              // the new file, or the device
    Directory dir_;            // the directory the report goes into, opened once
    std::string pending_;      // bytes not yet handed over; a held report's whole
    std::string hidden_;       // the new file's name in dir_; "" while it has none
    std::string target_;       // the file the report becomes, after the name's links
    int found_ = -1;           // the file a held report goes over, where no name leads to it
    std::size_t written_ = 0;  // bytes the new file took so far
    FileSystemCalls calls_;
};

struct OpenedReport {
    ReportInProgress file;             // the open report, unless the open failed
    std::optional<ErrorCode> failure;  // why it failed: the runtime error to raise
};

// Where a report is started. Where the name is a regular file or nothing yet: beside it, in
// a new file of the directory the name leads to (after its links), which the close makes
// the report (ReportInProgress); held in memory where the directory takes no new file there, or
// lets no entry go and would keep the new file's name. Where the name stands otherwise (a
// device, a directory, a socket), as the bytes come.
//
// The open is refused where the plain open of the name (created or emptied) would have
// been, with that open's error; and also where the new file cannot be made beside the
// name for any reason but the directory's permissions or a disk without a free inode or
// quota while an earlier file stands there (too many open files, a read-only file system,
// the disk failing), with that error: the report never goes where a failure could cut the
// earlier file. A FIFO under the name is refused: it would wait for a reader for ever.
OpenedReport openReport(const FileSystemCalls& calls, const std::string& name);

}  // namespace zel
