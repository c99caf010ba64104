#pragma once
// Where a report is written: beside its name, into a new temporary file of the directory
// the name leads to (after its links), where the name is a regular file or nothing yet;
// where the name stands otherwise (a device, a directory, a socket), and also where no new
// file can be made beside a name that can itself be written. The open fails exactly where,
// and as, the plain open of the name (created or emptied) would have failed.
#include <optional>
#include <string>

#include "console/error_code.h"
#include "file_system_calls.h"
#include "owned_file.h"

namespace zel {

struct OpenedReport {
    OwnedFile file;  // the open report, unless the open failed
    int error = 0;   // the system's error number of a failed open
    std::optional<ErrorCode> refusal;  // a name refused before the system was asked
};

OpenedReport openReport(const FileSystemCalls& calls, const std::string& name);

}  // namespace zel
