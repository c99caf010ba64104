#pragma once
// The built-in rules data: one block of comma-ended items read through one cursor,
// with a named start point for every table.
#include <string>

#include "program.h"

namespace zel {

struct RulesBlock {
    std::string bytes;
    // Start point name -> byte position of the table's first item.
    std::vector<std::pair<std::string, std::size_t>> startPoints;
};

// Builds a block from its stored form: lines joined without their line ends, a line
// starting with "@" naming the start point of the item that follows, empty lines skipped.
RulesBlock parseRulesBlock(const std::string& stored);

// The program's built-in block (parsed once).
const RulesBlock& rulesData();

void restoreData(Program& p, const std::string& startPoint);
std::string readDataText(Program& p);
float readDataNumber(Program& p);

}  // namespace zel
