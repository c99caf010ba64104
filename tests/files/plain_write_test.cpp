// A report stands under its name exactly as a plain write of the name would have left it:
// a new sheet with the access the directory gives a new file (the umask, or its default
// ACL), a replaced one with everything the earlier file had (mode, owner and group, access
// ACL, extended attributes, other hard links), as it stands at the close, not at the open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "child_driver.h"
#include "core/file_statements.h"
#include "report_dir.h"
#include "scenario.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::failingWith;
using testing::othersIn;
using testing::quoted;
using testing::REPORT;
using testing::statOf;
using testing::writeSheet;

// The sheet's name: in a folder of its own, so that the tests may change that folder's
// default ACL and flags.
const std::string SHEET = "d/r.doc";

constexpr const char* ACCESS_ACL = "system.posix_acl_access";

// An attribute of a file (not of a link's target), or "" where it has none.
std::string attributeOf(const fs::path& path, const char* name) {
    std::string value(65536, '\0');
    const ssize_t n = ::lgetxattr(path.c_str(), name, value.data(), value.size());
    value.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return value;
}

// What a plain open makes of a new file in `dir`: its permission bits and access ACL.
struct Access {
    mode_t mode = 0;
    std::string acl;
    bool operator==(const Access&) const = default;
};

Access accessOf(const fs::path& path) {
    return {statOf(path).st_mode & 07777, attributeOf(path, ACCESS_ACL)};
}

Access plainNewFileIn(const fs::path& dir) {
    const fs::path probe = dir / "plain-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    EXPECT_GE(fd, 0);
    ::close(fd);
    const Access access = accessOf(probe);
    fs::remove(probe);
    return access;
}

// Runs a command of the acl or e2fsprogs tools; false where it failed (the tool missing, or
// the file system without ACLs or inode flags).
bool tool(const std::string& command) { return testing::runCommand(command + " >/dev/null 2>&1"); }

struct PlainWrite : ::testing::Test {
    testing::TempWorkDir dir;
    HeadlessPlatform platform{{}};
    Program p{platform};
    mode_t previousMask = ::umask(022);
    const fs::path folder = dir.path() / "d";

    void SetUp() override { fs::create_directory(folder); }
    void TearDown() override { ::umask(previousMask); }

    std::vector<std::string> others() { return othersIn(folder, {"r.doc", "other.doc"}); }
    void replaceKeeping(const char* acl, const char* note);
};

// A new sheet: the permissions a plain open of its name gives, the directory's default ACL
// where it has one (others kept out, a named user's write kept), else the umask. A hidden
// file stays its owner's alone until the close.
TEST_F(PlainWrite, NewReportGetsWhatThePlainOpenOfItsNameGives) {
    struct Case {
        const char* what;
        const char* defaultAcl;  // "" for none
        mode_t mode;
    } cases[] = {
        {"umask 022", "", 0644},
        {"default ACL keeping others out", "u::rw,g::r,o::-", 0640},
        {"default ACL with a named user", "u::rw,g::r,o::-,u:nobody:rw", 0660},
        {"default ACL with a narrow mask", "u::rwx,g::rwx,o::r,m::rx", 0644},
        // The group's class cut by what the mode asks of the group, not of the owner.
        {"default ACL where only the group writes", "u::r,g::rw,o::-", 0460},
    };
    for (const Case& c : cases) {
        if (*c.defaultAcl &&
            !tool(std::string("setfacl -d -m ") + c.defaultAcl + " " + quoted(folder)))
            GTEST_SKIP() << "setfacl cannot give " << folder << " a default ACL here";
        const Access plain = plainNewFileIn(folder);
        for (const bool unnamed : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (unnamed ? ", unnamed" : ", hidden name"));
            fs::remove(folder / "r.doc");
            const auto dialogs =
                writeSheet({.name = SHEET, .unnamedFiles = unnamed, .meanwhile = [this] {
                                for (const std::string& hidden : others())
                                    EXPECT_EQ(statOf(folder / hidden).st_mode & 077, 0u)
                                        << "others may open " << hidden;
                            }});
            EXPECT_EQ(accessOf(folder / "r.doc"), plain);
            EXPECT_EQ(plain.mode, c.mode);
            EXPECT_EQ(dir.read("d/r.doc"), REPORT);
            EXPECT_TRUE(others().empty());
            EXPECT_TRUE(dialogs.empty());
        }
        tool("setfacl -k " + quoted(folder));
    }
}

// Whether the file system of `dir` takes user attributes ("user.*"); a tmpfs of an older
// kernel, and some others, take none.
bool takesUserAttributes(const fs::path& dir) {
    const fs::path probe = dir / "attribute-probe";
    std::ofstream(probe).close();
    const bool takes = ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
    fs::remove(probe);
    return takes;
}

