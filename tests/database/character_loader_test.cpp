// The character database: the template list, the answer that chooses a record, the record
// read into the character with its skill items normalised, and the templates that ship.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "database/database.h"
#include "description/description.h"
#include "loaded_program.h"

namespace zel {
namespace {

using Lines = std::vector<std::string>;

using Live = testing::StartedProgram;

// A row of 80 columns holding `text` from column 1.
std::string row80(const std::string& text) {
    // Besides padding, resize cuts any text longer than 80 columns, so each expectation is always
    // a full console row.
    std::string r = text;
    r.resize(80, ' ');
    return r;
}

// Builds a record's text: a "CT," line carrying the rule option, then title, profile and type,
// then each item as given. Every line ends in CR LF. For example, record("A", "777777", "M",
// {"END,0"}) gives "CT, 0 \r\nA\r\n777777\r\nM\r\nEND,0\r\n".
std::string record(const std::string& title, const std::string& profile, const std::string& type,
                   const Lines& items, const std::string& ruleOption = " 0 ") {
    std::string text =
        "CT," + ruleOption + "\r\n" + title + "\r\n" + profile + "\r\n" + type + "\r\n";
    // No end mark is added here. Callers pass "END,0" themselves, which lets
    // RecordWithoutEndMarkFailsAtTheEndOfTheFile leave it out.
    for (const std::string& item : items) text += item + "\r\n";
    return text;
}

// The dialog codes ("Unhandled Error #53" gives 53) in the order they were shown.
std::vector<int> dialogCodes(const HeadlessPlatform& platform) {
    std::vector<int> codes;
    for (const std::string& d : platform.dialogs())
        codes.push_back(std::stoi(d.substr(std::string("Unhandled Error #").size())));
    return codes;
}

// Each test gets its own temporary working directory, and tests overwrite or delete files in it
// freely. The expectations below rely on SetUp providing template 0 and templates 1.DAT to 34.DAT.
struct Database : ::testing::Test {
    testing::TempWorkDir dir;
    void SetUp() override { dir.writeWorkdirFiles(); }

