#pragma once
// Where an input is opened. Only a regular file (after its links) is read: a FIFO or a
// socket could keep the program waiting for a writer for ever, a device could pour out
// bytes without end. A device is "Device unavailable", a FIFO, socket or directory
// "Path/File access error", and none of them is opened for reading. The first block is
// fetched at the open, so that a file the system cannot read fails there.
#include <optional>
#include <string>

#include "console/error_code.h"
#include "file_system_calls.h"
#include "input_file.h"

namespace zel {

struct OpenedInput {
    InputFile file;                    // the open input, unless the open failed
    std::optional<ErrorCode> failure;  // why it failed: the runtime error to raise
};

OpenedInput openInput(const FileSystemCalls& calls, const std::string& name, InputLimits limits);

}  // namespace zel