// A replaced sheet, written twice (with unnamed files and without), keeps exactly the
// earlier file's access ACL (`acl`, "" for none) and user.note attribute (`note`, "" for
// none), and nothing that the directory would give a new file.
void PlainWrite::replaceKeeping(const char* acl, const char* note) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(std::string(*acl ? acl : "no ACL") + ", " + (*note ? note : "no note") +
                     (unnamed ? ", unnamed" : ", hidden name"));
        fs::remove(folder / "r.doc");
        dir.write("d/r.doc", "earlier sheet");
        // Only what the case gives it, not what the directory gave a new file.
        if (fs::exists(folder / "r.doc") && !attributeOf(folder / "r.doc", ACCESS_ACL).empty()) {
            ASSERT_TRUE(tool("setfacl -b " + quoted(folder / "r.doc")));
        }
        ::chmod((folder / "r.doc").c_str(), 0604);
        if (*acl) {
            ASSERT_TRUE(tool(std::string("setfacl -m ") + acl + " " + quoted(folder / "r.doc")));
        }
        if (*note) {
            ASSERT_EQ(
                ::setxattr((folder / "r.doc").c_str(), "user.note", note, std::strlen(note), 0), 0)
                << std::strerror(errno);
        }
        const Access before = accessOf(folder / "r.doc");
        EXPECT_EQ(before.acl.empty(), !*acl);
        const ino_t inode = statOf(folder / "r.doc").st_ino;
        const auto dialogs = writeSheet({.name = SHEET, .unnamedFiles = unnamed});
        EXPECT_NE(statOf(folder / "r.doc").st_ino, inode) << "written over, not replaced";
        EXPECT_EQ(accessOf(folder / "r.doc"), before);
        EXPECT_EQ(attributeOf(folder / "r.doc", "user.note"), note);
        EXPECT_EQ(dir.read("d/r.doc"), REPORT);
        EXPECT_TRUE(others().empty());
        EXPECT_TRUE(dialogs.empty());
    }
}

// A replaced sheet keeps the earlier file's access ACL, and loses an ACL the directory would
// give a new file: it is the earlier file's, not a new one's.
TEST_F(PlainWrite, ReplacedReportKeepsTheEarlierFilesAcl) {
    if (!tool("setfacl -d -m u::rw,g::rw,o::rw,u:nobody:rwx " + quoted(folder)))
        GTEST_SKIP() << "setfacl cannot give " << folder << " a default ACL here";
    replaceKeeping("u:nobody:rw", "");
    replaceKeeping("", "");
}

// And its extended attributes, each of them, and none it did not have.
TEST_F(PlainWrite, ReplacedReportKeepsTheEarlierFilesAttributes) {
    if (!takesUserAttributes(folder))
        GTEST_SKIP() << "the file system of " << folder << " takes no user attributes";
    replaceKeeping("", "kept for the referee");
}

// An attribute the new file cannot be given (here the system refuses it) stays with the
// earlier file: the report is written over that file, which keeps its attribute, its inode
// and its ACL, and nothing is left beside it.
TEST_F(PlainWrite, AttributeThatCannotBeCopiedIsKeptByWritingOverTheEarlierFile) {
    if (!takesUserAttributes(folder))
        GTEST_SKIP() << "the file system of " << folder << " takes no user attributes";
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "hidden name");
        dir.write("d/r.doc", std::string(9000, 'e'));
        ASSERT_EQ(::setxattr((folder / "r.doc").c_str(), "user.note", "mine", 4, 0), 0)
            << std::strerror(errno);
        const ino_t inode = statOf(folder / "r.doc").st_ino;
        const auto dialogs = writeSheet(
            {.name = SHEET, .unnamedFiles = unnamed, .arrange = [](FileSystemCalls& calls) {
                 calls.setAttribute = failingWith(EPERM);
             }});
        EXPECT_EQ(statOf(folder / "r.doc").st_ino, inode);
        EXPECT_EQ(attributeOf(folder / "r.doc", "user.note"), "mine");
        EXPECT_EQ(dir.read("d/r.doc"), REPORT);
        EXPECT_TRUE(others().empty());
        EXPECT_TRUE(dialogs.empty());
        fs::remove(folder / "r.doc");
    }
}