    // Reads the level that the loaded record gave to the catalogue skill called `name`.
    float catalogueLevel(const Program& p, const std::string& name) const {
        return testing::skillLevelOf(p.state, name);
    }
    // The catalogue skills given a level, as "NAME level".
    Lines levelledSkills(const Program& p) const {
        // The list follows catalogue row order, not the order of the record's items.
        Lines out;
        const auto& rows = p.state.catalogue.rows;
        // Row 0 is skipped. skillLevels is indexed in step with the catalogue rows. Going by the
        // expectations, formatNumber puts a blank before a non-negative level and a minus before a
        // negative one, so 3 gives "RIFLE 3" and 0.2 gives "RIFLE .2".
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (p.state.character.skillLevels[i] != 0)
                out.push_back(rows[i].name + formatNumber(p.state.character.skillLevels[i]));
        return out;
    }
    // Lists the character's skill entries as "NAME level", in the order the items were read.
    Lines entries(const Program& p) const {
        Lines out;
        const Character& c = p.state.character;
        // Skill entries are counted from 1 up to and including skillEntryCount. A duplicate that
        // lost shows here as "-1": it has an empty name and level -1.
        for (int k = 1; k <= static_cast<int>(c.skillEntryCount); ++k)
            out.push_back(c.skillEntries[k].name + formatNumber(c.skillEntries[k].level));
        return out;
    }
};

// --- The list screen --------------------------------------------------------------------

TEST_F(Database, ListScreenOfTheSkillExplanator) {
    // Key "2" picks the skill explanator from the main menu. The two screens are the menu and then
    // the template list.
    zel::testing::Run run("2");
    run.go();
    ASSERT_EQ(run.platform.screens().size(), 2u);
    const auto& screen = run.platform.screens().back();
    EXPECT_EQ(screen[0], row80("             Z E L  R P G  S k i l l  E X P L A N A T O R"));
    EXPECT_EQ(screen[1], row80(""));
    EXPECT_EQ(screen[2], row80("   0. Your own template"));
    EXPECT_EQ(screen[3], row80(""));
    // The rows pair the templates two to a line. There is the number, the title padded to 22, the
    // profile, and the rule option printed as a number. Rows 4 to 20 hold the 34 templates.
    EXPECT_EQ(
        screen[4],
        row80("   1. Marine Sergeant       9A8876 0       2. Scout Pilot           6A9A87 0"));
    EXPECT_EQ(
        screen[20],
        row80("  33. Asteroid Miner        987755 0      34. Retired Admiral       669CCB 0"));
    EXPECT_EQ(screen[21], row80(""));
    EXPECT_TRUE(run.platform.dialogs().empty());
}

TEST_F(Database, ListScreenOfTheCombatSimulator) {
    zel::testing::Run run("4");
    run.go();
    const auto& screen = run.platform.screens().back();
    EXPECT_EQ(screen[0], row80("            Z E L  R P G   C o m b a t   S I M U L A T O R"));
    EXPECT_EQ(
        screen[4],
        row80("   1. Marine Sergeant       9A8876 0       2. Scout Pilot           6A9A87 0"));
}

// "Commander of the Fleet 77" keeps its first 19 characters. The rule options " 1 " and "-1 "
// print as "1" and "-1", in the same column where the default shows "0".
TEST_F(Database, ListedTitlesAreCutTo19AndPaddedTo22) {
    dir.write("1.DAT", record("Commander of the Fleet 77", "9A8876", "M", {"END,0"}, " 1 "));
    dir.write("2.DAT", record("Scout", "6A9A87", "F", {"END,0"}, "-1 "));
    zel::testing::Run run("2");
    run.go();
    EXPECT_EQ(
        run.platform.screens().back()[4],
        row80("   1. Commander of the Fl   9A8876 1       2. Scout                 6A9A87-1"));
}

TEST_F(Database, MissingTemplateRaisesItsErrorsAndTheListGoesOn) {
    // Removing template 5 makes its open fail. The list still goes on to template 6 and on to 34.
    std::filesystem::remove(dir.path() / "5.DAT");
    zel::testing::Run run("2");
    run.go();
    // The open fails, then each of the four reads of the list.
    EXPECT_EQ(dialogCodes(run.platform), (std::vector<int>{53, 52, 52, 52, 52}));
    const auto& screen = run.platform.screens().back();
    // Template 5's row shows no title and no profile, and the failed read of its option shows as
    // 0.
    EXPECT_EQ(screen[6], row80("   5." + std::string(24, ' ') + "0" + std::string(7, ' ') +
                               "6. Navy Medic            579AB8 0"));
    EXPECT_EQ(screen[20].substr(0, 24), "  33. Asteroid Miner    ");
}

// --- The answer -------------------------------------------------------------------------

TEST_F(Database, EmptyAnswerAndZeroLoadTheOwnRecord) {
    // The file "ZEL RPG Character.DAT" is template 0, "Your own template". Its sheet is named from
    // the title and the profile.
    dir.write("ZEL RPG Character.DAT", record("Own Hero", "777777", "M", {"ADMIN-1", "END,0"}));
    for (const char* answer : {"{Enter}", "0{Enter}"}) {
        // The sheet is deleted before each answer, so the exists check proves this run wrote it.
        std::filesystem::remove(dir.path() / "Own Hero 777777.doc");
        zel::testing::Run run(std::string("2") + answer);
        run.go();
        EXPECT_TRUE(run.platform.dialogs().empty()) << answer;
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "Own Hero 777777.doc")) << answer;
    }
}

TEST_F(Database, AnswersOutsideTheListShowItAgain) {
    dir.write("ZEL RPG Character.DAT", record("Own Hero", "777777", "M", {"END,0"}));
    // Screens: the menu, then one before each key of the answers.
    zel::testing::Run run("235{Enter}abc{Enter}{Enter}");
    run.go();
    const auto& screens = run.platform.screens();
    ASSERT_GE(screens.size(), 9u);
    // Row 22 is the answer line.
    EXPECT_EQ(screens[3][22], row80("  35"));
    // After 35 and after abc the list stands again with an empty answer.
    for (std::size_t s : {4u, 8u}) {
        EXPECT_EQ(screens[s][0], screens[1][0]) << s;
        EXPECT_EQ(screens[s][4], screens[1][4]) << s;
        EXPECT_EQ(screens[s][22], row80("  ")) << s;
    }
    EXPECT_TRUE(run.platform.dialogs().empty());
    // The last bare Enter loads template 0, just as in the test above.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Own Hero 777777.doc"));
}

