#pragma once
// Sequential text files in the working directory. Only file number 1 exists.
#include <source_location>
#include <string>

#include "program.h"

namespace zel {

void openFile(Program& p, const std::string& name, FileMode mode, int number = 1,
              std::source_location where = std::source_location::current());
// Closes that file; number 0 closes every open file. Closing a closed file does nothing.
void closeFile(Program& p, int number = 0);
void writeToFile(Program& p, int number, const std::string& text, bool lineBreak,
                 std::source_location where = std::source_location::current());
std::string readFileText(Program& p, int number = 1,
                         std::source_location where = std::source_location::current());
float readFileNumber(Program& p, int number = 1,
                     std::source_location where = std::source_location::current());

}  // namespace zel
