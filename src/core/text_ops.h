#pragma once
// Text cutting and the rounding operations the tables, indices and printed values use.
#include <source_location>
#include <string>

namespace zel {

struct Program;

std::string takeLeft(const std::string& text, float n);
std::string takeRight(const std::string& text, float n);
std::string takeMiddle(const std::string& text, float start, float n);
std::string takeMiddle(const std::string& text, float start);
std::string makeCharacter(Program& p, float code,
                          std::source_location where = std::source_location::current());

// Nearest integer, ties to even; a value beyond the single range or not a number is
// runtime error 6 and 0.
float roundToInteger(Program& p, float x, std::source_location where = std::source_location::current());
// Nearest 16-bit integer, ties to even; outside the range runtime error 6 and 0.
int roundToShort(Program& p, float x, std::source_location where = std::source_location::current());
float roundDown(float x);
// x to the power y in extended precision; a negative x with a fractional y is runtime
// error 5 and 0.
double raisePower(Program& p, double x, double y,
                  std::source_location where = std::source_location::current());

}  // namespace zel
