#pragma once
// The signals that ask a run to end from outside (SIGTERM, SIGINT, SIGHUP). Their handler
// only notes the signal and wakes whoever sleeps on the descriptor given; the platform looks
// at the note wherever it looks for a closed window, so the run ends the way a closed window
// ends it: the report in progress is dropped and nothing is left cut under its name.
//
// The note is the process's own, as the signals are: a program that never installs the
// handlers (a test running many programs in one process) never sees one.

namespace zel {

// Installs the handlers, for each stop signal that is not ignored already (whoever ignored
// it, as nohup does for SIGHUP, meant the program to go on through it); a write of eight
// bytes to wakeFd (an eventfd; -1 for none) wakes a thread that sleeps on it. Also ignores
// SIGXFSZ: a write beyond the file-size limit then fails like a write to a full disk, with
// its runtime error, instead of killing the program.
void installStopSignals(int wakeFd = -1);

// The signal that asked the run to end, or 0.
int stopSignal();

// Once the run has ended and its report was dealt with: ends the process by the signal
// that asked for the end (the first, when several came), so that whoever started it
// learns how it ended (a shell sees 128 plus the signal's number). Returns only when no
// such signal came; from then on a stop signal that is not ignored ends the process by
// itself, up to its very exit.
void endByStopSignal();

}  // namespace zel
