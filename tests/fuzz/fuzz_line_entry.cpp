// Keys from outside typed into a line entry. The first byte chooses number or text entry,
// the second and third the row (1 to 24) and column where the entry starts (so that it wraps and
// scrolls), and whether Enter or a closed window ends it; every later byte is one key,
// a 0 byte with the byte after it a key without a character (arrows, function keys).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/run_control.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t HEADER = 3;
constexpr std::size_t ENTRY_LIMIT = 255;
constexpr std::uint8_t ENTER = 13;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < HEADER) return 0;
    const bool number = (data[0] & 1u) != 0;
    const bool closeAtEnd = (data[0] & 2u) != 0;
    // Row 25 holds only the end prompt; entries start in the scrolling rows.
    const int row = 1 + data[1] % (zel::SCREEN_ROWS - 1);
    const int column = 1 + data[2] % zel::SCREEN_COLUMNS;

    std::vector<zel::ScriptStep> keys;
    for (std::size_t i = HEADER; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size)
            keys.push_back({false, zel::Key::scan(static_cast<zel::ScanCode>(data[++i]))});
        else
            keys.push_back({false, zel::Key::character(data[i])});
    }
    if (!closeAtEnd) keys.push_back({false, zel::Key::character(ENTER)});

    zel::fuzz::QuietPlatform platform(std::move(keys));
    zel::Console console(platform, [](zel::ErrorCode, std::source_location) { zel::fuzz::finding("a runtime error in a line entry"); });
    console.moveCursor(static_cast<float>(row), static_cast<float>(column));
    zel::InputResult result;
    try {
        result = console.inputValue(number ? zel::InputKind::Number : zel::InputKind::Text, true);
    } catch (const zel::EndRun&) {
        return 0;  // the window closed during the entry
    }
    if (number && !std::isfinite(result.number)) zel::fuzz::finding("a typed number that is no finite number");
    if (!number && result.text.size() > ENTRY_LIMIT) zel::fuzz::finding("a typed text longer than an entry");
    if (console.row() < 1 || console.row() > zel::SCREEN_ROWS || console.column() < 1 ||
        console.column() > zel::SCREEN_COLUMNS)
        zel::fuzz::finding("the cursor left the screen");
    return 0;
}
