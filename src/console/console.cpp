// The console and its platform: presenting the screen, taking keys, the dialogs over the
// screen, and the end of the run when the window is gone.
#include "console.h"

#include "run_control.h"

namespace zel {

Console::Console(Platform& platform, ErrorFn onError)
    : platform_(platform), onError_(std::move(onError)) {
    reset();
}

void Console::present() { platform_.present(screen_); }

bool Console::askYesNo(const std::string& caption, const std::string& text) {
    present();
    return platform_.askYesNo(caption, text);
}

void Console::showFatal(const std::string& caption, const std::string& text) {
    present();
    platform_.showFatal(caption, text);
}

void Console::checkClosed() {
    if (platform_.closed()) throw EndRun{0};
}

std::string Console::pollKey(int waitMs) {
    checkClosed();
    present();
    const std::optional<Key> key = platform_.nextKey(waitMs);
    checkClosed();
    return key ? key->text() : "";
}

}  // namespace zel
