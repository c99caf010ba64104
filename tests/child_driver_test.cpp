// The child runner itself (child_driver.h): a run as nobody really is nobody's, whatever
// groups the test holds and wherever the build lies, and a driver that cannot start says
// why in words; a body run in a child reports how it ended, and never goes on into the rest
// of the suite in the child.
#include "child_driver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "scenario.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// A group no account uses, held by the test for a while as a supplementary group.
constexpr gid_t SPARE_GROUP = 47113;

class HeldGroup {
public:
    HeldGroup() {
        kept_.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        kept_.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(kept_.size()), kept_.data()), 0)));
        std::vector<gid_t> groups = kept_;
        groups.push_back(SPARE_GROUP);
        held_ = ::setgroups(groups.size(), groups.data()) == 0;
    }
    ~HeldGroup() {
        if (held_) ::setgroups(kept_.size(), kept_.data());
    }
    HeldGroup(const HeldGroup&) = delete;
    HeldGroup& operator=(const HeldGroup&) = delete;
    bool held() const { return held_; }

private:
    std::vector<gid_t> kept_;
    bool held_ = false;
};

testing::ChildOptions asNobody() {
    testing::ChildOptions options;
    options.unprivileged = true;
    return options;
}

// The sheet a run as nobody writes belongs to nobody, user and group.
TEST(ChildDriver, ARunAsNobodyWritesAsNobody) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run the driver as another user";
    testing::TempWorkDir dir;
    dir.writeWorkdirFiles();
    fs::permissions(dir.path(), fs::perms(0777));
    const testing::ChildRun run = testing::runHeadlessChild("2{Enter}", asNobody());
    ASSERT_TRUE(run.startFailure.empty() && run.finished);
    EXPECT_EQ(run.status, 0) << run.errors;
    const fs::path sheet = dir.path() / "Ex-Scout Traveller 7A8996.doc";
    struct stat info {};
    ASSERT_EQ(::stat(sheet.c_str(), &info), 0) << "no sheet written";
    EXPECT_EQ(info.st_uid, testing::NOBODY);
    EXPECT_EQ(info.st_gid, testing::NOBODY);
}

// Where nobody cannot start the driver, the runner fails the test with the child's words,
// not with an exit status: a working directory only the test's groups may enter (root's
// groups must not go with the child), and a driver copy nobody cannot reach (the build's
// own place does not matter: the copy lies under the temporary directory).
TEST(ChildDriver, ARunAsNobodyThatCannotStartSaysWhy) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run the driver as another user";
    HeldGroup group;
    ASSERT_TRUE(group.held());
    {
        SCOPED_TRACE("working directory open to a group of the test's alone");
        testing::TempWorkDir dir;
        ASSERT_EQ(::chown(dir.path().c_str(), 0, SPARE_GROUP), 0);
        fs::permissions(dir.path(), fs::perms(0070));
        testing::ChildRun run;
        EXPECT_NONFATAL_FAILURE(run = testing::runHeadlessChild("", asNobody()),
                                "the driver did not run: nobody cannot search its working directory");
        EXPECT_NE(run.startFailure.find("Permission denied"), std::string::npos) << run.startFailure;
        fs::permissions(dir.path(), fs::perms(0755));
    }
    {
        SCOPED_TRACE("temporary directory closed to nobody");
        const fs::path closed = fs::temp_directory_path() / ("zel-closed-" + std::to_string(::getpid()));
        fs::create_directory(closed);
        fs::permissions(closed, fs::perms(0700));
        const char* before = std::getenv("TMPDIR");
        const std::string kept = before ? before : "";
        ::setenv("TMPDIR", closed.c_str(), 1);
        testing::ChildRun run;
        {
            testing::TempWorkDir dir;
            fs::permissions(dir.path(), fs::perms(0777));
            EXPECT_NONFATAL_FAILURE(run = testing::runHeadlessChild("", asNobody()),
                                    "the driver did not run: cannot run " + closed.string());
        }
        if (before)
            ::setenv("TMPDIR", kept.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        fs::remove_all(closed);
        EXPECT_NE(run.startFailure.find("as nobody: Permission denied"), std::string::npos) << run.startFailure;
        EXPECT_FALSE(run.finished && run.status == 0);
    }
}

// How a body ended comes back: its status, the signal that ended it, its standard error.
TEST(RunInChild, ReportsHowTheBodyEnded) {
    const testing::ChildRun exited = testing::runInChild([] {
        [[maybe_unused]] const ssize_t n = ::write(2, "said", 4);
        return 7;
    });
    EXPECT_TRUE(exited.finished && exited.signal == 0);
    EXPECT_EQ(exited.status, 7);
    EXPECT_EQ(exited.errors, "said");
    const testing::ChildRun signalled = testing::runInChild([] { return std::raise(SIGTERM); });
    EXPECT_TRUE(signalled.finished);
    EXPECT_EQ(signalled.signal, SIGTERM);
}

// The body's process is the child's alone: what it changes stays there.
TEST(RunInChild, TheBodyChangesOnlyTheChild) {
    int value = 1;
    const testing::ChildRun run = testing::runInChild([&value] {
        value = 2;
        return value;
    });
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(value, 1);
}

struct NoStandardException {};

// An exception that leaves the body ends the child there, named, with its own status: the
// child never returns into the test (which would run the rest of the suite a second time in
// the child), and the test here fails with the child's words.
TEST(RunInChild, AnExceptionEndsTheChildThere) {
    struct Case {
        const char* what;
        std::function<int()> body;
        std::string said;
    } cases[] = {
        {"a standard one", []() -> int { throw std::runtime_error("out of bounds"); },
         "zel-tests child: exception std::runtime_error: out of bounds\n"},
        {"of another kind", []() -> int { throw NoStandardException{}; },
         "zel-tests child: exception zel::(anonymous namespace)::NoStandardException\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Were the child to return into the test, its next line would write here.
        testing::ChildRun run;
        EXPECT_NONFATAL_FAILURE(run = testing::runInChild([&c] {
                                    const int status = c.body();
                                    [[maybe_unused]] const ssize_t n = ::write(2, "went on", 7);
                                    return status;
                                }),
                                "an exception ended the child");
        EXPECT_TRUE(run.finished && run.signal == 0);
        EXPECT_EQ(run.status, testing::CHILD_THREW);
        EXPECT_EQ(run.errors, c.said);
    }
}

// A test failure recorded in the child (an EXPECT in the body) fails the test here too.
TEST(RunInChild, AFailureInTheChildFailsTheTest) {
    testing::ChildRun run;
    EXPECT_NONFATAL_FAILURE(run = testing::runInChild([] {
                                EXPECT_EQ(1 + 1, 3) << "sum in the child";
                                return 0;
                            }),
                            "the child recorded a failure");
    EXPECT_EQ(run.status, testing::CHILD_FAILED);
    EXPECT_NE(run.errors.find("sum in the child"), std::string::npos) << run.errors;
}

// A body still running at its time limit is killed, and the run is not finished.
TEST(RunInChild, ABodyPastItsTimeLimitIsKilled) {
    const testing::ChildRun run = testing::runInChild(
        [] {
            for (;;) ::pause();
            return 0;
        },
        std::chrono::seconds(0));
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(run.signal, SIGKILL);
}

}  // namespace
}  // namespace zel
