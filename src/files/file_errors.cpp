#include "file_errors.h"

#include <cerrno>

namespace zel {

Refusal refusalOf(int error) {
    switch (error) {
        // A disk or a quota without room for the new file: the earlier file's own blocks
        // may still take the report.
        case ENOSPC:
        case EDQUOT:
            return Refusal::NoRoom;
        // Another user's file in a sticky directory, a directory made read-only meanwhile,
        // a name that is a mount point, a rename across file systems, a full directory.
        case EPERM:
        case EACCES:
        case EBUSY:
        case EXDEV:
        case EMLINK:
            return Refusal::NotHere;
        // No unnamed files, no locks, no reserving, no inode flags or attributes, no sync of
        // a directory: each as some file system says it.
        case EOPNOTSUPP:
        case ENOSYS:
        case EINVAL:
        case ENOTTY:
        case ENOLCK:
        case EISDIR:
            return Refusal::NotSupported;
        default:
            return Refusal::Fails;
    }
}

ErrorCode errorFor(int error, FileStep step) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
        case LOCK_HELD:
            return ErrorCode::PermissionDenied;
        default:
            break;
    }
    if (step == FileStep::Write) return ErrorCode::PathFileAccessError;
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
