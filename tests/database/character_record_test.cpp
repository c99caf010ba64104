// The character record: written at the end of every sheet, read back by the database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database.h"
#include "console/format.h"
#include "core/file_statements.h"
#include "loaded_program.h"

namespace zel {
namespace {

using Lines = std::vector<std::string>;

const char* const NOTICE =
    "Coded character data for use in the Database: Just copy the following text into ZEL RPG "
    "Character.DAT (overwrite text) and test the character in combat. (0 in the database)";

// The fixture builds on LoadedProgram and uses its p, dir, platform, setLevel and intoFile as they
// stand; the helpers below only combine them.
struct Record : testing::LoadedProgram {
    // The example character: a fast NPC soldier.
    void setExampleCharacter() {
        // Only the fields the record writes are set. The sex is left empty so that the writer has
        // to supply the type letter, which the expected sheet gives as "M".
        Character& c = p.state.character;
        c.title = "Ally, Human, Soldier, Elite";
        c.profile = "9A8777";
        c.sex = "";
        c.raceName = "Human";
        setLevel("DRIVE", 1);
        setLevel("GUN COMBAT", 3);
        setLevel("MEDIC", 2);
        // Combat speed is written as the "SPEED, 8 " item just before the end line.
        p.state.combat.speed = 8;
    }
    std::string writtenFile() {
        // Everything writeCharacterRecord emits is captured as one byte string, so tests can split
        // it into lines or search it for whole CR LF framed items.
        return intoFile([&] { writeCharacterRecord(p); });
    }
    static Lines lines(const std::string& bytes) { return reportLines(bytes); }
    // What the user copies from the sheet into the own record file.
    void copyRecordToOwnFile(const std::string& sheet) {
        // The record begins at the first "CT," tag, so the empty lines and the notice above it are
        // dropped and the reader meets the tag item first. If the writer emitted no tag, the
        // assertion fails the test and returns from this helper before anything is written.
        const std::size_t start = sheet.find("CT,");
        ASSERT_NE(start, std::string::npos);
        dir.write("ZEL RPG Character.DAT", sheet.substr(start));
    }
    // Tests take this count before and after a read to see how many error dialogs the read raised.
    std::size_t dialogs() const { return platform.dialogs().size(); }
    // The skill items read, as name and level ("RIFLE .2").
    static Lines skillLines(const CharacterRecord& r) {
        // The blank between name and level comes from formatNumber, so a failed read's 0.2 shows
        // as "RIFLE .2" and a level of 1 as "ADMIN 1".
        Lines out;
        for (const RecordSkillItem& item : r.skills)
            out.push_back(item.name + formatNumber(item.level));
        return out;
    }
};

// Besides the layout, the writer stores the "M" it chose back into the character, which the last
// check shows.
TEST_F(Record, WorkedExampleIsWrittenLineForLine) {
    setExampleCharacter();
    // The sheet is two empty lines, the notice, an empty line, the tag with its rule option,
    // title, profile and type letter. One NAME-level line follows for each skill set here, then
    // the speed item and the end item.
    const Lines expected = {"",        "",
                            NOTICE,    "",
                            "CT, 0 ",  "Ally, Human, Soldier, Elite",
                            "9A8777",  "M",
                            "DRIVE-1", "GUN COMBAT-3",
                            "MEDIC-2", "SPEED, 8 ",
                            "END,0"};
    EXPECT_EQ(lines(writtenFile()), expected);
    EXPECT_EQ(p.state.character.sex, "M");
}

// The writer's sheet is cut at its tag and read back without any dialog. The speed item returns as
// a fourth skill named SPEED, and the file is closed once the read ends.
TEST_F(Record, WorkedExampleReadsBack) {
    setExampleCharacter();
    copyRecordToOwnFile(writtenFile());
    const std::size_t before = dialogs();
    const CharacterRecord r = readCharacterRecord(p, "ZEL RPG Character.DAT");
    EXPECT_EQ(dialogs(), before);
    EXPECT_EQ(r.tag, "CT");
    EXPECT_EQ(r.ruleOption, 0);
    EXPECT_EQ(r.title, "Ally, Human, Soldier, Elite");
    EXPECT_EQ(r.profile, "9A8777");
    EXPECT_EQ(r.typeLetter, "M");
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.skills.size(), 4u);
    const struct {
        const char* name;
        float level;
    } expected[] = {{"DRIVE", 1}, {"GUN COMBAT", 3}, {"MEDIC", 2}, {"SPEED", 8}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(r.skills[k].name, expected[k].name);
        EXPECT_EQ(r.skills[k].level, expected[k].level) << expected[k].name;
    }
    EXPECT_FALSE(p.file.open);
}

// Every level below one is written with the digit 0 and read back as 0.2, so 0.1 also returns as
// 0.2. Levels of ten and more get "-%" and every digit, and 9.6 is written as 10.
TEST_F(Record, LevelsSurviveWriteAndReadBack) {
    struct Case {
        const char* name;
        float level;
        const char* line;
        float readBack;
    } cases[] = {
        {"VACC SUIT", 0.2f, "VACC SUIT-0", 0.2f},
        {"COMMS", 0.1f, "COMMS-0", 0.2f},
        {"ZERO-G", 1, "ZERO-G-1", 1},
        {"MEDIC", 9, "MEDIC-9", 9},
        // Too wide for one digit: "%" and all the digits, taken back whole.
        {"GUN COMBAT", 12, "GUN COMBAT-%12", 12},
        {"ZERO-G", 10, "ZERO-G-%10", 10},
        {"ADMIN", 9.6f, "ADMIN-%10", 10},
        {"J-DRIVE", 2, "J-DRIVE-2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Zeroing every level keeps the skills of earlier cases out of this case's sheet.
        p.state.character.skillLevels.assign(p.state.character.skillLevels.size(), 0.0f);
        setLevel(c.name, c.level);
        setLevel("WING", 3);  // the last catalogue skill: must not be swallowed as a level
        const std::string sheet = writtenFile();
        // Framing the item with CR LF on both sides checks the whole line, so "GUN COMBAT-%12"
        // cannot pass as part of a longer line.
        EXPECT_NE(sheet.find("\r\n" + std::string(c.line) + "\r\n"), std::string::npos);
        copyRecordToOwnFile(sheet);
        const CharacterRecord r = readCharacterRecord(p, "ZEL RPG Character.DAT");
        // The three skills are the tested one, WING, and the SPEED item written from combat speed.
        ASSERT_EQ(r.skills.size(), 3u);
        EXPECT_EQ(r.skills[0].name, c.name);
        EXPECT_EQ(r.skills[0].level, c.readBack);
        EXPECT_EQ(r.skills[1].name, "WING");
        EXPECT_EQ(r.skills[1].level, 3);
        EXPECT_EQ(r.skills[2].name, "SPEED");
        EXPECT_TRUE(r.ended);
    }
}

// The tail starts at index 7, after the seven header lines. An empty or blank sex becomes "M" and
// is stored back, while "F", "f" and "A" pass through. Virushi armour becomes 4 both from 0 and
// from 2, and a non-Virushi armour line appears only when the armour is not 0. Speed is written
// whole, 6.5 as 6 and 7.5 as 8, but armour 1.5 stays 1.5.
TEST_F(Record, TypeLetterArmourAndSpeedLines) {
    struct Case {
        const char* sex;
        const char* race;
        float armour;
        float speed;
        Lines tail;  // the lines from the type letter on
        const char* sexAfter;
        float armourAfter;
    } cases[] = {
        {"", "Human", 0, 5, {"M", "SPEED, 5 ", "END,0"}, "M", 0},
        {" ", "Human", 0, 5, {"M", "SPEED, 5 ", "END,0"}, "M", 0},
        {"F", "Human", 3, 6.5f, {"F", "ARMOR, 3 ", "SPEED, 6 ", "END,0"}, "F", 3},
        {"f", "Human", 0, 7.5f, {"f", "SPEED, 8 ", "END,0"}, "f", 0},
        {"M", "Virushi", 0, 4, {"M", "ARMOR, 4 ", "SPEED, 4 ", "END,0"}, "M", 4},
        {"M", "Virushi", 2, 4, {"M", "ARMOR, 4 ", "SPEED, 4 ", "END,0"}, "M", 4},
        {"A", "Human", 1.5f, 4, {"A", "ARMOR, 1.5 ", "SPEED, 4 ", "END,0"}, "A", 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.race) + " '" + c.sex + "'");
        p.state.character.sex = c.sex;
        p.state.character.raceName = c.race;
        p.state.combat.armour = c.armour;
        p.state.combat.speed = c.speed;
        const Lines all = lines(writtenFile());
        // Fewer than seven lines would start the tail slice past the end.
        ASSERT_GE(all.size(), 7u);
        EXPECT_EQ(Lines(all.begin() + 7, all.end()), c.tail);
        EXPECT_EQ(p.state.character.sex, c.sexAfter);
        EXPECT_EQ(p.state.combat.armour, c.armourAfter);
    }
}

// The tag line at index 4 carries the taskModifiersOff option as its number item.
TEST_F(Record, RuleOptionIsWrittenAsANumberItem) {
    p.state.options.taskModifiersOff = 1;
    EXPECT_EQ(lines(writtenFile())[4], "CT, 1 ");
}

TEST_F(Record, ProfileIsWrittenAsItStands) {
    p.state.character.profile = "9A8777";
    p.state.character.characteristics[STR].value = 2;  // not rebuilt from the values
    EXPECT_EQ(lines(writtenFile())[6], "9A8777");
}

// A "NAME-digit" item carries its own level; any other item is a name whose level is the next
// item. That level may follow a comma on the same line ("SPEED, 7 ") or stand on a line of its own
// (" 3 "). The title loses its leading blanks and trailing tab. Both "x" and an ARMOR level of 0
// become 0.2, and the lower-case "end,5" ends the list, so IGNORED-1 is never read.
TEST_F(Record, BothItemFormsAndTheEndMarks) {
    dir.write("r.DAT",
              "CT, 1 \r\n"
              "  Ally, Human, Soldier, Elite \t\r\n"
              "9A8777\r\n"
              "f\r\n"
              "GUN COMBAT-2\r\n"
              "Handgun\r\n"
              " 3 \r\n"
              "ZERO-G-1\r\n"
              "ARMOR,0\r\n"
              "SPEED, 7 \r\n"
              "A,4\r\n"
              "Vacc Suit-x\r\n"
              "end,5\r\n"
              "IGNORED-1\r\n");
    Lines seen;
    const CharacterRecord r =
        readCharacterRecord(p, "r.DAT", [&](const std::string& item) { seen.push_back(item); });
    EXPECT_EQ(r.tag, "CT");
    EXPECT_EQ(r.ruleOption, 1);
    EXPECT_EQ(r.title, "Ally, Human, Soldier, Elite");
    EXPECT_EQ(r.typeLetter, "f");
    EXPECT_TRUE(r.ended);
    const struct {
        const char* name;
        float level;
    } expected[] = {{"GUN COMBAT", 2}, {"Handgun", 3}, {"ZERO-G", 1},      {"ARMOR", 0.2f},
                    {"SPEED", 7},      {"A", 4},       {"Vacc Suit", 0.2f}};
    ASSERT_EQ(r.skills.size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(r.skills[k].name, expected[k].name) << k;
        EXPECT_EQ(r.skills[k].level, expected[k].level) << k;
    }
    // The callback receives every skill item and the end item as read, cut before any comma, so
    // "SPEED, 7 " reaches it as "SPEED".
    EXPECT_EQ(seen, (Lines{"GUN COMBAT-2", "Handgun", "ZERO-G-1", "ARMOR", "SPEED", "A",
                           "Vacc Suit-x", "end"}));
}

// "END,0", a bare "END" with or without a line end, and "End" all end the list without a dialog.
// "END-0" ends it too, although it has the own-level form, so the ADMIN-1 after it is never read.
TEST_F(Record, EndMarkForms) {
    struct Case {
        const char* tail;
        std::size_t skills;
    } cases[] = {
        {"ADMIN-1\r\nEND,0\r\n", 1},
        {"ADMIN-1\r\nEND\r\n", 1},
        {"ADMIN-1\r\nEND", 1},
        {"ADMIN-1\r\nEnd\r\n0\r\nBROKER-1\r\nEND\r\n", 1},  // the level after it is read first
        {"END-0\r\nADMIN-1\r\n", 0},
        {"END\r\n", 0},
    };
    for (const Case& c : cases) {
        // The fixed header is the tag with option 0, the title T, a profile and the type letter,
        // followed by the case's tail.
        dir.write("r.DAT", std::string("CT, 0 \r\nT\r\n777777\r\nM\r\n") + c.tail);
        const std::size_t before = dialogs();
        const CharacterRecord r = readCharacterRecord(p, "r.DAT");
        EXPECT_TRUE(r.ended) << c.tail;
        EXPECT_EQ(r.skills.size(), c.skills) << c.tail;
        EXPECT_EQ(dialogs(), before) << c.tail;
    }
}

// With 99 items the END line still fits and ends the list. At 100 the list is full before the END
// line, so ended stays false, and 120 items keep only the first 100. None of the three raises a
// dialog.
TEST_F(Record, AtMostOneHundredSkillItems) {
    struct Case {
        int items;  // skill lines before the END line
        bool ended;
        std::size_t kept;
    } cases[] = {{99, true, 99}, {100, false, 100}, {120, false, 100}};
    for (const Case& c : cases) {
        std::string text = "CT, 0 \r\nT\r\n777777\r\nM\r\n";
        // Even and odd lines alternate the comma form and the own-level form, so both forms count
        // toward the limit.
        for (int k = 0; k < c.items; ++k) text += (k % 2 ? "ADMIN-1\r\n" : "Broker, 2 \r\n");
        text += "END,0\r\n";
        dir.write("r.DAT", text);
        const std::size_t before = dialogs();
        const CharacterRecord r = readCharacterRecord(p, "r.DAT");
        EXPECT_EQ(r.ended, c.ended) << c.items;
        EXPECT_EQ(r.skills.size(), c.kept) << c.items;
        EXPECT_EQ(dialogs(), before) << c.items;
    }
}

// Without an end mark the reader runs to the end of the file and keeps all 30 items. The read past
// the end raises exactly one dialog, error 62, and the file is closed afterwards.
TEST_F(Record, RecordWithoutEndMarkFailsOnceAtTheEndOfTheFile) {
    std::string text = "CT, 0 \r\nT\r\n777777\r\nM\r\n";
    for (int k = 0; k < 30; ++k) text += "ADMIN-1\r\n";
    dir.write("r.DAT", text);
    const std::size_t before = dialogs();
    const CharacterRecord r = readCharacterRecord(p, "r.DAT");
    ASSERT_EQ(dialogs(), before + 1);
    // An rfind at position 0 checks that the dialog text begins with the prefix.
    EXPECT_EQ(platform.dialogs().back().rfind("Unhandled Error #62|", 0), 0u);
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.skills.size(), 30u);
    EXPECT_FALSE(p.file.open);
}

