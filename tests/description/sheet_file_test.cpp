#include <unistd.h>

#include <filesystem>

#include "description/description.h"
#include "sheet_fixture.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

TEST(SheetFileName, TitleBlankProfileAndDoc) {
    struct Case {
        std::string title, profile, name;
    } cases[] = {
        {"Ally, Human, Soldier, Average", "787777", "Ally, Human, Soldier, Average 787777.doc"},
        {"", "777777", " 777777.doc"},  // an empty title still starts with the blank
        {"  Spaced  ", "777777", "  Spaced   777777.doc"},
        {"../escape", "777777", ".._escape 777777.doc"},
        {"/etc/passwd", "777777", "_etc_passwd 777777.doc"},
        {"a/b/c", "A7B", "a_b_c A7B.doc"},
        {std::string("nul\0byte", 8), "777777", "nul_byte 777777.doc"},
        {"..", "777777", ".. 777777.doc"},
        {"C:\\Name?*", "777777", "C:\\Name?* 777777.doc"},  // only what breaks the path changes
        {"Caf\x82", "777777", "Caf\x82 777777.doc"},
        // Control bytes would trip every shell and file manager.
        {"Ex\x01Sc\x1bout\tA\x7f~", "777777", "Ex_Sc_out_A_~ 777777.doc"},
        {"\x1f \x20\x80\xff", "7\r7", "_  \x80\xff 7_7.doc"},
    };
    for (const Case& c : cases) EXPECT_EQ(sheetFileName(c.title, c.profile), c.name) << c.title;
}

TEST(SheetFileName, LongTitleGivesUpItsEnd) {
    const std::string title(300, 'x');
    const std::string name = sheetFileName(title, "777777");
    EXPECT_EQ(name.size(), 255u);
    EXPECT_EQ(name, std::string(244, 'x') + " 777777.doc");
    // Exactly at the limit nothing is cut; one more and one character goes.
    EXPECT_EQ(sheetFileName(std::string(244, 'y'), "777777"),
              std::string(244, 'y') + " 777777.doc");
    EXPECT_EQ(sheetFileName(std::string(245, 'y'), "777777"),
              std::string(244, 'y') + " 777777.doc");
    EXPECT_EQ(sheetFileName(std::string(300, 'y'), "77"), std::string(248, 'y') + " 77.doc");
}

