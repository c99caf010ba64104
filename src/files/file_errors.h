#pragma once
// What a refusal of the file system means for a report, and the runtime error it stands
// for: each error number the file layer meets is judged here once, beside the one mapping
// to runtime errors for every open, write and close of the program's files.
#include "console/error_code.h"

namespace zel {

// The file layer's own outcomes, outside the error numbers (which are all positive).
inline constexpr int LOCK_HELD = -1;   // another process kept the file locked through the wait
inline constexpr int STOPPED = -2;     // a stop signal came while the layer waited
inline constexpr int NOT_A_FILE = -3;  // what came under a report's name is no file to write

// What a refused step leaves a report to do.
enum class Refusal {
    Fails,         // the report fails, with the error's runtime error
    NoRoom,        // no room for a second copy: the report goes over the earlier file
    NotHere,       // the directory takes no new file or name here: over the earlier file
    NotSupported,  // the file system has no such thing: the report is written without it
};
Refusal refusalOf(int error);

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