// "Handgun" has no own level and is the last line, so the read of its level fails with one dialog.
// The name is dropped and only ADMIN is kept.
TEST_F(Record, NameWithoutItsLevelItemFailsOnce) {
    dir.write("r.DAT", "CT, 0 \r\nT\r\n777777\r\nM\r\nADMIN-1\r\nHandgun\r\n");
    const std::size_t before = dialogs();
    const CharacterRecord r = readCharacterRecord(p, "r.DAT");
    EXPECT_EQ(dialogs(), before + 1);
    EXPECT_FALSE(r.ended);
    ASSERT_EQ(r.skills.size(), 1u);
    EXPECT_EQ(r.skills[0].name, "ADMIN");
}

// Only a read that leaves nothing more to read ends the list; an overflowing level is one
// dialog, and its item keeps the failed read's 0 (turned into 0.2).
TEST_F(Record, FailedReadsAndWhatIsReadAfterThem) {
    // The dialogs field lists error codes in the order they were raised. 1E99, -1E39 and 1D40 each
    // raise 6, while 3E38 fits and keeps its value. A name with no level after it, or a blank-only
    // tail, raises 62.
    struct Case {
        const char* tail;
        std::vector<int> dialogs;
        bool ended;
        Lines skills;  // name and level
    } cases[] = {
        {"RIFLE, 1E99 \r\nADMIN-1\r\nEND,0\r\n", {6}, true, {"RIFLE .2", "ADMIN 1"}},
        {"RIFLE\r\n-1E39\r\nBroker, 1D40 \r\nADMIN-1\r\nEND\r\n", {6, 6}, true,
         {"RIFLE .2", "Broker .2", "ADMIN 1"}},
        {"RIFLE, 3E38 \r\nEND\r\n", {}, true, {"RIFLE 3E+38"}},
        // Nothing after the overflowing level: the list cannot go on and has no end mark.
        {"ADMIN-1\r\nRIFLE, 1E99", {6}, false, {"ADMIN 1"}},
        {"ADMIN-1\r\nRIFLE\r\n", {62}, false, {"ADMIN 1"}},
        {"ADMIN-1\r\n  \t ", {62}, false, {"ADMIN 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        dir.write("r.DAT", std::string("CT, 0 \r\nT\r\n777777\r\nM\r\n") + c.tail);
        const std::size_t before = dialogs();
        const CharacterRecord r = readCharacterRecord(p, "r.DAT");
        std::vector<int> codes;
        for (std::size_t k = before; k < dialogs(); ++k)
            codes.push_back(std::stoi(platform.dialogs()[k].substr(17)));
        EXPECT_EQ(codes, c.dialogs);
        EXPECT_EQ(r.ended, c.ended);
        EXPECT_EQ(skillLines(r), c.skills);
        EXPECT_FALSE(p.file.open);
    }
}

// The open raises error 53, each of the five header reads raises one more, and the skill list
// raises one: 1 + 5 + 1 = 7 dialogs.
TEST_F(Record, MissingFileRaisesFileNotFoundAndTheReadsFail) {
    const std::size_t before = dialogs();
    const CharacterRecord r = readCharacterRecord(p, "35.DAT");
    const auto& shown = platform.dialogs();
    ASSERT_GT(shown.size(), before);
    EXPECT_EQ(shown[before].rfind("Unhandled Error #53|", 0), 0u);
    // The five header reads fail on their own; the skill list stops at its first failure.
    EXPECT_EQ(shown.size(), before + 7);
    EXPECT_TRUE(r.skills.empty());
    EXPECT_FALSE(r.ended);
}

// Only the tag, option, title and profile are read. With LF line ends the title still loses its
// tab and trailing blanks, the "M" line is left unread so typeLetter stays empty, and the file is
// closed after the read.
TEST_F(Record, HeaderOfATemplate) {
    dir.write("7.DAT", "CT, 1 \n\tMarine, Sergeant  \nA98C77\nM\nRIFLE-3\nEND,0\n");
    const CharacterRecord r = readRecordHeader(p, "7.DAT");
    EXPECT_EQ(r.tag, "CT");
    EXPECT_EQ(r.ruleOption, 1);
    EXPECT_EQ(r.title, "Marine, Sergeant");
    EXPECT_EQ(r.profile, "A98C77");
    EXPECT_EQ(r.typeLetter, "");
    EXPECT_FALSE(p.file.open);
}

// The title is read as a line: one line end of any of the four forms ends it, and a second
// one right after it is an empty line of its own, even when its bytes repeat the first.
TEST_F(Record, TitleLineEndsAtOneLineEndOfAnyForm) {
    // Each line-end form is tried on a normal record and on one with an empty line after the
    // title.
    for (const std::string end : {"\r\n", "\n\r", "\r", "\n"}) {
        SCOPED_TRACE(::testing::PrintToString(end));
        {
            dir.write("r.DAT", "CT, 0 " + end + "Scout, Pilot" + end + "6A9A87" + end + "F" + end +
                                   "END" + end);
            const CharacterRecord r = readCharacterRecord(p, "r.DAT");
            EXPECT_EQ(r.title, "Scout, Pilot");
            EXPECT_EQ(r.profile, "6A9A87");
            EXPECT_EQ(r.typeLetter, "F");
            EXPECT_TRUE(r.ended);
        }
        {
            // An empty line after the title is the profile, an empty item.
            dir.write("r.DAT",
                      "CT, 0 " + end + "Scout, Pilot" + end + end + "M" + end + "END" + end);
            const std::size_t before = dialogs();
            const CharacterRecord r = readCharacterRecord(p, "r.DAT");
            EXPECT_EQ(r.title, "Scout, Pilot");
            EXPECT_EQ(r.profile, "");
            EXPECT_EQ(r.typeLetter, "M");
            EXPECT_TRUE(r.ended);
            EXPECT_EQ(dialogs(), before);
            // The header reader splits the same file the same way, so the empty line is its
            // profile too.
            const CharacterRecord header = readRecordHeader(p, "r.DAT");
            EXPECT_EQ(header.title, "Scout, Pilot");
            EXPECT_EQ(header.profile, "");
        }
    }
}

// An item carries its own level when "-" is its second-to-last character, as in "ZERO-G" or "-%",
// or when it ends in "-%" followed by two or more digits, as in "FOO-%10". "GUN COMBAT-12", "-%1"
// and "X%12" match neither rule.
TEST_F(Record, WhichItemsCarryTheirOwnLevel) {
    struct Case {
        const char* item;
        bool own;
    } cases[] = {{"GUN COMBAT-2", true},
                 {"ZERO-G-1", true},
                 {"ZERO-G", true},
                 {"ZERO-G-%12", true},
                 {"GUN COMBAT-%12", true},
                 {"GUN COMBAT-12", false},
                 {"Handgun", false},
                 {"ARMOR", false},
                 {"A", false},
                 {"", false},
                 {"-%", true},
                 {"X%12", false},
                 {"FOO-%5", false},
                 {"FOO-%0", false},
                 {"FOO-%10", true},
                 {"-%1", false}};
    for (const Case& c : cases) EXPECT_EQ(carriesOwnLevel(c.item), c.own) << c.item;
}

// "-%" carries a level only with the two or more digits that the writer gives a level of
// 10 and more; with one digit the item is an ordinary name whose level is the next item.
TEST_F(Record, PercentLevelsAndOrdinaryNamesEndingInThem) {
    // "ADMIN-%9, 3" is a plain name with a comma level, "ZERO-G-%123" keeps all three digits, and
    // "ADMIN%12" has no hyphen, so its level is the next line.
    struct Case {
        const char* tail;
        Lines skills;  // name and level
    } cases[] = {
        {"FOO-%5\r\n7\r\nGUN COMBAT-2\r\nEND\r\n", {"FOO-%5 7", "GUN COMBAT 2"}},
        {"ADMIN-%9, 3 \r\nEND\r\n", {"ADMIN-%9 3"}},
        {"ADMIN-%10\r\nGUN COMBAT-2\r\nEND\r\n", {"ADMIN 10", "GUN COMBAT 2"}},
        {"ZERO-G-%123\r\nEND\r\n", {"ZERO-G 123"}},
        {"ADMIN%12\r\n4\r\nEND\r\n", {"ADMIN%12 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        dir.write("r.DAT", std::string("CT, 0 \r\nT\r\n777777\r\nM\r\n") + c.tail);
        const std::size_t before = dialogs();
        const CharacterRecord r = readCharacterRecord(p, "r.DAT");
        EXPECT_EQ(dialogs(), before);
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(skillLines(r), c.skills);
    }
}

}  // namespace
}  // namespace zel
