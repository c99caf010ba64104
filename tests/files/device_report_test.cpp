// A report whose name leads to a device (a terminal): written as a plain write would write
// it, in pieces that a stop signal ends while the device takes nothing (a terminal whose
// output is stopped, a reader that does not read); a device that comes under the name while
// the report is written takes the report at the close.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/run_control.h"
#include "core/file_statements.h"
#include "scenario.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// A terminal of the test's own: its master side, read by the test, and the path of its
// other side, which the report's name leads to.
struct Terminal {
    int master = -1;
    std::string path;
    Terminal() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        path = ::ptsname(master);
        // Raw: the bytes arrive as written, CR LF and all.
        const int slave = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        termios mode{};
        ::tcgetattr(slave, &mode);
        ::cfmakeraw(&mode);
        ::tcsetattr(slave, TCSANOW, &mode);
        ::close(slave);
    }
    ~Terminal() {
        if (master >= 0) ::close(master);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    // What came out of the terminal so far.
    std::string read() const {
        std::string out;
        char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }
};

struct DeviceReport : ::testing::Test {
    testing::TempWorkDir dir;
    Terminal terminal;
    void SetUp() override {
        if (terminal.path.empty()) GTEST_SKIP() << "no terminal can be opened here";
    }
};

// A terminal that takes nothing (nobody reads it) holds the report's write only until a stop
// signal asks the run to end: the run ends as at a key wait, with no dialog.
TEST_F(DeviceReport, StopSignalEndsAWriteIntoATerminalThatTakesNothing) {
    fs::create_symlink(terminal.path, dir.path() / "r.doc");
    HeadlessPlatform quiet({});
    Program program(quiet);
    int waits = 0;
    // The stop comes once the write has waited for room a few times: whatever the machine's
    // speed, the terminal is full then.
    program.fileCalls.awaitRoom = [&waits](int fd, int ms) {
        const int ready = systemAwaitRoom(fd, ms);
        if (ready == 0) ++waits;
        return ready;
    };
    program.fileCalls.stopAsked = [&waits] { return waits >= 3; };
    openFile(program, "r.doc", FileMode::Output);
    ASSERT_TRUE(program.file.open);
    const std::string line(78, 'x');
    bool ended = false;
    try {
        // Far more than a terminal's buffer holds.
        for (int i = 0; i < 20000 && !ended; ++i) writeToFile(program, 1, line, true);
        closeFile(program);
    } catch (const EndRun&) {
        ended = true;
    }
    EXPECT_TRUE(ended) << "the run went on past the stop signal";
    EXPECT_GE(waits, 3);
    EXPECT_TRUE(quiet.dialogs().empty());
}

// A terminal that came under the name (a link to it) while the report was written takes
// the report at the close, as a plain write of the name then would give it.
TEST_F(DeviceReport, TerminalThatCameUnderTheNameMeanwhileTakesTheReport) {
    HeadlessPlatform quiet({});
    Program program(quiet);
    openFile(program, "r.doc", FileMode::Output);
    writeToFile(program, 1, std::string(5000, 'a'), true);
    writeToFile(program, 1, "last line", false);
    fs::create_symlink(terminal.path, dir.path() / "r.doc");
    closeFile(program);
    EXPECT_TRUE(quiet.dialogs().empty());
    EXPECT_EQ(terminal.read(), std::string(5000, 'a') + "\r\nlast line");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "r.doc"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

}  // namespace
}  // namespace zel
