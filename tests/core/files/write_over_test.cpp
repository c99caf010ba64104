// A report written over the earlier file: whole or not at all. Room for it is certain before
// the file's first byte changes (asked of the file system, or, where it cannot be asked,
// taken by writing first what goes beyond the file's end), the file is cut to the report's
// length, and a second writer waits for the first.
#include "core/files/write_over.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "child_driver.h"
#include "scenario.h"

namespace zel {
namespace {

// The disk as a test sees it: a file may grow to `room` bytes, no further; a write that
// would pass that takes what fits and the next is refused, as a full disk does.
struct SmallDisk {
    off_t room;
    FileSystemCalls calls() const {
        FileSystemCalls c;
        const off_t limit = room;
        c.write = [limit](int fd, const void* bytes, std::size_t count) -> ssize_t {
            const off_t at = ::lseek(fd, 0, SEEK_CUR);
            if (at >= limit) {
                errno = ENOSPC;
                return -1;
            }
            const auto fits = static_cast<std::size_t>(limit - at);
            return ::write(fd, bytes, count < fits ? count : fits);
        };
        return c;
    }
};

enum class Room { Reserved, CannotBeAsked, Refused };

struct WriteOver : ::testing::Test {
    testing::TempWorkDir dir;
    int open(const std::string& bytes) {
        dir.write("r.doc", bytes);
        const int fd = ::open("r.doc", O_WRONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        return fd;
    }
};

TEST_F(WriteOver, WholeReportOrTheEarlierFileAsItWas) {
    const std::string longer(9000, 'n'), shorter(700, 's'), earlier(6000, 'e');
    struct Case {
        const char* what;
        std::string report;
        Room room;
        off_t disk;  // the size a file may reach
        int error;   // 0 where the report fits
    } cases[] = {
        {"longer, room reserved", longer, Room::Reserved, 1 << 20, 0},
        {"longer, room cannot be asked, fits", longer, Room::CannotBeAsked, 9000, 0},
        {"longer, room cannot be asked, does not fit", longer, Room::CannotBeAsked, 8000, ENOSPC},
        {"longer, room refused", longer, Room::Refused, 1 << 20, ENOSPC},
        {"shorter, room reserved", shorter, Room::Reserved, 1 << 20, 0},
        {"shorter, room cannot be asked, disk full", shorter, Room::CannotBeAsked, 6000, 0},
        {"shorter, room refused", shorter, Room::Refused, 1 << 20, ENOSPC},
        {"empty", "", Room::CannotBeAsked, 6000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = open(earlier);
        FileSystemCalls calls = SmallDisk{c.disk}.calls();
        calls.reserve = [&c](int fd, int mode, off_t offset, off_t length) {
            if (c.room == Room::Reserved) return ::fallocate(fd, mode, offset, length);
            errno = c.room == Room::Refused ? ENOSPC : EOPNOTSUPP;
            return -1;
        };
        EXPECT_EQ(writeOver(calls, fd, c.report), c.error);
        ::close(fd);
        EXPECT_EQ(dir.read("r.doc"), c.error == 0 ? c.report : earlier);
    }
}

// Two writers of one file take turns: the second waits until the first has written, cut and
// synced the file, and then writes its own whole report over whatever stands there.
TEST_F(WriteOver, SecondWriterWaitsForTheFirst) {
    const std::string report = "the second run's sheet\r\n";
    const int fd = open(std::string(5000, 'e'));
    // The first writer, holding the file.
    const int first = ::open("r.doc", O_WRONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(first, LOCK_EX), 0);
    std::atomic<bool> asked = false;
    FileSystemCalls calls;
    calls.lock = [&asked](int fd, int operation) {
        if (operation == LOCK_EX) asked = true;
        return ::flock(fd, operation);
    };
    int result = -1;
    std::thread second([&] { result = writeOver(calls, fd, report); });
    const auto until = std::chrono::steady_clock::now() + testing::TEST_TIME_LIMIT / 3;
    while (!asked && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(asked) << "the second writer never asked for the file";
    // What the first writer makes of the file meanwhile: a longer sheet of its own.
    const std::string firstSheet(12000, 'f');
    EXPECT_EQ(::pwrite(first, firstSheet.data(), firstSheet.size(), 0),
              static_cast<ssize_t>(firstSheet.size()));
    ASSERT_EQ(::flock(first, LOCK_UN), 0);
    second.join();
    ::close(first);
    ::close(fd);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dir.read("r.doc"), report) << "a mix of the two sheets";
}

}  // namespace
}  // namespace zel