// explainCharacter from a finished character to the end of its sheet.
struct SheetFile : testing::SheetFixture {
    SheetFile() {
        Character& ch = p.state.character;
        ch.title = "Contact, Human, Civilian, Green";
        ch.profile = "777777";
        ch.sex = "M";
        ch.pronoun = "M";
        ch.raceName = "Human";
        p.state.menu.fullSheet = true;
        p.state.menu.menuChoice = 6;
        setValues(7, 7, 7, 7, 7, 7);
    }
    // Runs the description and sheet; true when it came back at the sheet's end. The sheet
    // is the road's last step: the round is over there, and the run loop's reset closes the
    // report.
    bool explain() {
        const testing::StepEnd how = testing::runStep(p, [this] { explainCharacter(p); });
        if (how != testing::StepEnd::Returned) {
            ADD_FAILURE() << (how == testing::StepEnd::Restarted ? "the sheet restarted the program"
                                                                 : "the run ended");
            for (const auto& d : platform.dialogs()) ADD_FAILURE() << d;
            return false;
        }
        return finishRound(p).end == StepEnd::Restarted;
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SheetFile, WritesTheSheetUnderItsTitleAndProfile) {
    ASSERT_TRUE(explain());
    EXPECT_EQ(files(), (std::vector<std::string>{"Contact, Human, Civilian, Green 777777.doc",
                                                 "VERSION.TXT"}));
    const std::string bytes = dir.read("Contact, Human, Civilian, Green 777777.doc");
    EXPECT_TRUE(bytes.starts_with("\r\n\xDA\xC4")) << bytes.substr(0, 10);
    const auto out = lines(bytes);
    EXPECT_EQ(out.at(62), "Contact, Human, Civilian, Green - 777777");
    EXPECT_NE(std::find(out.begin(), out.end(), "S K I L L S"), out.end());
    // The screen is left blank.
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(p.console.rowText(r), std::string(80, ' ')) << r;
    EXPECT_EQ(p.state.character.pronoun, "He");
}

TEST_F(SheetFile, ExistingFileIsOverwritten) {
    dir.write("Contact, Human, Civilian, Green 777777.doc", std::string(200000, '\x01'));
    ASSERT_TRUE(explain());
    const std::string bytes = dir.read("Contact, Human, Civilian, Green 777777.doc");
    EXPECT_EQ(bytes.find('\x01'), std::string::npos);
    EXPECT_LT(bytes.size(), 200000u);
}

TEST_F(SheetFile, ProfileIsCutAndUpperCasedForTheName) {
    p.state.character.title = "T";
    p.state.character.profile = "7a7777xyz";
    ASSERT_TRUE(explain());
    EXPECT_EQ(files(), (std::vector<std::string>{"T 7A7777.doc", "VERSION.TXT"}));
}

TEST_F(SheetFile, EmptyTitleStartsTheNameWithTheBlank) {
    p.state.character.title = "";
    ASSERT_TRUE(explain());
    EXPECT_EQ(files(), (std::vector<std::string>{" 777777.doc", "VERSION.TXT"}));
}

TEST_F(SheetFile, WomanIsDescribedAsShe) {
    p.state.character.sex = "f";
    ASSERT_TRUE(explain());
    const auto out = lines(dir.read("Contact, Human, Civilian, Green 777777.doc"));
    const auto paragraph = std::find_if(out.begin(), out.end(), [](const std::string& l) {
        return l.starts_with("She is of average strength");
    });
    EXPECT_NE(paragraph, out.end());
}

TEST_F(SheetFile, HostileTitlesStayInsideTheWorkingDirectory) {
    // A record file's title line may hold anything; the sheet must land here and be saved.
    fs::create_directory(dir.path() / "sub");
    // A name of this run only, so that nothing left elsewhere can hide an escape.
    const std::string token = "zel-escape-" + std::to_string(::getpid());
    const fs::path parent = dir.path().parent_path();
    const fs::path grandParent = parent.parent_path();
    struct Case {
        std::string title, file;
    } cases[] = {
        {"../" + token, ".._" + token + " 777777.doc"},
        {"../../" + token, ".._.._" + token + " 777777.doc"},
        {parent.string() + "/" + token, "_" + token + " 777777.doc"},
        {"sub/" + token, "sub_" + token + " 777777.doc"},
        {std::string(300, 'L'), std::string(244, 'L') + " 777777.doc"},
        {std::string(250, 'M') + "/x", std::string(244, 'M') + " 777777.doc"},
    };
    // The absolute title's file name depends on where the temporary directory is.
    std::string absolute = cases[2].title;
    for (char& ch : absolute)
        if (ch == '/') ch = '_';
    cases[2].file = absolute + " 777777.doc";
    for (const Case& c : cases) {
        p.state.character.title = c.title;
        p.state.character.profile = "777777";
        setValues(7, 7, 7, 7, 7, 7);
        const std::size_t errorsBefore = platform.dialogs().size();
        ASSERT_TRUE(explain()) << c.title;
        EXPECT_EQ(platform.dialogs().size(), errorsBefore) << c.title;
        ASSERT_TRUE(fs::exists(dir.path() / c.file)) << c.title;
        const auto out = lines(dir.read(c.file));
        // The sheet's own text keeps the title as it is.
        ASSERT_GT(out.size(), 62u);
        EXPECT_EQ(out[62], c.title + " - 777777");
        fs::remove(dir.path() / c.file);
    }
    EXPECT_FALSE(fs::exists(parent / (token + " 777777.doc")));
    EXPECT_FALSE(fs::exists(grandParent / (token + " 777777.doc")));
    EXPECT_TRUE(fs::is_empty(dir.path() / "sub"));
    EXPECT_EQ(files(), (std::vector<std::string>{"VERSION.TXT", "sub"}));
}

}  // namespace
}  // namespace zel
