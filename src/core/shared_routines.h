#pragma once
// Small routines every tool shares. Several change the value handed to them, and their
// callers rely on that.
#include <source_location>
#include <string>

#include "program.h"

namespace zel {

float computeCharacteristicModifier(Program& p, float value);
// Leaves `digit` upper-cased.
float decodeProfileDigit(Program& p, std::string& digit);
// Leaves `value` rounded to an integer.
std::string encodeProfileDigit(Program& p, float& value, std::source_location where = std::source_location::current());
// Leaves `text` without its leading blanks.
void printJustified(Program& p, std::string& text, std::source_location where = std::source_location::current());
// printJustified of a copy: for a text composed on the spot, or one that must stay whole.
void printJustifiedCopy(Program& p, std::string text,
                        std::source_location where = std::source_location::current());
// Leaves `value` at most 59.
void printRatingBar(Program& p, float& value, std::source_location where = std::source_location::current());
// Leaves `text` cut to its last `width` characters.
void printCentredInBox(Program& p, std::string& text, float width,
                       std::source_location where = std::source_location::current());

// The box bar of the record sheet (code page 437).
inline const std::string BOX_BAR = "\xB3";

}  // namespace zel
