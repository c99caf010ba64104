/*
 * Carries out a print statement by turning each item into calls on a PrintTarget. Texts and
 * numbers (formatted, with a trailing blank) go to fittedText, and templates go through
 * formatUsing to text. Skips go through skipCount to skip, and end closes every statement.
 */
#include "print_statement.h"

#include <cmath>

namespace zel {

namespace {
constexpr float LOWEST_SKIP = -32768.0f;
constexpr float HIGHEST_SKIP = 32767.0f;
}  // namespace

// The range test comes before the conversion, so the int cast only ever sees a value that fits.
// nearbyint rounds in the current mode, ties to even by default, so 2.5 gives 2 and -3 gives 0.
std::optional<int> skipCount(float n, const ErrorFn& onError, std::source_location where) {
    // Written so that a NaN fails the test too.
    if (!(n >= LOWEST_SKIP && n <= HIGHEST_SKIP)) {
        if (onError) onError(ErrorCode::OutOfMemory, where);
        return std::nullopt;
    }
    const int count = static_cast<int>(std::nearbyint(n));
    return count < 0 ? 0 : count;
}

void printItems(std::span<const PrintItem> items, bool lineBreak, PrintTarget& target,
                const ErrorFn& onError, std::source_location where) {
    for (const PrintItem& item : items) {
        switch (item.kind) {
            case PrintItem::Kind::Text:
                target.fittedText(item.text);
                break;
            case PrintItem::Kind::Number:
                target.fittedText(formatNumber(item.value, onError, where) + " ");
                break;
            case PrintItem::Kind::Skip:
                if (const std::optional<int> count = skipCount(item.value, onError, where))
                    target.skip(*count);
                break;
            case PrintItem::Kind::Zone:
                target.zone();
                break;
            case PrintItem::Kind::Template:
                target.text(formatUsing(item.text, item.values, onError, where));
                break;
        }
    }
    target.end(lineBreak);
}

}  // namespace zel
