#pragma once
// Runtime errors: the numbered failures of the program's operations and their dialog.
#include <source_location>
#include <string>

#include "console/error_code.h"

namespace zel {

struct Program;

std::string errorMessage(ErrorCode code);

// Shows the "Unhandled Error #" dialog. Yes returns (the failed operation then yields its
// default value); No ends the run.
void raiseError(Program& p, ErrorCode code, std::source_location where = std::source_location::current());

// Checked table access: an index outside 0..size-1 is runtime error 9 and yields a
// scratch element, so the caller carries on with an empty value. A table that can only be
// read (a skill's task row) yields its elements, and the scratch one, read-only.
template <class Table>
auto tableAt(Program& p, Table& table, float index,
             std::source_location where = std::source_location::current()) -> decltype(table[0]);

}  // namespace zel

#include "errors_impl.h"