TEST_F(Database, AnswerIsTheFileNameAsTyped) {
    // The answer is used as text and not as a number. "07" opens 07.DAT rather than 7.DAT, and
    // "3x" opens 3x.DAT.
    dir.write("07.DAT", record("Leading Zero", "777777", "M", {"END,0"}));
    dir.write("3x.DAT", record("Letter Behind", "888888", "M", {"END,0"}));
    for (const auto& [keys, sheet] : {std::pair{"207{Enter}", "Leading Zero 777777.doc"},
                                      std::pair{"23x{Enter}", "Letter Behind 888888.doc"}}) {
        zel::testing::Run run(keys);
        run.go();
        EXPECT_TRUE(run.platform.dialogs().empty()) << keys;
        EXPECT_TRUE(std::filesystem::exists(dir.path() / sheet)) << keys;
    }
}

TEST_F(Database, AnswerNamingNoFileRaisesFileNotFound) {
    // No file "-1.DAT" exists, so only the first dialog is checked. Any later read errors may
    // follow it.
    zel::testing::Run run("2-1{Enter}");
    run.go();
    const std::vector<int> codes = dialogCodes(run.platform);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), 53);
}

TEST_F(Database, AnswerCannotLeadIntoAnotherDirectory) {
    std::filesystem::create_directory(dir.path() / "1");
    dir.write("1/x.DAT", record("Elsewhere", "777777", "M", {"END,0"}));
    // The answer "1/x" names a file inside a subdirectory. The expectations require a dialog with
    // code 53 and no sheet from that record.
    zel::testing::Run run("21/x{Enter}");
    run.go();
    const std::vector<int> codes = dialogCodes(run.platform);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), 53);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Elsewhere 777777.doc"));
}

TEST_F(Database, RecordTitleCannotLeadTheSheetOutOfTheWorkingDirectory) {
    std::filesystem::create_directory(dir.path() / "inner");
    // The program runs from "inner", where template 0 has the title "../Escape".
    std::filesystem::current_path(dir.path() / "inner");
    dir.write("inner/ZEL RPG Character.DAT", record("../Escape", "777777", "M", {"END,0"}));
    // Every other top-level file is copied into "inner" so the program has its templates there.
    // Skipping "ZEL RPG Character.DAT" keeps the escape record that was just written.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.is_regular_file() && entry.path().filename() != "ZEL RPG Character.DAT")
            std::filesystem::copy_file(entry.path(),
                                       dir.path() / "inner" / entry.path().filename());
    zel::testing::Run run("2{Enter}");
    run.go();
    // The process leaves "inner" before the checks; the paths used below are absolute, so they do
    // not depend on it.
    std::filesystem::current_path(dir.path());
    EXPECT_TRUE(run.platform.dialogs().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Escape 777777.doc"));
    // The slash in the title becomes "_" in the file name, so the sheet stays in the working
    // directory.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "inner" / ".._Escape 777777.doc"));
}

// Control bytes in a record's title become "_" in the sheet's file name only: the sheet
// and its record text keep the title as read.
TEST_F(Database, RecordTitleControlBytesStayOutOfTheSheetFileName) {
    const std::string title = "Ex\x01Sc\x1bout\tFirst\x7fLast";
    dir.write("ZEL RPG Character.DAT", record(title, "777777", "M", {"END,0"}));
    zel::testing::Run run("2{Enter}");
    run.go();
    EXPECT_TRUE(run.platform.dialogs().empty());
    std::vector<std::string> sheets;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().extension() == ".doc") sheets.push_back(entry.path().filename().string());
    // Each control byte, the tab included, becomes one "_". No other .doc file is written.
    ASSERT_EQ(sheets, std::vector<std::string>{"Ex_Sc_out_First_Last 777777.doc"});
    const std::string sheet = dir.read(sheets[0]);
    // Both finds require the title's bytes unchanged. The second also requires the profile on the
    // line right after it.
    EXPECT_NE(sheet.find("\r\n" + title + "\r\n"), std::string::npos);
    EXPECT_NE(sheet.find("\r\n" + title + "\r\n777777\r\n"), std::string::npos);
}

