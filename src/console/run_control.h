#pragma once
// The two ways the whole run is left: both unwind every routine in progress up to the
// one run loop, which restarts the program or ends it.

namespace zel {

// The run ends (window closed, "Press any key", a No answer to an error dialog).
struct EndRun {
    int status = 0;  // 0: ended normally, 3: a No answer ended it
};

// The program starts over from its start-up sequence.
struct RestartRun {};

}  // namespace zel
