#pragma once
// The real program's window: one freeglut window of 640 x 400 pixels showing the frames
// the logic presents through the hand-off, with its dialogs drawn over them, and turning
// keys, clicks and the close into hand-off calls. The logic runs on its own thread; the
// window's event loop runs on the thread that calls run().
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/parts/canvas.h"
#include "platform/parts/dialog.h"
#include "platform/parts/glyphs.h"
#include "platform/parts/window_guard.h"
#include "platform/parts/window_handoff.h"

// Xlib's display, declared here so that the header does not pull in Xlib's macros.
struct _XDisplay;

namespace zel {

class Window {
public:
    Window(const GlyphSet& glyphs, WindowHandoff& handoff);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window, runs logic on its own thread and the window's events on this one
    // until the logic has ended; the window then closes. Returns the logic's status, or 1
    // when no window could be opened. Runs once.
    int run(const std::function<int()>& logic);

    // freeglut's callbacks, reached through the one running instance.
    void onDisplay();
    void onReshape(int width, int height);
    void onKeyboard(unsigned char key);
    void onSpecial(int key);
    void onMouse(int button, int state, int x, int y);
    void onClose();
    // Runs a piece of the window's side; whatever it throws ends the logic's run as the
    // same exception on the logic's thread would, and the loop ends (guardWindowSide).
    template <class Part>
    void guard(Part&& part) noexcept {
        guardWindowSide(handoff_, std::forward<Part>(part));
    }
    // An X error about a resource; true when it only tells that the window is gone.
    bool onXError(unsigned long resource, int errorCode);
    void (*previousXErrors() const)() { return previousXErrorHandler_; }

private:
    void initRenderer();
    void eventLoop();
    // Takes the latest frame and dialog from the hand-off; true when the window must be
    // drawn again.
    bool refresh();
    void watchWindow();
    void unwatchWindow();
    void takeWatchEvents();
    void windowDestroyed();

    const GlyphSet& glyphs_;
    WindowHandoff& handoff_;

    // Window thread only (Xlib's error handler, too, runs there: no other thread talks
    // to X).
    int window_ = 0;
    unsigned long xWindow_ = 0;  // the X window behind it
    _XDisplay* watchDisplay_ = nullptr;
    void (*previousXErrorHandler_)() = nullptr;  // Xlib's handler type, erased
    bool windowGone_ = false;                    // destroyed by another program
    unsigned textureId_ = 0;
    int viewWidth_ = WINDOW_WIDTH, viewHeight_ = WINDOW_HEIGHT;
    ScreenImage shown_;
    unsigned shownFrame_ = 0;  // serial of the frame shown
    std::optional<Dialog> shownDialog_;
    unsigned shownQuestion_ = 0;  // serial of the question shown
    std::vector<std::uint8_t> pixels_;
};

// The one running window, for freeglut's and Xlib's plain callbacks.
Window* runningWindow();

}  // namespace zel
