#pragma once
// How each of a windowed run's two threads ends, whatever carries it off: the window's side
// runs inside freeglut's C code, through which no exception may unwind, and the logic must
// always tell the window that it has ended, or the window would wait for it for ever.
#include <exception>
#include <functional>

#include "window_handoff.h"

namespace zel {

// Runs a piece of the window's side (a freeglut callback, the event loop). Whatever it
// throws fails the hand-off with that exception, and the logic meets it again at its next
// step: memory running out ends the run as memory running out in the logic does (the
// out-of-memory dialog's text, the status 1), anything else as any other exception that
// carries the logic off (runLogic).
template <class Part>
void guardWindowSide(WindowHandoff& handoff, Part&& part) noexcept {
    try {
        part();
    } catch (...) {
        handoff.fail(std::current_exception());
    }
}

// Runs the logic; its status. An exception that carries it off ends the run with
// "Critical Error #3" and what the exception says on standard error, and the status 1.
int runLogic(const std::function<int()>& logic);

}  // namespace zel
