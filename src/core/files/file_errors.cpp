/*
 * Turns a failed file-system call's error number, with the step that failed, into one runtime
 * error code; refusals are checked first, so they read the same at every step.
 */
#include "file_errors.h"

#include <cerrno>

#include "write_over.h"

namespace zel {

ErrorCode errorFor(int error, FileStep step) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return ErrorCode::PermissionDenied;
        default:
            break;
    }
    // A write's failure tells no more than that: a lock still held after the wait counts as a
    // refusal, and anything else is a general access error.
    if (step == FileStep::Write)
        return error == LOCK_HELD ? ErrorCode::PermissionDenied : ErrorCode::PathFileAccessError;
    switch (error) {
        case ENOENT:
            return step == FileStep::OpenInput ? ErrorCode::FileNotFound : ErrorCode::PathNotFound;
        case ENOTDIR:
            return ErrorCode::PathNotFound;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return ErrorCode::BadFileName;
        case ENXIO:
        case ENODEV:
            return ErrorCode::DeviceUnavailable;
        default:
            return ErrorCode::PathFileAccessError;
    }
}

}  // namespace zel
