/*
 * Turns the error number of a refused open into a runtime error code; only ENOENT gives a
 * different answer depending on forInput.
 */
#include "open_errors.h"

#include <cerrno>

namespace zel {

ErrorCode errorForOpen(int error, bool forInput) {
    switch (error) {
        case ENOENT:
            return forInput ? ErrorCode::FileNotFound : ErrorCode::PathNotFound;
        case ENOTDIR:
            return ErrorCode::PathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return ErrorCode::PermissionDenied;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return ErrorCode::BadFileName;
        case ENXIO:
        case ENODEV:
            return ErrorCode::DeviceUnavailable;
        // Numbers not listed above, such as EMFILE or ENOSPC, all land here.
        default:
            return ErrorCode::PathFileAccessError;
    }
}

}  // namespace zel