// --- Reading a record -------------------------------------------------------------------

TEST_F(Database, TypeLetterDecidesSexAndPronouns) {
    // Only "F" or "f", with trailing blanks and tabs cut, gives the female pronouns. Any other
    // letter, the empty one included, gives "He", "he" and "His".
    struct Case {
        const char* letter;  // as it stands in the record
        const char* sex;     // as it is read
        const char* pronoun;
        const char* lower;
        const char* possessive;
    } cases[] = {{"f", "f", "She", "she", "Her"},
                 {"F", "F", "She", "she", "Her"},
                 // Blanks and tabs after the letter are not part of it.
                 {"F\t", "F", "She", "she", "Her"},
                 {"f \t\t ", "f", "She", "she", "Her"},
                 {"M", "M", "He", "he", "His"},
                 {"X", "X", "He", "he", "His"},
                 {"", "", "He", "he", "His"}};
    for (const Case& c : cases) {
        dir.write("r.DAT", record("Someone", "789ABC", c.letter, {"END,0"}));
        // Live is a started program with no menu keys. readCharacter is called on it directly.
        Live live;
        readCharacter(live.p, "r.DAT");
        const Character& ch = live.p.state.character;
        EXPECT_EQ(ch.sex, c.sex);
        EXPECT_EQ(ch.pronoun, c.pronoun) << c.letter;
        EXPECT_EQ(ch.pronounLower, c.lower) << c.letter;
        EXPECT_EQ(ch.pronounPossessive, c.possessive) << c.letter;
        EXPECT_EQ(ch.title, "Someone");
        EXPECT_EQ(ch.profile, "789ABC");
        // Each profile character is one value, with A standing for 10, so "789ABC" gives 7 to 12.
        const float values[6] = {7, 8, 9, 10, 11, 12};
        for (int k = 0; k < 6; ++k) EXPECT_EQ(ch.characteristics[k].value, values[k]) << k;
        EXPECT_TRUE(live.platform.dialogs().empty());
    }
}

TEST_F(Database, CreatureRecordDropsInstinctAndPack) {
    dir.write("r.DAT", record("Cave Beast", "9A7325", "A", {"TEETH-2", "END,0"}));
    Live live;
    // Creature mode makes the last two profile characters "00". That turns "9A7325" into "9A7300"
    // and gives values 9, 10, 7, 3, 0 and 0. The sex letter becomes the pronoun, and the other two
    // pronouns are empty.
    live.p.state.menu.creatureMode = true;
    live.p.state.options.combatCardAdjustments = 1;
    readCharacter(live.p, "r.DAT");
    const Character& ch = live.p.state.character;
    EXPECT_EQ(ch.profile, "9A7300");
    const float values[6] = {9, 10, 7, 3, 0, 0};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(ch.characteristics[k].value, values[k]) << k;
    EXPECT_EQ(ch.sex, "A");
    EXPECT_EQ(ch.pronoun, "A");
    EXPECT_EQ(ch.pronounLower, "");
    EXPECT_EQ(ch.pronounPossessive, "");
    // The read clears creature mode, so each load has to set it again.
    EXPECT_FALSE(live.p.state.menu.creatureMode);
    // The combat card option turns task modifiers off for characters only.
    EXPECT_EQ(live.p.state.options.taskModifiersOff, 0);
    EXPECT_EQ(catalogueLevel(live.p, "TEETH"), 2);
}

TEST_F(Database, CombatCardOptionTurnsTaskModifiersOffForACharacter) {
    dir.write("r.DAT", record("Someone", "777777", "M", {"END,0"}));
    Live live;
    // This is the counterpart to the creature case above: with the same option set, a character
    // does get task modifiers turned off.
    live.p.state.options.combatCardAdjustments = 1;
    readCharacter(live.p, "r.DAT");
    EXPECT_EQ(live.p.state.options.taskModifiersOff, 1);
}

TEST_F(Database, ShortProfileDecodesMissingCharactersAsZero) {
    // A lowercase letter reads like its capital, so "a" is 10. Missing characters count as 0.
    dir.write("r.DAT", record("Someone", "9a", "M", {"END,0"}));
    Live live;
    readCharacter(live.p, "r.DAT");
    const float values[6] = {9, 10, 0, 0, 0, 0};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(live.p.state.character.characteristics[k].value, values[k]);
}

