#pragma once
// The program: its console, its state and its one report file, its start-up, and the ways
// a run restarts and ends.
#include <string>

#include "console/console.h"
#include "console/run_control.h"
#include "files/input_file.h"
#include "files/report_in_progress.h"
#include "program_state.h"

namespace zel {

enum class FileMode { Input, Output };

// File number 1, the only file the program uses.
struct FileSlot {
    bool open = false;
    FileMode mode = FileMode::Input;
    ReportInProgress out;  // an output file, closed with the slot
    InputFile in;   // an input file, closed with the slot
};

struct RulesBlock;

struct Program {
    explicit Program(Platform& platform);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Platform& platform;
    Console console;
    State state;
    FileSlot file;
    // The file system's calls behind the report file: the real ones unless a test hands
    // it others.
    FileSystemCalls fileCalls;
    // The rules data this program reads: the built-in block unless a test hands it another.
    const RulesBlock* rules = nullptr;
    // How input files are fetched; a test makes the blocks small to put items across them.
    InputLimits inputLimits;
};

// The start-up sequence up to the main menu (the run loop above the tools shows the menu).
void startProgram(Program& p);

// The two ways out from deep inside a step: a restart ("Q" at a key wait) abandons the
// tool in progress and the run loop starts over; the end closes the run.
[[noreturn]] void restartProgram(Program& p);
[[noreturn]] void endProgram(Program& p);

// The resets of a restart, the screen and the state, without starting again. The run loop
// calls it once the round's end has closed the report file.
void resetProgram(Program& p);

}  // namespace zel
