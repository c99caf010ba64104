#pragma once
// Number-to-text conversion: the plain number form, the 16-bit integer form and the
// template ("using") form.
#include <functional>
#include <string>
#include <vector>

namespace zel {

using ErrorFn = std::function<void(int code)>;

std::string formatNumber(float x);
std::string formatInteger(int n);
// Formats the values by the template; runtime errors (5: no field, 13: text field) go
// to onError and end the formatting.
std::string formatUsing(const std::string& tmpl, const std::vector<float>& values,
                        const ErrorFn& onError = {});

// Text to number: reads as far as the text looks like a number, blanks skipped.
float parseNumber(const std::string& text);
std::string upperCase(std::string text);

}  // namespace zel