TEST_F(Database, SkillItemsAreNormalisedIntoEntriesAndCatalogueLevels) {
    // STR 9, DEX 10, END 8: a bare Athletics goes to Dexterity.
    dir.write("r.DAT", record("Someone", "9A8777", "M",
                              {"GUN COMBAT-2", "Handgun", " 3 ", "ZERO-G-1", "MEDICAL-2", "RIFLE-3",
                               "rifle-1", "JACK-O-T-4", "ARMOR", "0", "SPEED", "9", "Athletics-1",
                               "ATV-2", "Vacc Suit-x", "Electronics  1", "5", "END,0"}));
    Live live;
    readCharacter(live.p, "r.DAT");
    const Program& p = live.p;
    // The entries keep the level as read. JOT stays 4 here, but jackOfAllTrades is capped at 3. A
    // level of 0, or the unreadable "x", is stored as .2.
    EXPECT_EQ(entries(p), (Lines{"GUN COMBAT 2", "HANDGUN 3", "ZERO-G 1", "MEDIC 2", "RIFLE 3",
                                 "-1", "JOT 4", "ARMOR .2", "SPEED 9", "ATHLETICS (DEXTERITY) 1",
                                 "DRIVE 2", "VACC SUIT .2", "ELECTRONICS  1 5"}));
    // Entry 5 is RIFLE, and entry 11 is DRIVE, whose group is "Driver".
    EXPECT_EQ(p.state.character.skillEntries[5].group, "Rifle");
    EXPECT_EQ(p.state.character.skillEntries[11].group, "Driver");
    // ARMOR, SPEED and "ELECTRONICS  1" appear in no catalogue row. ARMOR and SPEED feed the
    // combat values instead.
    EXPECT_EQ(levelledSkills(p),
              (Lines{"ATHLETICS (DEXTERITY) 1", "ZERO-G 1", "DRIVE 2", "GUN COMBAT 2", "HANDGUN 3",
                     "RIFLE 3", "JOT 4", "MEDIC 2", "VACC SUIT .2"}));
    EXPECT_EQ(p.state.character.medicLevel, 2);
    EXPECT_EQ(p.state.character.jackOfAllTrades, 3);
    EXPECT_EQ(p.state.combat.armour, 0.2f);
    EXPECT_EQ(p.state.combat.speed, 9);
    EXPECT_TRUE(live.platform.dialogs().empty());
}

TEST_F(Database, DuplicatesKeepTheHighestLevelAndOfEqualOnesTheFirst) {
    struct Case {
        Lines items;
        Lines entries;
        float rifle;
    } cases[] = {
        {{"RIFLE-1", "RIFLE-3"}, {"-1", "RIFLE 3"}, 3},
        {{"RIFLE-3", "RIFLE-1"}, {"RIFLE 3", "-1"}, 3},
        {{"RIFLE-2", "RIFLE-2"}, {"RIFLE 2", "-1"}, 2},
        // Different names that fold into one group are duplicates as well.
        {{"Carbine-1", "SHOTGUN-2", "RIFLE-2"}, {"-1", "RIFLE 2", "-1"}, 2},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE names a case by its first two items, so every case needs at least two.
        SCOPED_TRACE(c.items[0] + " " + c.items[1]);
        Lines items = c.items;
        items.push_back("END,0");
        dir.write("r.DAT", record("Someone", "777777", "M", items));
        Live live;
        readCharacter(live.p, "r.DAT");
        EXPECT_EQ(entries(live.p), c.entries);
        EXPECT_EQ(levelledSkills(live.p), Lines{"RIFLE" + formatNumber(c.rifle)});
    }
}