// What the earlier file is, is looked at when the report closes: a change made while the
// report was written (a sheet can stay open while the user answers screens) is what the
// report keeps.
TEST_F(PlainWrite, TheEarlierFileIsTheOneUnderTheNameAtTheClose) {
    struct Case {
        const char* what;
        bool earlierAtTheOpen;
        std::function<void(const fs::path&)> meanwhile;
        mode_t mode;
        bool writtenOver;  // the same inode, other names showing the report
    } cases[] = {
        {"mode changed", true, [](const fs::path& d) { ::chmod((d / "r.doc").c_str(), 0600); },
         0600, false},
        {"hard link made", true,
         [](const fs::path& d) { fs::create_hard_link(d / "r.doc", d / "other.doc"); }, 0604, true},
        {"earlier file removed", true, [](const fs::path& d) { fs::remove(d / "r.doc"); }, 0644,
         false},
        {"file made under the name", false,
         [](const fs::path& d) {
             std::ofstream(d / "r.doc") << "someone else's";
             ::chmod((d / "r.doc").c_str(), 0620);
         },
         0620, false},
    };
    for (const Case& c : cases) {
        for (const bool unnamed : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (unnamed ? ", unnamed" : ", hidden name"));
            for (const char* name : {"r.doc", "other.doc"}) fs::remove(folder / name);
            if (c.earlierAtTheOpen) {
                dir.write("d/r.doc", "earlier sheet");
                ::chmod((folder / "r.doc").c_str(), 0604);
            }
            ino_t inode = 0;
            const auto dialogs =
                writeSheet({.name = SHEET, .unnamedFiles = unnamed, .meanwhile = [&] {
                                c.meanwhile(folder);
                                if (fs::exists(folder / "r.doc"))
                                    inode = statOf(folder / "r.doc").st_ino;
                            }});
            EXPECT_EQ(dir.read("d/r.doc"), REPORT);
            EXPECT_EQ(statOf(folder / "r.doc").st_mode & 07777, c.mode);
            EXPECT_EQ(statOf(folder / "r.doc").st_ino == inode, c.writtenOver);
            if (c.writtenOver) {
                EXPECT_EQ(dir.read("d/other.doc"), REPORT);
            }
            EXPECT_TRUE(others().empty());
            EXPECT_TRUE(dialogs.empty());
        }
    }
}

// A directory that lets entries be added but none removed or renamed (append-only): a new
// sheet takes its own name at once, a replaced one is written over the earlier file, and
// no hidden file is left behind, where unnamed files exist and where they do not.
TEST_F(PlainWrite, AppendOnlyDirectoryKeepsNothingButTheSheet) {
    if (!tool("chattr +a " + quoted(folder)))
        GTEST_SKIP() << "chattr cannot make " << folder
                     << " append-only here (root and an ext4 or tmpfs)";
    struct Guard {
        fs::path folder;
        ~Guard() { tool("chattr -a " + quoted(folder)); }
    } guard{folder};
    int n = 0;
    for (const bool replaces : {false, true}) {
        for (const bool unnamed : {true, false}) {
            SCOPED_TRACE(std::string(replaces ? "replaces a sheet" : "a new sheet") +
                         (unnamed ? ", unnamed" : ", hidden name"));
            // Nothing can be removed there: each case has a name of its own.
            const std::string name = "s" + std::to_string(n++) + ".doc";
            ino_t inode = 0;
            if (replaces) {
                dir.write("d/" + name, std::string(8000, 'e'));
                inode = statOf(folder / name).st_ino;
            }
            const std::vector<std::string> before = othersIn(folder, {});
            const auto dialogs = writeSheet({.name = "d/" + name, .unnamedFiles = unnamed});
            EXPECT_EQ(dir.read("d/" + name), REPORT);
            if (replaces) {
                EXPECT_EQ(statOf(folder / name).st_ino, inode);
            }
            std::vector<std::string> known = before;
            known.push_back(name);
            EXPECT_TRUE(othersIn(folder, known).empty()) << othersIn(folder, known).front();
            EXPECT_TRUE(dialogs.empty());
        }
    }
}

