#pragma once
// The runtime error a failure of the file system stands for, from its error number: the one
// mapping for every open, write and close of the program's files.
#include "core/console/error_code.h"

namespace zel {

// What the program was doing when the system refused.
enum class FileStep {
    OpenInput,   // opening a file to read
    OpenReport,  // starting a report
    Write,       // a report's write, flush or close
};

// A refusal is "Permission denied" (so is another process that kept a report's file locked
// through the whole wait). Only an open tells more: a missing file is "File not found" for
// an input, "Path not found" for a report (its directory is what is missing); a name the
// system cannot take is "Bad file name"; a device that is not there is "Device
// unavailable". Anything else is "Path/File access error".
ErrorCode errorFor(int error, FileStep step);

}  // namespace zel
