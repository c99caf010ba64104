#pragma once
// Print statements on the current output: the screen, or the open report file when
// the report channel says so.
#include <initializer_list>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "program.h"

namespace zel {

// Each takes its items as a braced list written at the call, or as a vector built up item
// by item; a braced list is printed as it stands, not copied into a vector first.
void print(Program& p, std::initializer_list<PrintItem> items, bool lineBreak = true,
           std::source_location where = std::source_location::current());
void print(Program& p, const std::vector<PrintItem>& items, bool lineBreak = true,
           std::source_location where = std::source_location::current());
// Always the screen, whatever the channel.
void printScreen(Program& p, std::initializer_list<PrintItem> items, bool lineBreak = true,
                 std::source_location where = std::source_location::current());
void printScreen(Program& p, const std::vector<PrintItem>& items, bool lineBreak = true,
                 std::source_location where = std::source_location::current());
// Always the report file.
void printFile(Program& p, std::initializer_list<PrintItem> items, bool lineBreak = true,
               std::source_location where = std::source_location::current());
void printFile(Program& p, const std::vector<PrintItem>& items, bool lineBreak = true,
               std::source_location where = std::source_location::current());
// Box-drawing text, written in the sources as UTF-8, as the code page 437 bytes it prints.
PrintItem boxText(std::string_view utf8);
// A template with box-drawing characters, filled like Using.
PrintItem boxUsing(std::string_view utf8, std::vector<float> values);
// One line of box-drawing text.
void printBoxLine(Program& p, std::string_view utf8,
                  std::source_location where = std::source_location::current());

// formatUsing with the program's runtime errors.
std::string usingText(Program& p, const std::string& tmpl, const std::vector<float>& values,
                      std::source_location where = std::source_location::current());
// formatNumber with the program's runtime errors.
std::string numberText(Program& p, float x, std::source_location where = std::source_location::current());

}  // namespace zel
