#pragma once
// What a line entry may hold: checked at every keystroke, so that only an acceptable value
// can be typed, and the value an entry stands for.
#include <string>

namespace zel {

// Whether a partly typed entry may still become a value of that kind.
bool acceptableNumberEntry(const std::string& entry);
bool acceptableTextEntry(const std::string& entry);
// The text a finished text entry stands for: a quoted entry without its quotes.
std::string textEntryValue(const std::string& entry);

}  // namespace zel
