#pragma once
// The platform as the logic sees it while the window runs on another thread: every
// operation goes through the hand-off; the clock and the pauses are the machine's own.
#include <string>
#include <vector>

#include "console/platform.h"
#include "window_handoff.h"

namespace zel {

class HandoffPlatform : public Platform {
public:
    explicit HandoffPlatform(WindowHandoff& handoff) : handoff_(handoff) {}

    void present(const ScreenImage& screen) override { handoff_.present(screen); }
    std::optional<Key> nextKey(int timeoutMs) override { return handoff_.nextKey(timeoutMs); }
    void discardKeys() override { handoff_.discardKeys(); }
    bool closed() override;
    bool askYesNo(const std::string& caption, const std::string& text) override;
    void showFatal(const std::string& caption, const std::string& text) override;
    double secondsSinceMidnight() override;
    void pause(int milliseconds) override;

private:
    // A window whose thread failed ends the run as the same failure on this thread does:
    // memory running out with the out-of-memory dialog's text and the status 1, anything
    // else as an exception that carries the logic off (runLogic).
    void endIfWindowFailed();
    // The index of the button, -1 when the window closed before an answer came, -2 when
    // no window serves the hand-off.
    int ask(const std::string& caption, const std::string& text, std::vector<std::string> buttons);

    WindowHandoff& handoff_;
};

}  // namespace zel
