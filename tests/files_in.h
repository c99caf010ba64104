#pragma once
// The plain files of a directory, by name, with their bytes: what a test or a fuzz target
// compares a working directory by, or copies a set of files from.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace zel::testing {

inline std::map<std::string, std::string> filesIn(const std::filesystem::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

}  // namespace zel::testing