TEST_F(Database, JackOfAllTradesNamesAndTheirCap) {
    struct Case {
        const char* item;
        float jot;
    } cases[] = {{"JACK-OF-ALL-TRADES-2", 2},
                 {"JOT-1", 1},
                 {"JACK-O-T-4", 3},
                 {"jack of all trades-3", 3},
                 {"JOT-0", 0.2f}};
    for (const Case& c : cases) {
        dir.write("r.DAT", record("Someone", "777777", "M", {c.item, "END,0"}));
        Live live;
        readCharacter(live.p, "r.DAT");
        EXPECT_EQ(live.p.state.character.jackOfAllTrades, c.jot) << c.item;
        ASSERT_EQ(live.p.state.character.skillEntryCount, 1) << c.item;
        EXPECT_EQ(live.p.state.character.skillEntries[1].name, "JOT") << c.item;
    }
}

TEST_F(Database, MedicNamesAndLevels) {
    struct Case {
        Lines items;
        float medicLevel;
        float catalogueMedic;
    } cases[] = {
        {{"MEDICAL-2"}, 2, 2},
        {{"Medic (First Aid)-1"}, 1, 1},
        // A level of 0 is 0.2, which is above 0.
        {{"MEDIC-0"}, 0.2f, 0.2f},
        {{"MEDIC", "-1"}, 0, -1},
        {{"MEDIC-1", "MEDICAL-3"}, 3, 3},
    };
    for (const Case& c : cases) {
        Lines items = c.items;
        items.push_back("END,0");
        dir.write("r.DAT", record("Someone", "777777", "M", items));
        Live live;
        readCharacter(live.p, "r.DAT");
        EXPECT_EQ(live.p.state.character.medicLevel, c.medicLevel) << c.items[0];
        EXPECT_EQ(catalogueLevel(live.p, "MEDIC"), c.catalogueMedic) << c.items[0];
    }
}

TEST_F(Database, EndMarksExactAndUpperCased) {
    // "end" is read as a name with the level after it; its upper-cased name ends the list.
    dir.write("r.DAT",
              record("Someone", "777777", "M", {"ADMIN-1", "end", "5", "BROKER-2", "END,0"}));
    Live live;
    readCharacter(live.p, "r.DAT");
    EXPECT_EQ(entries(live.p), Lines{"ADMIN 1"});
    EXPECT_EQ(levelledSkills(live.p), Lines{"ADMIN 1"});
}

TEST_F(Database, EveryItemIsShownAsReadOnItsOwnLine) {
    dir.write("r.DAT", record("Someone", "777777", "M", {"GUN COMBAT-2", "Handgun, 3 ", "END,0"}));
    Live live;
    // The screen is cleared first, so rows 1 to 3 can only hold what the read printed.
    live.p.console.clearScreen();
    readCharacter(live.p, "r.DAT");
    // An item is shown only up to its comma: "Handgun, 3 " shows "Handgun" and "END,0" shows
    // "END".
    EXPECT_EQ(live.p.console.rowText(1), row80("GUN COMBAT-2"));
    EXPECT_EQ(live.p.console.rowText(2), row80("Handgun"));
    EXPECT_EQ(live.p.console.rowText(3), row80("END"));
}

TEST_F(Database, AtMostOneHundredItemsAndTheEndMarkAmongThem) {
    auto items = [](int admins) {
        // The list always has MEDIC-2 and JOT-2, then `admins` copies of ADMIN-1, and finally the
        // end mark.
        Lines out = {"MEDIC-2", "JOT-2"};
        for (int k = 0; k < admins; ++k) out.push_back("ADMIN-1");
        out.push_back("END,0");
        return out;
    };
    {
        // 99 skill items and the end mark: all are loaded.
        dir.write("r.DAT", record("Someone", "777777", "M", items(97)));
        Live live;
        readCharacter(live.p, "r.DAT");
        EXPECT_EQ(live.p.state.character.skillEntryCount, 99);
        EXPECT_EQ(catalogueLevel(live.p, "ADMIN"), 1);
        EXPECT_TRUE(live.platform.dialogs().empty());
    }
    {
        // 100 skill items before the end mark: no entries at all, but what was read of
        // Medic and Jack-of-all-Trades stays.
        dir.write("r.DAT", record("Someone", "777777", "M", items(98)));
        Live live;
        readCharacter(live.p, "r.DAT");
        EXPECT_EQ(live.p.state.character.skillEntryCount, 0);
        EXPECT_EQ(catalogueLevel(live.p, "ADMIN"), 0);
        EXPECT_EQ(catalogueLevel(live.p, "MEDIC"), 0);
        EXPECT_EQ(live.p.state.character.medicLevel, 2);
        EXPECT_EQ(live.p.state.character.jackOfAllTrades, 2);
        EXPECT_TRUE(live.platform.dialogs().empty());
        // The record file is closed even on this path.
        EXPECT_FALSE(live.p.file.open);
    }
}