// The new file's owner, attributes and mode are set before it is synced and named, so the
// sync covers them; the rename comes last.
TEST_F(PlainWrite, OwnerAttributesAndModeComeBeforeTheSync) {
    for (const bool replaces : {true, false}) {
        for (const bool unnamed : {true, false}) {
            SCOPED_TRACE(std::string(replaces ? "replaces" : "new") +
                         (unnamed ? ", unnamed" : ", hidden"));
            fs::remove(folder / "r.doc");
            // Root gives the earlier file a group of its own, so that it must be kept.
            const bool root = ::geteuid() == 0;
            if (replaces) {
                dir.write("d/r.doc", "earlier sheet");
                if (root) {
                    ASSERT_EQ(::chown((folder / "r.doc").c_str(), 0, 4321), 0);
                }
            }
            std::vector<std::string> calls;
            writeSheet(
                {.name = SHEET, .unnamedFiles = unnamed, .arrange = [&calls](FileSystemCalls& c) {
                     c.changeOwner = [&calls](int fd, uid_t u, gid_t g) {
                         calls.push_back("owner");
                         return ::fchown(fd, u, g);
                     };
                     c.changeMode = [&calls](int fd, mode_t m) {
                         calls.push_back("mode");
                         return ::fchmod(fd, m);
                     };
                     c.sync = [&calls](int fd) {
                         calls.push_back("sync");
                         return ::fsync(fd);
                     };
                     c.rename = [&calls](int dir, const char* a, const char* b) {
                         calls.push_back("rename");
                         return systemRename(dir, a, b);
                     };
                     c.linkDescriptor = [&calls](int fd, int dir, const char* name) {
                         calls.push_back("link");
                         return systemLinkDescriptor(fd, dir, name);
                     };
                 }});
            EXPECT_EQ(dir.read("d/r.doc"), REPORT);
            const auto at = [&calls](const char* what) {
                return std::find(calls.begin(), calls.end(), what) - calls.begin();
            };
            // The mode given at the close: a file under a hidden name was made private first.
            const auto lastMode =
                std::find(calls.rbegin(), calls.rend(), "mode").base() - calls.begin() - 1;
            const auto sync = at("sync");
            ASSERT_LT(sync, static_cast<long>(calls.size()));
            if (replaces || !unnamed) {
                EXPECT_LT(lastMode, sync);
            }
            if (replaces && root) {
                EXPECT_LT(at("owner"), lastMode);
                EXPECT_EQ(statOf(folder / "r.doc").st_gid, 4321u);
            }
            EXPECT_GT(std::min(at("link"), at("rename")), sync);
        }
    }
}

// Every descriptor the report opens is closed again: replacing sheets many times, each way
// the close can go, leaves the process with the descriptors it had.
TEST_F(PlainWrite, ReplacingSheetsLeavesNoDescriptorOpen) {
    const auto descriptors = testing::openDescriptors;
    dir.write("d/r.doc", "earlier sheet");
    const auto before = descriptors();
    for (int i = 0; i < 3; ++i) {
        for (const bool unnamed : {true, false}) {
            for (const bool linked : {false, true}) {
                if (linked) fs::create_hard_link(folder / "r.doc", folder / "other.doc");
                writeSheet({.name = SHEET, .unnamedFiles = unnamed});
                fs::remove(folder / "other.doc");
            }
        }
    }
    EXPECT_EQ(descriptors(), before);
    EXPECT_TRUE(others().empty());
}

// The hidden file waits in the directory of the file it replaces, not the working
// directory: the rename must stay within one file system.
TEST_F(PlainWrite, HiddenFileWaitsBesideTheFileTheNameLeadsTo) {
    dir.write("d/real.doc", "earlier sheet");
    fs::create_symlink("d/real.doc", dir.path() / "r.doc");
    std::vector<std::string> made;
    // Each new file's place from the test's directory: its name in the directory it is made in.
    const fs::path top = fs::canonical(dir.path());
    p.fileCalls.open = testing::withoutUnnamedFiles(
        [&made, &top](int at, const char* name, int flags, mode_t mode) {
            if ((flags & O_CREAT) && (flags & O_EXCL))
                made.push_back(
                    (fs::read_symlink("/proc/self/fd/" + std::to_string(at)) / name)
                        .lexically_relative(top)
                        .string());
            return systemOpen(at, name, flags, mode);
        });
    testing::writeReport(p);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].rfind("d/.real.doc.", 0), 0u) << made[0];
    closeFile(p);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "r.doc"));
    EXPECT_EQ(dir.read("d/real.doc"), REPORT);
    EXPECT_TRUE(othersIn(folder, {"real.doc"}).empty());
    EXPECT_TRUE(platform.dialogs().empty());
}

// The directory a report goes into is the one it was started in, as the directory a plain
// open's file lies in: a folder renamed while the sheet is written holds the sheet under its
// new name, the earlier sheet in it replaced, and nothing is made under the folder's old
// name. Both ways of a new file beside.
TEST_F(PlainWrite, FolderRenamedMeanwhileHoldsTheSheet) {
    for (const bool unnamed : {true, false}) {
        for (const bool replaces : {true, false}) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed" : "hidden name") +
                         (replaces ? ", replaces a sheet" : ", a new sheet"));
            fs::remove_all(dir.path() / "moved");
            fs::create_directory(folder);
            if (replaces) dir.write("d/r.doc", "earlier sheet");
            if (!unnamed) p.fileCalls.open = testing::withoutUnnamedFiles();
            testing::writeReport(p, "d/r.doc");
            fs::rename(folder, dir.path() / "moved");
            closeFile(p);
            p.fileCalls = {};
            EXPECT_TRUE(platform.dialogs().empty());
            EXPECT_EQ(dir.read("moved/r.doc"), REPORT);
            EXPECT_TRUE(othersIn(dir.path() / "moved", {"r.doc"}).empty());
            EXPECT_FALSE(fs::exists(folder));
        }
    }
}

}  // namespace
}  // namespace zel
