#pragma once
// Print statements: the items a statement is made of, and their interpretation into the
// few operations that the screen and a report file each carry out in their own way. The
// rules of the items (a number's text, which skips are errors, where a template goes) are
// here once, so that the screen and the file cannot drift apart on them.
#include <optional>
#include <span>
#include <source_location>
#include <string>
#include <vector>

#include "format.h"

namespace zel {

// One item of a print statement.
struct PrintItem {
    enum class Kind { Text, Number, Skip, Zone, Template };
    Kind kind = Kind::Text;
    std::string text;
    float value = 0;
    std::vector<float> values;
};

inline PrintItem Text(std::string text) { return {PrintItem::Kind::Text, std::move(text), 0, {}}; }
inline PrintItem Number(float value) { return {PrintItem::Kind::Number, {}, value, {}}; }
inline PrintItem Skip(float n) { return {PrintItem::Kind::Skip, {}, n, {}}; }
inline PrintItem Zone() { return {PrintItem::Kind::Zone, {}, 0, {}}; }
inline PrintItem Using(std::string tmpl, std::vector<float> values) {
    return {PrintItem::Kind::Template, std::move(tmpl), 0, std::move(values)};
}

// Zones are this many columns wide (on the screen they start at columns 15, 29, 43, 57).
constexpr int ZONE_WIDTH = 14;

// Where a print statement's output goes: the screen or the open report file. Each takes
// the operations its own way (the screen fits, wraps and holds its cursor; a file takes
// the bytes as they stand).
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // A text item, or a number's text with its trailing blank: on the screen it moves as a
    // whole to the next row when the rest of the row cannot take it.
    virtual void fittedText(const std::string& text) = 0;
    // A template's text, printed where the output stands.
    virtual void text(const std::string& text) = 0;
    // A column skip of count columns (rounded, 0 to 32767).
    virtual void skip(int count) = 0;
    // The zone separator.
    virtual void zone() = 0;
    // The statement ends, with its line break or keeping the output where it is.
    virtual void end(bool lineBreak) = 0;
};

// The columns a skip of n stands for: n rounded to the nearest integer (ties to even),
// below 0 counted as 0. Outside -32768..32767, a NaN included, it is runtime error 7 (to
// onError) and nothing is skipped.
std::optional<int> skipCount(float n, const ErrorFn& onError = {},
                             std::source_location where = std::source_location::current());

// Carries out a print statement on the target, item by item; runtime errors of its
// numbers, skips and templates go to onError with the caller's line.
void printItems(std::span<const PrintItem> items, bool lineBreak, PrintTarget& target,
                const ErrorFn& onError, std::source_location where);

}  // namespace zel
