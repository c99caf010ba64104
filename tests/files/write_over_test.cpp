// A report written over the earlier file: whole or not at all. Room for it is certain before
// the file's first byte changes (asked of the file system, or, where it cannot be asked,
// taken by writing first what goes beyond the file's end), the file is cut to the report's
// length, and a second writer waits for the first.
#include "files/write_over.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/falloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "child_driver.h"
#include "report_dir.h"
#include "scenario.h"

namespace zel {
namespace {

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
        FileSystemCalls calls;
        calls.write = testing::fillingUp(c.disk);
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

// Two writers of one file take turns, each through its own open of the file: the second
// finds the first holding the file's lock, pauses, and writes its own whole report once the
// first has written its sheet and let go, over whatever stands there then.
TEST_F(WriteOver, SecondWriterWaitsForTheFirst) {
    const std::string report = "the second run's sheet\r\n";
    const int fd = open(std::string(5000, 'e'));
    const int first = ::open("r.doc", O_WRONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(first, LOCK_EX), 0);
    int pauses = 0;
    FileSystemCalls calls;
    // What the first writer does while the second pauses: a longer sheet of its own.
    calls.pause = [&](int) {
        if (++pauses > 1) return;
        const std::string firstSheet(12000, 'f');
        EXPECT_EQ(::pwrite(first, firstSheet.data(), firstSheet.size(), 0),
                  static_cast<ssize_t>(firstSheet.size()));
        EXPECT_EQ(::flock(first, LOCK_UN), 0);
    };
    EXPECT_EQ(writeOver(calls, fd, report), 0);
    ::close(first);
    ::close(fd);
    EXPECT_EQ(pauses, 1) << "the second writer did not wait for the first";
    EXPECT_EQ(dir.read("r.doc"), report) << "a mix of the two sheets";
}

// Another process that keeps the file locked is waited for a few seconds, not for ever,
// and a stop signal ends the wait at once; either way the file stays as it was.
TEST_F(WriteOver, LockOfAnotherIsWaitedForAFewSecondsAtMost) {
    const std::string earlier(5000, 'e');
    struct Case {
        const char* what;
        int stopAfter;  // pauses before a stop signal comes; -1 for none
        int result;
    } cases[] = {
        {"held through the wait", -1, LOCK_HELD},
        {"stop signal at once", 0, STOPPED},
        {"stop signal during the wait", 3, STOPPED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = open(earlier);
        const int other = ::open("r.doc", O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        int pauses = 0, waited = 0;
        FileSystemCalls calls;
        calls.pause = [&](int ms) {
            ++pauses;
            waited += ms;
        };
        calls.stopAsked = [&] { return c.stopAfter >= 0 && pauses >= c.stopAfter; };
        EXPECT_EQ(writeOver(calls, fd, "the report\r\n"), c.result);
        ::close(other);
        ::close(fd);
        if (c.stopAfter >= 0) {
            EXPECT_EQ(pauses, c.stopAfter) << "paused on after the stop signal";
        } else {
            EXPECT_GE(waited, 1000) << "gave up before another program could finish its save";
            EXPECT_LE(waited, 10000) << "waited so long that the program seems hung";
        }
        EXPECT_EQ(dir.read("r.doc"), earlier);
    }
}

// Where the file system cannot reserve room, the holes of a sparse earlier file need new
// blocks as much as what goes beyond its end: they are made the file's own first, written
// with the zeros they read as, before its first byte changes; so is a hole that runs to the
// file's end (a file made longer without writing). A disk that has no room for them leaves
// the file as it was, byte for byte.
TEST_F(WriteOver, HolesOfTheEarlierFileAreTakenBeforeItsFirstByteChanges) {
    // Data, a hole of a megabyte, and data after it (as a sheet copied by a tool that keeps
    // holes) or none (the hole runs to the end).
    const off_t hole = 1 << 20;
    const std::string head = "head of the earlier sheet";
    auto sparse = [&](bool holeAtItsEnd) {
        const int fd = open(head);
        if (holeAtItsEnd) {
            EXPECT_EQ(::ftruncate(fd, hole + 4), 0);
        } else {
            EXPECT_EQ(::pwrite(fd, "tail", 4, hole), 4);
        }
        return fd;
    };
    {
        const int fd = sparse(false);
        struct stat st {};
        ::fstat(fd, &st);
        ::close(fd);
        if (st.st_blocks * 512 >= st.st_size)
            GTEST_SKIP() << "the temporary directory's file system keeps no holes";
    }
    struct Case {
        const char* what;
        bool holeAtItsEnd;
        bool full;
    } cases[] = {
        {"room for the holes", false, false},
        {"no room for the holes", false, true},
        {"room for a hole that runs to the end", true, false},
        {"no room for a hole that runs to the end", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string earlierBytes = head;
        earlierBytes.resize(static_cast<std::size_t>(hole), '\0');
        earlierBytes += c.holeAtItsEnd ? std::string(4, '\0') : "tail";
        // Longer than the earlier file; where that ends in a hole, as long as the file up to
        // within its hole: nothing beyond the end then, where a full disk would refuse the
        // report before any hole is looked at.
        const std::string report(c.holeAtItsEnd ? hole : hole + 100, 'n');
        const int fd = sparse(c.holeAtItsEnd);
        FileSystemCalls calls;
        calls.reserve = [](int fd, int mode, off_t offset, off_t length) {
            // Punching a hole back is what a file system without reservations may still do.
            if (mode & FALLOC_FL_PUNCH_HOLE) return ::fallocate(fd, mode, offset, length);
            errno = EOPNOTSUPP;
            return -1;
        };
        // Which bytes went where, in order: the first write of the report's own bytes at the
        // file's start must come after every hole was taken.
        std::vector<std::pair<off_t, std::string>> writes;
        calls.write = [&](int fd, const void* bytes, std::size_t count) -> ssize_t {
            const off_t at = ::lseek(fd, 0, SEEK_CUR);
            if (c.full) {
                // A full disk has no block for a hole: a write takes what goes over the
                // file's own blocks up to the first hole it meets, and is refused there.
                struct stat st {};
                ::fstat(fd, &st);
                const off_t firstHole = ::lseek(fd, at, SEEK_HOLE);
                ::lseek(fd, at, SEEK_SET);
                if (firstHole >= 0 && firstHole < st.st_size &&
                    firstHole < at + static_cast<off_t>(count)) {
                    if (firstHole <= at) {
                        errno = ENOSPC;
                        return -1;
                    }
                    count = static_cast<std::size_t>(firstHole - at);
                }
            }
            writes.emplace_back(at, std::string(static_cast<const char*>(bytes), count));
            return ::write(fd, bytes, count);
        };
        const int result = writeOver(calls, fd, report);
        ::close(fd);
        if (c.full) {
            EXPECT_EQ(result, ENOSPC);
            EXPECT_TRUE(dir.read("r.doc") == earlierBytes) << "the earlier file changed";
            // Only beyond the earlier end, which is cut off again.
            for (const auto& [at, text] : writes) {
                if (at < hole + 4) {
                    EXPECT_EQ(text.find('n'), std::string::npos)
                        << "report bytes written at " << at;
                }
            }
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(dir.read("r.doc") == report);
            std::size_t firstReportWrite = writes.size(), lastHoleWrite = 0;
            for (std::size_t i = 0; i < writes.size(); ++i) {
                const bool reportBytes = writes[i].second.find('n') != std::string::npos;
                if (reportBytes && writes[i].first == 0)
                    firstReportWrite = std::min(firstReportWrite, i);
                if (!reportBytes && writes[i].first > 100 && writes[i].first < hole)
                    lastHoleWrite = i;
            }
            EXPECT_GT(lastHoleWrite, 0u) << "the hole was never taken";
            EXPECT_LT(lastHoleWrite, firstReportWrite)
                << "the hole was taken after the start changed";
        }
    }
}

// A file system without locks (no lock manager: ENOLCK; none kept at all: EOPNOTSUPP,
// EINVAL) takes the report all the same, as it takes a plain write; any other refusal of
// the lock is the write's failure, the file as it was.
TEST_F(WriteOver, FileSystemWithoutLocksIsWrittenAllTheSame) {
    const std::string earlier(5000, 'e'), report = "the report\r\n";
    struct Case {
        int error;  // the lock's
        int result;
    } cases[] = {{ENOLCK, 0}, {EOPNOTSUPP, 0}, {EINVAL, 0}, {EIO, EIO}, {EBADF, EBADF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        const int fd = open(earlier);
        FileSystemCalls calls;
        calls.lock = testing::failingWith(c.error);
        EXPECT_EQ(writeOver(calls, fd, report), c.result);
        ::close(fd);
        EXPECT_EQ(dir.read("r.doc"), c.result == 0 ? report : earlier);
    }
}

}  // namespace
}  // namespace zel
