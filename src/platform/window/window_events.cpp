// The window's side of the run: freeglut's events, the frames and dialogs from the
// hand-off, and the watch on the X window that tells when another program destroyed it.
#include <GL/glew.h>
// (a block of its own, so that sorting the includes keeps it first)
#include <GL/freeglut.h>
#include <GL/glxew.h>
#include <X11/Xlib.h>
#include <poll.h>

#include "signals/stop_signals.h"
#include "platform/parts/x_errors.h"
#include "window.h"

namespace zel {

static_assert(X_BAD_WINDOW == BadWindow && X_BAD_DRAWABLE == BadDrawable);

// freeglut's events, one look at the hand-off per round, and sleep on the X connections
// and the hand-off's wake in between: with nothing new the window takes no time at all.
// Ends when the logic has ended or the window is closed or gone.
void Window::eventLoop() {
    Display* display = glXGetCurrentDisplay();
    while (true) {
        takeWatchEvents();
        if (windowGone_) return;
        if (refresh()) glutPostRedisplay();
        glutMainLoopEvent();
        // After a close request freeglut has taken the window down already. A signal that
        // asks the run to end ends it as a close does (its handler woke us).
        if (handoff_.finished() || handoff_.closed() || stopSignal() != 0) return;
        // Xlib may hold events read along with a reply; poll would not see those.
        if (XPending(display) > 0) continue;
        pollfd fds[3] = {{ConnectionNumber(display), POLLIN, 0},
                         {watchDisplay_ ? ConnectionNumber(watchDisplay_) : -1, POLLIN, 0},
                         {handoff_.wakeFd(), POLLIN, 0}};
        if (poll(fds, 3, -1) > 0 && (fds[2].revents & POLLIN)) handoff_.drainWakes();
    }
}

bool Window::refresh() {
    bool changed = false;
    unsigned serial = 0;
    const std::optional<Question> question = handoff_.question(serial);
    if (serial != shownQuestion_) {
        shownDialog_.reset();
        if (question)
            shownDialog_ = makeDialog(question->caption, question->text, question->buttons);
        shownQuestion_ = serial;
        changed = true;
    }
    if (std::optional<ScreenImage> frame = handoff_.frame(shownFrame_)) {
        shown_ = *frame;
        changed = true;
    }
    return changed;
}

namespace {
// Xlib reports errors through one handler for the process; the running window takes them.
int xErrorCallback(Display* display, XErrorEvent* error) {
    Window* window = runningWindow();
    if (window && window->onXError(error->resourceid, error->error_code)) return 0;
    const auto previous =
        window ? reinterpret_cast<XErrorHandler>(window->previousXErrors()) : nullptr;
    return previous ? previous(display, error) : 0;
}
}  // namespace

void Window::watchWindow() {
    // freeglut hears nothing of its window being destroyed by another program, so a
    // second connection of our own watches the window's structure events and tells us.
    xWindow_ = glXGetCurrentDrawable();
    previousXErrorHandler_ = reinterpret_cast<void (*)()>(XSetErrorHandler(xErrorCallback));
    watchDisplay_ = XOpenDisplay(DisplayString(glXGetCurrentDisplay()));
    if (!watchDisplay_) return;
    XSelectInput(watchDisplay_, xWindow_, StructureNotifyMask);
    XFlush(watchDisplay_);
}

void Window::unwatchWindow() {
    if (watchDisplay_) XCloseDisplay(watchDisplay_);
    watchDisplay_ = nullptr;
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(previousXErrorHandler_));
}

void Window::takeWatchEvents() {
    while (watchDisplay_ && XPending(watchDisplay_) > 0) {
        XEvent event;
        XNextEvent(watchDisplay_, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == xWindow_)
            windowDestroyed();
    }
}

bool Window::onXError(unsigned long resource, int errorCode) {
    // Between the window's destruction and our hearing of it, freeglut may still draw
    // into it; those errors only confirm that the window is gone.
    if (xErrorSaysWindowGone(resource, errorCode, xWindow_)) {
        windowDestroyed();
        return true;
    }
    return windowGone_;
}

// A destroyed window reaches the logic as a close does.
void Window::windowDestroyed() {
    windowGone_ = true;
    onClose();
}

}  // namespace zel
