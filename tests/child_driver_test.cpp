// The child runner itself (child_driver.h): a run as nobody really is nobody's, whatever
// groups the test holds and wherever the build lies, and a driver that cannot start says
// why in words.
#include "child_driver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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

}  // namespace
}  // namespace zel
