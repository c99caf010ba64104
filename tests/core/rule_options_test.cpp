#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/run.h"
#include "core/rule_options.h"
#include "scenario.h"

namespace zel {
namespace {

struct Outcome {
    RuleOptions options;
    std::vector<std::string> captions;
};

// Start-up with the given VERSION.TXT (or none); the keys run out at the main menu.
Outcome startWith(const std::optional<std::string>& versionTxt) {
    testing::TempWorkDir dir;
    if (versionTxt) dir.write("VERSION.TXT", *versionTxt);
    zel::testing::Run run("");
    run.go();
    Outcome o{run.program.state.options, {}};
    for (const std::string& d : run.platform.dialogs()) o.captions.push_back(d.substr(0, d.find('|')));
    return o;
}

std::vector<float> values(const RuleOptions& o) {
    return {o.taskModifiersOff, o.secondEditionModifiers, o.combatCardAdjustments,
            o.characteristicTargets};
}

TEST(RuleOptions, FilesAndTheirNormalisedSwitches) {
    struct Case {
        const char* file;
        std::vector<float> result;
    } cases[] = {
        {"a,0\r\nb,1\r\nc,0\r\nd,0\r\n", {0, 1, 0, 0}},
        {"a,1\r\nb,1\r\nc,1\r\nd,0\r\n", {0, 1, 0, 0}},
        {"a,0\r\nb,0\r\nc,1\r\nd,0\r\n", {1, 0, 1, 0}},
        {"a,1\r\nb,1\r\nc,1\r\nd,1\r\n", {0, 0, 0, 1}},
        {"a,0\r\nb,1\r\nc,1\r\nd,0\r\n", {0, 1, 0, 0}},
        {"a,2\r\nb,2\r\nc,0\r\nd,2\r\n", {2, 2, 0, 2}},
        // Combat card adjustments bring task modifiers off with them whatever off value
        // stood there.
        {"a,2\r\nb,0\r\nc,1\r\nd,0\r\n", {1, 0, 1, 0}},
        {"a,-1\r\nb,2\r\nc,1\r\nd,0\r\n", {1, 2, 1, 0}},
        // Every item on its own line, quoted labels with commas, blanks and tabs.
        {"\"x, y\"\n 1\n\t lbl \n0\nz\n  0\nw\n0\n", {1, 0, 0, 0}},
        // A number item that is not a number reads as 0.
        {"a,x\r\nb,1\r\nc,\r\nd,0", {0, 1, 0, 0}},
        {"a,1abc\r\nb,0\r\nc,0\r\nd,0\r\nextra,1\r\n", {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Outcome o = startWith(c.file);
        EXPECT_EQ(values(o.options), c.result) << c.file;
        EXPECT_TRUE(o.captions.empty()) << c.file;
    }
}

// A file of odd bytes whose first number is 10 and third is 1; its last record runs into
// the end of the file.
TEST(RuleOptions, CombatCardNeverComesWithoutTaskModifiersOff) {
    const std::string file =
        testing::TempWorkDir::readSourceFile("tests/fixtures/version_task_switch_ten.TXT");
    ASSERT_FALSE(file.empty());
    const Outcome o = startWith(file);
    EXPECT_EQ(values(o.options), (std::vector<float>{1, 0, 1, 0}));
    EXPECT_EQ(o.captions, std::vector<std::string>{"Unhandled Error #62"});
}

TEST(RuleOptions, MissingFileGivesFiveDialogsAndAllOff) {
    const Outcome o = startWith(std::nullopt);
    EXPECT_EQ(o.captions, (std::vector<std::string>{"Unhandled Error #53", "Unhandled Error #52",
                                                    "Unhandled Error #52", "Unhandled Error #52",
                                                    "Unhandled Error #52"}));
    EXPECT_EQ(values(o.options), (std::vector<float>{0, 0, 0, 0}));
}

TEST(RuleOptions, ShortFileIsInputPastEnd) {
    const Outcome o = startWith("a,0\r\nb,1\r\n");
    ASSERT_FALSE(o.captions.empty());
    for (const std::string& c : o.captions) EXPECT_EQ(c, "Unhandled Error #62");
    EXPECT_EQ(values(o.options), (std::vector<float>{0, 1, 0, 0}));
}

TEST(RuleOptions, NoAnswerEndsTheRun) {
    testing::TempWorkDir dir;
    zel::testing::Run run("1", 0, false);
    EXPECT_EQ(run.go(), 3);
    EXPECT_EQ(run.platform.dialogs().size(), 1u);
}

// Edits the options file while the first main menu waits for its key.
class EditingPlatform : public HeadlessPlatform {
public:
    using HeadlessPlatform::HeadlessPlatform;
    testing::TempWorkDir* dir = nullptr;
    std::optional<Key> nextKey(int timeoutMs) override {
        if (!edited) dir->write("VERSION.TXT", "a,0\r\nb,1\r\nc,0\r\nd,0\r\n");
        edited = true;
        return HeadlessPlatform::nextKey(timeoutMs);
    }
    bool edited = false;
};

TEST(RuleOptions, ReadAnewAtEveryRestart) {
    testing::TempWorkDir dir;
    dir.write("VERSION.TXT", "a,0\r\nb,0\r\nc,0\r\nd,0\r\n");
    EditingPlatform platform(*parseKeyScript("0"));
    platform.dir = &dir;
    Program p(platform);
    runProgram(p);
    EXPECT_EQ(p.state.options.secondEditionModifiers, 1);
}

}  // namespace
}  // namespace zel