TEST_F(Database, RecordWithoutEndMarkFailsAtTheEndOfTheFile) {
    Lines items;
    for (int k = 0; k < 30; ++k) items.push_back("ADMIN-1");
    // 30 items with no end mark reach the end of the file.
    dir.write("r.DAT", record("Short One", "777777", "F", items));
    Live live;
    readCharacter(live.p, "r.DAT");
    // The single dialog, code 62, comes from running past the file's end. The header fields read
    // before it stay, but no skills do.
    EXPECT_EQ(dialogCodes(live.platform), std::vector<int>{62});
    EXPECT_EQ(live.p.state.character.title, "Short One");
    EXPECT_EQ(live.p.state.character.sex, "F");
    EXPECT_EQ(live.p.state.character.skillEntryCount, 0);
    EXPECT_EQ(catalogueLevel(live.p, "ADMIN"), 0);
    EXPECT_FALSE(live.p.file.open);
}

// A level beyond the single range is an error the user may pass over: the level is what a
// failed read gives, and the items after it still reach the character.
TEST_F(Database, OverflowingLevelLosesOnlyItsOwnItem) {
    // "RIFLE, 1E99 " has a level that no float can hold.
    const Lines items = {"BLADE-2", "RIFLE, 1E99 ", "HANDGUN-1", "SPEED, 6 ", "END,0"};
    dir.write("ZEL RPG Character.DAT", record("Bad Number", "777777", "M", items));
    {
        Live live;
        readCharacter(live.p, "ZEL RPG Character.DAT");
        // The overflow gives dialog code 6. RIFLE keeps the .2 that a 0 level becomes, and BLADE
        // is renamed BLADE COMBAT.
        EXPECT_EQ(dialogCodes(live.platform), std::vector<int>{6});
        EXPECT_EQ(entries(live.p), (Lines{"BLADE COMBAT 2", "RIFLE .2", "HANDGUN 1", "SPEED 6"}));
        EXPECT_EQ(levelledSkills(live.p), (Lines{"BLADE COMBAT 2", "HANDGUN 1", "RIFLE .2"}));
        EXPECT_EQ(live.p.state.combat.speed, 6);
        EXPECT_FALSE(live.p.file.open);
    }
    {
        // Menu item 4 followed by a bare Enter loads template 0 into the combat simulator. The
        // header line shows the speed of 6 read after the bad item.
        zel::testing::Run run("4{Enter}");
        run.go();
        EXPECT_EQ(dialogCodes(run.platform), std::vector<int>{6});
        const auto& screen = run.lastScreen();
        EXPECT_EQ(screen[0].substr(0, 46), "  Bad Number, Round : 1 , Speed : 6 , Move : 0");
        // The third column holds the task roll: 6+ for level 2 and 7+ for level 1.
        EXPECT_EQ(screen[2].substr(0, 29), "  BLADE COMBAT         2  6+ ");
        EXPECT_EQ(screen[4].substr(0, 29), "  HANDGUN              1  7+ ");
    }
    {
        zel::testing::Run run("2{Enter}");
        run.go();
        EXPECT_EQ(dialogCodes(run.platform), std::vector<int>{6});
        const std::string sheet = dir.read("Bad Number 777777.doc");
        EXPECT_NE(sheet.find("\r\nS K I L L S\r\n\r\nBLADE COMBAT-2\r\n"), std::string::npos);
        // The record text after the type lists the catalogue skills in catalogue order. Here the
        // .2 is written as "RIFLE-0", and SPEED keeps its comma form.
        EXPECT_NE(sheet.find("\r\nM\r\nBLADE COMBAT-2\r\nHANDGUN-1\r\nRIFLE-0\r\nSPEED,"),
                  std::string::npos);
    }
}

