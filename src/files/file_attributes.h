#pragma once
// What a report's new file takes, at its close, so that it stands under its name exactly as
// a plain write would have left it: from the file it replaces, that file's owner and group,
// extended attributes (its access ACL among them) and inode flags.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "file_system_calls.h"

namespace zel {

// Gives the file open on `to` the owner and group of `earlier`: 0, or the error number
// (EPERM where only root could give the file away).
int keepOwner(const FileSystemCalls& calls, int to, const struct stat& earlier);

// Makes the extended attributes of the file open on `to` those of the file open on `from`:
// each value copied, each attribute `from` lacks removed. 0, or the error number of the
// first that could not be copied or removed (an attribute only a privileged process may
// set, say); a file system without extended attributes has none to copy. A file
// capability ("security.capability") is never carried: any write drops it.
int copyAttributes(const FileSystemCalls& calls, int from, int to);

// Gives the file open on `to` the inode flags of the file open on `from` that a file's
// owner may set (nodump, noatime, sync and the like): 0, or the error number where one
// cannot be given. A file system without inode flags has none to carry.
int keepFlags(const FileSystemCalls& calls, int from, int to);

// What a new file asks for before the umask or a default ACL takes its part.
inline constexpr mode_t NEW_FILE_MODE = 0666;

}  // namespace zel
