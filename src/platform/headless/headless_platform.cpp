#include "headless_platform.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>

#include "console/cp437.h"
#include "files/write_over.h"

namespace zel {

namespace {

// The keys with a character that a key script names, since the character cannot stand in
// the script for itself (or is hard to type there).
struct NamedCharacter {
    std::string_view name;
    std::uint8_t code;
};
constexpr std::array<NamedCharacter, 4> CHARACTER_KEY_NAMES{{
    {"Enter", 13},
    {"Backspace", 8},
    {"Tab", 9},
    {"Esc", 27},
}};

}  // namespace

std::vector<std::string_view> keyScriptNames() {
    std::vector<std::string_view> names;
    for (const NamedCharacter& n : CHARACTER_KEY_NAMES) names.push_back(n.name);
    for (const NamedScanCode& n : SCAN_CODE_NAMES) names.push_back(n.name);
    return names;
}

std::optional<std::vector<ScriptStep>> parseKeyScript(const std::string& script,
                                                      KeyScriptFault* fault) {
    static const std::map<std::string, Key, std::less<>> named = [] {
        std::map<std::string, Key, std::less<>> keys;
        for (const NamedCharacter& n : CHARACTER_KEY_NAMES)
            keys.emplace(n.name, Key::character(n.code));
        for (const NamedScanCode& n : SCAN_CODE_NAMES) keys.emplace(n.name, Key::scan(n.code));
        return keys;
    }();
    std::vector<ScriptStep> steps;
    for (size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (c != '{') {
            steps.push_back({false, Key::character(static_cast<std::uint8_t>(c))});
            continue;
        }
        if (i + 1 < script.size() && script[i + 1] == '{') {
            steps.push_back({false, Key::character('{')});
            ++i;
            continue;
        }
        const size_t close = script.find('}', i);
        if (close == std::string::npos) {
            if (fault) *fault = {true, script.substr(i)};
            return std::nullopt;
        }
        const std::string name = script.substr(i + 1, close - i - 1);
        if (name == CLOSE_KEY_NAME) {
            steps.push_back({true, {}});
        } else {
            auto it = named.find(name);
            if (it == named.end()) {
                if (fault) *fault = {false, script.substr(i, close - i + 1)};
                return std::nullopt;
            }
            steps.push_back({false, it->second});
        }
        i = close;
    }
    return steps;
}

HeadlessPlatform::HeadlessPlatform(std::vector<ScriptStep> script, double timerSeconds,
                                   bool answerYes)
    : script_(std::move(script)), timer_(timerSeconds), answerYes_(answerYes) {}

void HeadlessPlatform::recordScreen() {
    if (!recording_) return;
    std::vector<std::string>& rows = screens_.emplace_back();
    rows.reserve(SCREEN_ROWS);
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
        std::string& row = rows.emplace_back(SCREEN_COLUMNS, ' ');
        for (int c = 1; c <= SCREEN_COLUMNS; ++c)
            row[c - 1] = static_cast<char>(presented_.at(r, c).ch);
    }
    if (screensFd_ >= 0 && screensError_ == 0) {
        std::string text = "--- screen " + std::to_string(screens_.size()) + " ---\n";
        for (const std::string& row : rows) text += cp437ToUtf8(row) + "\n";
        // The screens are a record for whoever watches the run, not part of it: a write
        // that fails loses the rest of them and is noted for the driver to tell; the run
        // goes on. A pipe whose reader is slow is waited for until a stop signal asks the
        // run to end, as a report's device is.
        static const FileSystemCalls calls;
        const int failure = writeAll(calls, screensFd_, text);
        screensError_ = failure == STOPPED ? EINTR : failure;
    }
}

// A scripted key comes at once: the script is typed as fast as the logic asks.
std::optional<Key> HeadlessPlatform::nextKey(int) {
    if (closed_) return std::nullopt;
    Key key;
    if (typedAhead_.pop(key)) return key;
    if (next_ >= script_.size()) {
        closed_ = true;
        return std::nullopt;
    }
    recordScreen();
    const ScriptStep& step = script_[next_++];
    if (step.close) {
        closed_ = true;
        return std::nullopt;
    }
    return step.key;
}

bool HeadlessPlatform::askYesNo(const std::string& caption, const std::string& text) {
    dialogs_.push_back(caption + "|" + text);
    std::cerr << caption << "\n" << text << "\n";
    if (!answerYes_) answeredNo_ = true;
    return answerYes_;
}

void HeadlessPlatform::showFatal(const std::string& caption, const std::string& text) {
    dialogs_.push_back(caption + "|" + text);
    std::cerr << caption << "\n" << text << "\n";
}

void HeadlessPlatform::finish() { recordScreen(); }

}  // namespace zel