TEST_F(Database, MissingRecordFileRaisesItsErrorsAndLoadsNothing) {
    Live live;
    // No file "nothing.DAT" was written.
    readCharacter(live.p, "nothing.DAT");
    const std::vector<int> codes = dialogCodes(live.platform);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), 53);
    // After the failed open, every later dialog is a read error, code 52.
    for (std::size_t k = 1; k < codes.size(); ++k) EXPECT_EQ(codes[k], 52);
    EXPECT_EQ(live.p.state.character.title, "");
    EXPECT_EQ(live.p.state.character.skillEntryCount, 0);
}

// --- The templates that ship ------------------------------------------------------------

TEST_F(Database, EveryTemplateWritesItsSheetWithoutADialog) {
    // Template 0 is "ZEL RPG Character.DAT", and 1 to 34 are "n.DAT".
    for (int n = 0; n <= 34; ++n) {
        SCOPED_TRACE(n);
        const std::string file = n == 0 ? "ZEL RPG Character.DAT" : std::to_string(n) + ".DAT";
        // The header is read in a separate program, so the expected sheet name comes from each
        // record's own title and profile.
        const CharacterRecord header = [&] {
            Live live;
            return readRecordHeader(live.p, file);
        }();
        zel::testing::Run run("2" + std::to_string(n) + "{Enter}");
        run.go();
        EXPECT_TRUE(run.platform.dialogs().empty());
        // A creature's instinct and pack are not part of its loaded profile.
        const std::string profile = header.profile.substr(0, 6);
        // Templates 28 to 32 load as creatures, so their sheet name carries the profile with its
        // last two characters set to "00".
        const bool creature = n >= 28 && n <= 32;
        const std::string sheet =
            dir.read(sheetFileName(header.title, creature ? profile.substr(0, 4) + "00" : profile));
        EXPECT_FALSE(sheet.empty());
        // The record text on the sheet ends with its own end mark.
        EXPECT_NE(sheet.find("\r\nEND,0\r\n"), std::string::npos);
        // Back at the main menu after the restart.
        EXPECT_EQ(run.lastScreen()[0].substr(22, 10), "Z E L  R P");
    }
}

TEST_F(Database, EveryTemplateEntersTheCombatSimulatorWithoutADialog) {
    for (int n = 0; n <= 34; ++n) {
        SCOPED_TRACE(n);
        zel::testing::Run run("4" + std::to_string(n) + "{Enter}");
        run.go();
        EXPECT_TRUE(run.platform.dialogs().empty());
        // In the simulator, row 0 starts with two blanks and then the name, with round 1 after it.
        EXPECT_EQ(run.lastScreen()[0].substr(0, 2), "  ");
        EXPECT_NE(run.lastScreen()[0].find(", Round : 1 "), std::string::npos);
    }
}

TEST_F(Database, ItemsSevenEightAndNineActLikeTwo) {
    // The item's key is followed by template 1 and Enter. The sheet is deleted after reading, so
    // each item writes its own sheet.
    auto sheetOf = [&](const std::string& item) {
        zel::testing::Run run(item + "1{Enter}");
        run.go();
        EXPECT_TRUE(run.platform.dialogs().empty()) << item;
        EXPECT_EQ(run.program.state.menu.menuChoice, 0);  // restarted
        const std::string sheet = dir.read("Marine Sergeant 9A8876.doc");
        std::filesystem::remove(dir.path() / "Marine Sergeant 9A8876.doc");
        return sheet;
    };
    const std::string two = sheetOf("2");
    ASSERT_FALSE(two.empty());
    EXPECT_EQ(sheetOf("7"), two);
    EXPECT_EQ(sheetOf("9"), two);
    // Item 8 passes through the service history, empty for a record: two empty lines.
    const std::string eight = sheetOf("8");
    // The one difference allowed is four bytes: two extra CR LF pairs.
    ASSERT_EQ(eight.size(), two.size() + 4);
    const std::size_t at = eight.find("\r\n\r\n\r\n\r\n\r\nS K I L L S");
    ASSERT_NE(at, std::string::npos);
    // `at` points to the first of the five CR LF pairs. Dropping four bytes from there removes two
    // pairs, and what is left must equal item 2's sheet.
    EXPECT_EQ(eight.substr(0, at) + eight.substr(at + 4), two);
}

}  // namespace
}  // namespace zel
