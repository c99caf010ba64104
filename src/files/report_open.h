#pragma once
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
#include <optional>
#include <string>

#include "console/error_code.h"
#include "file_system_calls.h"
#include "report_in_progress.h"

namespace zel {

struct OpenedReport {
    ReportInProgress file;             // the open report, unless the open failed
    std::optional<ErrorCode> failure;  // why it failed: the runtime error to raise
};

OpenedReport openReport(const FileSystemCalls& calls, const std::string& name);

}  // namespace zel
