// The program opens its files with fopen; the fuzz targets are linked with
// --wrap=fopen so that every name opened for writing passes this check while the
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
