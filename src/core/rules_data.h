#pragma once
// The built-in rules data: one block of comma-ended items read through one cursor,
// with a named start point for every table.
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "program.h"

namespace zel {

// One item of the block as a text read takes it: where its text lies in the block and
// whether its quotes are followed by something other than the comma.
struct RulesItem {
    std::uint32_t start = 0;  // first byte of the item (its quote, for a quoted item)
    std::uint32_t textStart = 0, textLength = 0;
    bool malformed = false;
};

struct RulesBlock {
    std::string bytes;
    // The items in block order: the data cursor is an index into them, and the block's
    // end is items.size().
    std::vector<RulesItem> items;
    // Start point name -> index of the table's first item.
    std::vector<std::pair<std::string, std::size_t>> startPoints;
};

// Builds a block from its stored form: lines joined without their line ends, a line
// starting with "@" naming the start point of the item that follows, empty lines skipped.
RulesBlock parseRulesBlock(std::string_view stored);

// The program's built-in block, parsed and indexed once per process on first use. It
// never changes afterwards, so programs running side by side share it safely.
const RulesBlock& rulesData();

void restoreData(Program& p, std::string_view startPoint);
// The next item's text, in place in the program's rules data (which outlives the program);
// a failed read reports the caller's line.
std::string_view readDataText(Program& p, std::source_location where = std::source_location::current());
float readDataNumber(Program& p, std::source_location where = std::source_location::current());

}  // namespace zel
