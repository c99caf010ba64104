// The program opens its files with fopen and makes a report whole by renaming it over its
// name; the fuzz targets are linked with --wrap=fopen and --wrap=rename so that every name
// opened for writing, and every name a report is renamed to, passes this check while the
// program logic runs.
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_support.h"

extern "C" std::FILE* __real_fopen(const char* name, const char* mode);

extern "C" std::FILE* __wrap_fopen(const char* name, const char* mode) {
    if (zel::fuzz::watchingWrites() && std::strpbrk(mode, "wa+") && !zel::fuzz::staysInside(name))
        zel::fuzz::finding(std::string("a file was opened for writing outside the working directory: ") +
                           name);
    return __real_fopen(name, mode);
}

extern "C" int __real_rename(const char* from, const char* to);

extern "C" int __wrap_rename(const char* from, const char* to) {
    if (zel::fuzz::watchingWrites() && !zel::fuzz::staysInside(to))
        zel::fuzz::finding(std::string("a report was renamed to a name outside the working directory: ") +
                           to);
    return __real_rename(from, to);
}
