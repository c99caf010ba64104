// The line editor: a typed line for a number or a text, echoed on the screen, refused
// key by key where the entry would stop being acceptable.
#include "console.h"
#include "control_bytes.h"

namespace zel {

namespace {
// The line entry's cursor changes between on and off this often while no key comes.
constexpr int ENTRY_BLINK_MS = 500;
}  // namespace

void Console::setEntryCursor(bool visible) {
    screen_.cursorVisible = visible;
    screen_.cursorRow = row_;
    screen_.cursorColumn = column_;
}

void Console::backspace() {
    if (held_) {
        held_ = false;
    } else if (column_ > 1) {
        --column_;
    } else if (row_ > 1) {
        --row_;
        column_ = SCREEN_COLUMNS;
    }
    screen_.at(row_, column_) = blank();
}

InputResult Console::inputValue(InputKind kind, bool withBreak) {
    std::string entry;
    auto accept = [&](const std::string& e) {
        return kind == InputKind::Number ? acceptableNumberEntry(e) : acceptableTextEntry(e);
    };
    auto add = [&](char c) {
        if (entry.size() >= 255) return;
        if (!accept(entry + c)) return;
        entry += c;
        printText(std::string(1, c), false);
    };
    // The cursor shows at once and after every key; while no key comes it blinks.
    bool cursorOn = true;
    while (true) {
        setEntryCursor(cursorOn);
        const std::string key = pollKey(ENTRY_BLINK_MS);
        if (key.empty()) {
            cursorOn = !cursorOn;
            continue;
        }
        cursorOn = true;
        if (key.size() != 1) continue;
        const unsigned char b = static_cast<unsigned char>(key[0]);
        if (b == control::CARRIAGE_RETURN) break;
        if (b == control::BACKSPACE) {
            if (!entry.empty()) {
                entry.pop_back();
                backspace();
            }
            continue;
        }
        if (b == control::TAB) {
            do {
                const size_t before = entry.size();
                add(' ');
                if (entry.size() == before) break;
            } while (entry.size() % 8 != 0);
            continue;
        }
        if (b == control::LINE_FEED || b == control::HOME || b == control::FORM_FEED ||
            (b >= control::CURSOR_RIGHT && b <= control::CURSOR_DOWN))
            continue;
        if (b == control::BELL) {
            printText(key, false);
            continue;
        }
        add(static_cast<char>(b));
    }
    setEntryCursor(false);
    InputResult r;
    if (kind == InputKind::Number) {
        r.number = parseNumber(entry);
    } else {
        r.text = textEntryValue(entry);
    }
    if (withBreak) printText("", true);
    return r;
}

}  // namespace zel
