#pragma once
// Print statements on the current output: the screen, or the open report file when
// the report channel is 1.
#include <source_location>
#include <string>
#include <vector>

#include "program.h"

namespace zel {

void print(Program& p, const std::vector<PrintItem>& items, bool lineBreak = true,
           std::source_location where = std::source_location::current());
// Always the screen, whatever the channel.
void printScreen(Program& p, const std::vector<PrintItem>& items, bool lineBreak = true,
                 std::source_location where = std::source_location::current());
// Always the report file.
void printFile(Program& p, const std::vector<PrintItem>& items, bool lineBreak = true,
               std::source_location where = std::source_location::current());
// formatUsing with the program's runtime errors.
std::string usingText(Program& p, const std::string& tmpl, const std::vector<float>& values,
                      std::source_location where = std::source_location::current());
// formatNumber with the program's runtime errors.
std::string numberText(Program& p, float x, std::source_location where = std::source_location::current());

}  // namespace zel
