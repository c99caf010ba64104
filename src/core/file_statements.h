#pragma once
// Sequential text files in the working directory. Only file number 1 exists.
#include <optional>
#include <source_location>
#include <string>

#include "program.h"

namespace zel {

// Opening for input fetches the file's first block and the reads fetch the rest as they
// reach it (InputFile), so a tail the program never reads costs nothing. Only a regular
// file (after its links) is read: a device is runtime error 68, a FIFO, socket or directory
// 75, and none of them is opened for reading. Opening for output starts the report where
// it will be written (files/report_in_progress.h): a refusal there is the open's runtime error.
void openFile(Program& p, const std::string& name, FileMode mode, int number = 1,
              std::source_location where = std::source_location::current());
// Closes that file; number 0 closes every open file. Closing a closed file does nothing.
// An output file's close makes the report whole under its name (its last bytes handed to
// the system, synced, renamed over the name, or written over the earlier file where that
// file must stay itself); when any of that fails, the runtime error is raised here (70 for
// permission, 75 otherwise) and an earlier file of the name stays as it was. Only a failed
// sync of the directory comes after the report has replaced the earlier file: the report
// stands under its name then, not surely on the disk, and that is said. A report dropped
// by an earlier failure closes without a word.
void closeFile(Program& p, int number = 0,
               std::source_location where = std::source_location::current());
// Closes the open file on a way out that leaves the report unfinished (a No answer, a
// closed window, a signal, memory run out, an exception): the report is dropped, an earlier
// file of its name stays as it was, and nothing is raised, since the run is ending and its
// status already says how.
void abandonFile(Program& p);
// The bytes are gathered and handed to the system a block at a time (a report held for the
// earlier file keeps them all until its close); the write that finds the system refusing
// them raises the runtime error (70 for permission, 75 otherwise) and drops the report: its
// later writes go nowhere without another question.
void writeToFile(Program& p, int number, const std::string& text, bool lineBreak,
                 std::source_location where = std::source_location::current());
// The next item of an input file, or nothing when the read failed (its runtime error
// raised): a file not open for input, nothing left to read, a number beyond the single
// range. A read that would cover more than the longest read (InputLimits), or that the
// system fails, is runtime error 75, and nothing more of the file is read: the next read
// is past its end.
std::optional<std::string> tryReadFileText(
    Program& p, int number = 1, std::source_location where = std::source_location::current());
std::optional<float> tryReadFileNumber(
    Program& p, int number = 1, std::source_location where = std::source_location::current());
// The same reads where a failed one simply yields its default value, "" or 0.
std::string readFileText(Program& p, int number = 1,
                         std::source_location where = std::source_location::current());
float readFileNumber(Program& p, int number = 1,
                     std::source_location where = std::source_location::current());
// The rest of the current line as it stands, commas, quotes and blanks included, up to one
// line end (CR LF, LF CR, CR or LF), which is consumed and not returned.
std::string readFileLine(Program& p, int number = 1,
                         std::source_location where = std::source_location::current());
// A text made fit to stand in a file name in the working directory: a path separator and
// every control byte (NUL to 31, and DEL) become "_", so that a title read from a record
// can neither lead out of the directory nor put bytes into the name that a shell or a
// file manager trips over. Every other byte stays as it is.
std::string replaceUnsafeNameBytes(std::string text);

// Whether the file is open for input with bytes still unread. A read that failed while
// this holds (a number beyond the single range) leaves the items after it readable.
// Fetches the next block when the read position has reached the bytes fetched so far.
bool moreToRead(Program& p, int number = 1);

}  // namespace zel
