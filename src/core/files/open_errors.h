#pragma once
// The runtime error of an open the system refused, from its error number.
#include "core/console/error_code.h"

namespace zel {

// A missing file is "File not found" for an input, "Path not found" for a report (its
// directory is what is missing); a refusal is "Permission denied"; a name the system cannot
// take is "Bad file name"; a device that is not there is "Device unavailable"; anything
// else is "Path/File access error".
ErrorCode errorForOpen(int error, bool forInput);

}  // namespace zel
