#pragma once
// The platform of scripted runs: keys from a script, a fixed clock, fixed answers to the
// error dialogs and a record of the screen presented at every scripted key. Drives the
// scenario tests and zel-headless.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"
#include "platform/parts/key_ring.h"
#include "signals/stop_signals.h"

namespace zel {

struct ScriptStep {
    bool close = false;  // the window is closed here
    Key key;
};

// What a key script that does not parse holds, for whoever tells the user.
struct KeyScriptFault {
    bool unclosed = false;  // a brace that no "}" closes, `text` from it to the end
    std::string text;       // else the unknown name, with its braces
};

// Parses a key script: one key per character, "{Enter}" style names, "{{" for "{".
// Returns nothing for an unknown name or an unclosed brace, the first of them in `fault`
// when one is given.
std::optional<std::vector<ScriptStep>> parseKeyScript(const std::string& script,
                                                      KeyScriptFault* fault = nullptr);
// Every key a key script names between braces: the keys with a character (Enter,
// Backspace, Tab, Esc), then the keys without one (SCAN_CODE_NAMES, in its order).
std::vector<std::string_view> keyScriptNames();
// The name, between braces, of the step that closes the window instead of typing a key.
inline constexpr std::string_view CLOSE_KEY_NAME = "Close";

class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform(std::vector<ScriptStep> script, double timerSeconds = 0,
                     bool answerYes = true);

    // Screens also go, as text, to this descriptor (a file opened for appending, or a
    // pipe), which stays open through the run; whoever gave it closes it.
    void setScreensOutput(int fd) { screensFd_ = fd; }
    // The error (an errno) of the first write to the screens' descriptor that failed, or 0.
    // No screen is written after it: the record would have a gap in the middle and pass
    // for a whole one.
    int screensError() const { return screensError_; }
    // Whether screens are kept at all (a fuzzer has no use for them).
    void setRecording(bool on) { recording_ = on; }
    // Records the screen last presented; called once when the run has ended.
    void finish();
    // A key typed while the logic was busy: taken before the script's next key. False
    // when 15 keys wait already and this one is lost.
    bool typeAhead(Key key) { return typedAhead_.push(key); }
    bool keysWaiting() const { return !typedAhead_.empty(); }

    void present(const ScreenImage& screen) override { presented_ = screen; }
    std::optional<Key> nextKey(int timeoutMs) override;
    void discardKeys() override { typedAhead_.discard(); }
    // A signal that asks the run to end closes the scripted window, too.
    bool closed() override { return closed_ || stopSignal() != 0; }
    bool askYesNo(const std::string& caption, const std::string& text) override;
    void showFatal(const std::string& caption, const std::string& text) override;
    double secondsSinceMidnight() override { return timer_; }
    void pause(int) override {}

    // The screen last presented.
    const ScreenImage& presented() const { return presented_; }
    // The screen recorded before every scripted key and at the end, each 25 rows of 80
    // code page 437 bytes.
    const std::vector<std::vector<std::string>>& screens() const { return screens_; }
    // "caption|text" of every dialog shown.
    const std::vector<std::string>& dialogs() const { return dialogs_; }
    // Whether a No answer ended the run.
    bool answeredNo() const { return answeredNo_; }
    size_t keysLeft() const { return script_.size() - next_; }

private:
    void recordScreen();

    std::vector<ScriptStep> script_;
    size_t next_ = 0;
    double timer_;
    bool answerYes_;
    bool closed_ = false;
    bool answeredNo_ = false;
    bool recording_ = true;
    KeyRing typedAhead_;
    ScreenImage presented_;
    int screensFd_ = -1;
    int screensError_ = 0;
    std::vector<std::vector<std::string>> screens_;
    std::vector<std::string> dialogs_;
};

}  // namespace zel
