/*
 * Checks the rules data loaded at start-up and the reader that serves it: the race table's derived
 * values and printed rows, the skill catalogue and its task codes, the synonym lists, dice odds,
 * rank titles and terrains, then the reader walking a parsed block item by item. Loaded and Reader
 * run the program on the default options until its keys run out at the main menu, so state is
 * already filled. Reader then points program.rules at its own block and restores to its first
 * label. Errors are counted through the platform's recorded dialogs, whose caption is the text
 * before the first '|'.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/race_table.h"
#include "core/rules_data.h"
#include "core/skill_catalogue.h"
#include "scenario.h"

namespace zel {
namespace {

// Start-up with the shipped options; the keys run out at the main menu.
struct Loaded : ::testing::Test {
    // Declared before run, so it is built first and destroyed last, around the whole life of the
    // run.
    testing::TempWorkDir dir;
    zel::testing::Run run{""};
    // Writes the options before the run starts, and asserts that no dialog came, so every test
    // begins from a load that went through without error.
    void SetUp() override {
        dir.writeDefaultOptions();
        run.go();
        ASSERT_TRUE(run.platform.dialogs().empty());
    }
    // Shortcut to the loaded program state that every Loaded test reads.
    State& s() { return run.program.state; }
};

// Rows are indexed from 1, so rows[23] is the last counted race; rows[24] lies past the count yet
// still holds a name.
TEST_F(Loaded, RaceTableDerivedValues) {
    ASSERT_EQ(s().races.count, 23);
    EXPECT_EQ(s().races.rows[23].name, "Bestie");
    EXPECT_EQ(s().races.rows[13].special, "Pr\x84" "bio");
    EXPECT_EQ(s().races.rows[24].name, "XXX");
    // Flag-like fields are compared exactly; speed, armour and strength are derived values and are
    // compared within 0.005.
    struct Case {
        int row;
        const char* name;
        float actionBase, dexterityBonus, toHit, speedBase, armourBase, strengthBonus,
            enduranceBonus, massClass;
    } cases[] = {
        {1, "Siganese", 3.45f, 4, -7, 1.76f, 0, -4.50f, -5, 0},
        {8, "Terraner", 1.1f, 0, 0, 6.04f, 0, 0, 0, 0},
        {10, "Skoar", 1.1f, 0, 0, 6.04f, 0.13f, 0.92f, 1, 0},
        {17, "Ertruser", 1.8f, 1, 1, 24.53f, 4.56f, 8.90f, 9, 0},
        {18, "Druuf", 1, 0, 1, 12.83f, 3.85f, 7.07f, 7, 0},
        {19, "Naat", 1, 0, 1, 0, 0, 0, 0, 0},
        {21, "Haluter", 2.8f, 3, 3, 22.64f, 6.96f, 16.93f, 17, 3},
        {22, "Zeitpolizist", 3.25f, 4, 3, 0, 0, 0, 0, 3},
        {23, "Bestie", 3, 4, 3, 18.24f, 7.84f, 20.67f, 21, 3},
    };
    // Looks up each listed row by index and checks it against its name, so a shifted row fails on
    // the name first.
    for (const Case& c : cases) {
        const RaceRow& r = s().races.rows[c.row];
        EXPECT_EQ(r.name, c.name);
        EXPECT_FLOAT_EQ(r.actionBase, c.actionBase) << c.name;
        EXPECT_EQ(r.dexterityBonus, c.dexterityBonus) << c.name;
        EXPECT_EQ(r.toHit, c.toHit) << c.name;
        EXPECT_EQ(r.massClass, c.massClass) << c.name;
        if (c.speedBase == 0) continue;  // rows listed for their flags only
        EXPECT_NEAR(r.speedBase, c.speedBase, 0.005) << c.name;
        EXPECT_NEAR(r.armourBase, c.armourBase, 0.005) << c.name;
        EXPECT_NEAR(r.strengthBonus, c.strengthBonus, 0.005) << c.name;
        EXPECT_EQ(r.enduranceBonus, c.enduranceBonus) << c.name;
    }
    // Counts mass class 3 over all 23 rows; the cases list three such rows, so this proves that no
    // unlisted row has it.
    int heavy = 0;
    for (int i = 1; i <= 23; ++i) heavy += s().races.rows[i].massClass == 3;
    EXPECT_EQ(heavy, 3);
}

// Writes the defaults and then removes only VERSION.TXT, so the start-up runs with every other
// file in place.
TEST(RaceRows, PrintedAsTheyLoadAndWipedBeforeTheMenu) {
    testing::TempWorkDir dir;
    dir.writeDefaultOptions();
    // No options file: the first error dialog comes while the race rows are on screen.
    std::filesystem::remove(dir.path() / "VERSION.TXT");
    zel::testing::Run run("");
    run.go();
    // The first screen recorded is the main menu: the race rows are gone.
    EXPECT_EQ(run.row(0, 1).substr(22, 5), "Z E L");
    // Rows that are one past a multiple of 3, up to row 19, may hold menu text; every other row
    // from 2 to 25 must be fully blank. For example, row 4 is skipped, while rows 5 and 22 must be
    // blank.
    for (int r = 2; r <= 25; ++r)
        if (r % 3 != 1 || r > 19) {
            EXPECT_EQ(run.row(0, r), std::string(80, ' ')) << r;
        }

}

// Without the options file the first dialog comes while the race rows are on screen; a No
// ends the run there and leaves them visible. An endurance bonus that rounds to zero is a
// plain 0, so its leading-sign field shows "+".
TEST(RaceRows, ShownRowsWhenTheRunEndsAtTheFirstDialog) {
    testing::TempWorkDir dir;
    dir.writeWorkdirFiles();
    std::filesystem::remove(dir.path() / "VERSION.TXT");
    // The false argument makes the first dialog be answered No, as the assertion just after it
    // confirms.
    zel::testing::Run run("", 0, false);
    run.go();
    ASSERT_TRUE(run.platform.answeredNo());
    // Each expected row is 80 characters wide and padded with blanks, in the order the races load,
    // Siganese first.
    const char* const rows[] = {
        " Siganese          0.08 A 0 -3/  2/  7/ 10   3 x  2  3.45 ST- 4.5 DX+4 END- 5   ",
        " Swoon             0.06 A 0 -3/  2/  7/ 10   1 x  4  1.85 ST- 4.6 DX+1 END- 5   ",
        " Mausbiber         0.44 A 0 -1/  4/  9/ 12   1 x  3  1.10 ST- 2.8 DX+0 END- 3   ",
        " Ara               0.94 A 0  2/  7/ 12/ 15   1 x  6  1.10 ST- 0.3 DX+0 END+ 0   ",
        " Blue              0.84 A 0  1/  6/ 11/ 14   1 x  7  1.20 ST- 0.8 DX+0 END- 1   ",
        " Topsider          0.92 A 0  2/  7/ 12/ 15   1 x  6  1.10 ST- 0.4 DX+0 END+ 0   ",
        " Springer          1.14 A 0  2/  7/ 12/ 15   1 x  6  1.10 ST+ 0.2 DX+0 END+ 0   ",
        " Terraner          1.00 A 0  2/  7/ 12/ 15   1 x  6  1.10 ST+ 0.0 DX+0 END+ 0   ",
        " Ferrone           1.40 A 0  2/  7/ 12/ 15   1 x  6  1.10 ST+ 0.5 DX+0 END+ 0   ",
        " Skoar             1.75 A 0  3/  8/ 13/ 16   1 x  6  1.10 ST+ 0.9 DX+0 END+ 1   ",
        " Dumfrie           1.63 A 0  3/  8/ 13/ 16   1 x  4  1.10 ST+ 0.8 DX+0 END+ 1   ",
        " Paddler           1.42 A 0  3/  8/ 13/ 16   1 x  6  1.10 ST+ 0.5 DX+0 END+ 1   ",
        " PseudoNeanderl    1.46 A 0  3/  8/ 13/ 16   1 x 12  1.10 ST+ 0.6 DX+0 END+ 1   ",
        " Uberschwerer      5.57 A 3  8/ 13/ 18/ 21   2 x  3  2.05 ST+ 5.6 DX+2 END+ 6   ",
        " Epsaler           5.30 A 3  7/ 12/ 17/ 20   2 x  3  2.15 ST+ 5.2 DX+2 END+ 5   ",
        " Maahk             5.80 A 3  8/ 13/ 18/ 21   1 x 18  1.60 ST+ 5.9 DX+1 END+ 6   ",
        " Ertruser          8.30 A 5 11/ 16/ 21/ 24   1 x 25  1.80 ST+ 8.9 DX+1 END+ 9   ",
        " Druuf             6.79 A 4  9/ 14/ 19/ 22   1 x 13  1.00 ST+ 7.1 DX+0 END+ 7   ",
        " Naat              9.88 A 5 13/ 18/ 23/ 26   1 x 17  1.00 ST+10.8 DX+0 END+11   ",
        " Oxtorner          9.42 A 5 12/ 17/ 22/ 25   2 x 17  2.50 ST+10.3 DX+3 END+10   ",
        " Haluter          14.88 A 7 19/ 24/ 29/ 32   2 x 23  2.80 ST+16.9 DX+3 END+17   ",
        " Zeitpolizist     16.56 A 7 21/ 26/ 31/ 34   3 x 18  3.25 ST+19.0 DX+4 END+19   ",
        " Bestie           17.94 A 8 23/ 28/ 33/ 36   3 x 18  3.00 ST+20.7 DX+4 END+21   ",
    };
    // The last screen is the one left when the run ended at that first dialog.
    const auto& screen = run.lastScreen();
    for (int r = 1; r <= 25; ++r) {
        // Screen rows are 1-based here and the vector is 0-based, so row r is screen[r - 1]; rows
        // 24 and 25 must be blank.
        const std::string expected = r <= 23 ? rows[r - 1] : std::string(80, ' ');
        EXPECT_EQ(screen[static_cast<std::size_t>(r - 1)], expected) << "row " << r;
    }
}

// Calls loadRaceTable directly on a fresh Program, with no run and no keys; each race prints on
// the console row equal to its table index.
TEST(RaceRows, ExactScreenLines) {
    HeadlessPlatform platform({});
    Program p(platform);
    loadRaceTable(p);
    EXPECT_EQ(p.console.rowText(1),
              " Siganese          0.08 A 0 -3/  2/  7/ 10   3 x  2  3.45 ST- 4.5 DX+4 END- 5   ");
    EXPECT_EQ(p.console.rowText(8),
              " Terraner          1.00 A 0  2/  7/ 12/ 15   1 x  6  1.10 ST+ 0.0 DX+0 END+ 0   ");
    EXPECT_EQ(p.state.races.count, 23);
}

// Sizes the rows to 29 so that index 0 exists, and derives only that row from a negative mass at
// gravity 1.
TEST(RaceRows, NegativeMassIsAnIllegalPowerNotGarbage) {
    HeadlessPlatform platform({});
    Program p(platform);
    p.state.races.rows.assign(29, RaceRow{});
    p.state.races.rows[0].mass = -10;
    p.state.races.rows[0].gravity = 1;
    deriveRaceValues(p, 0, true);
    const RaceRow& r = p.state.races.rows[0];
    ASSERT_EQ(platform.dialogs().size(), 2u);
    // rfind with position 0 tests for a prefix: each of the two dialogs must start with this
    // caption and its '|'.
    for (const std::string& d : platform.dialogs()) EXPECT_EQ(d.rfind("Unhandled Error #5|", 0), 0u);
    EXPECT_EQ(r.armourBase, 0);
    EXPECT_EQ(r.massFactor, 0);
    EXPECT_FLOAT_EQ(r.strengthBonus, -4.88f);  // (0 x 1.22 - 1.22) x 4
    // The strength bonus of -4.88 gives an endurance bonus of -5, its nearest whole number.
    EXPECT_EQ(r.enduranceBonus, -5);
}

// There are 300 usable rows plus an unused row 0, hence size 301; the character's skill levels are
// sized to match, one per catalogue row.
TEST_F(Loaded, CatalogueRowsAndFlags) {
    const SkillCatalogue& c = s().catalogue;
    EXPECT_EQ(c.capacity, 300);
    EXPECT_EQ(c.count, 179);
    ASSERT_EQ(c.rows.size(), 301u);
    EXPECT_EQ(s().character.skillLevels.size(), 301u);
    // tasks is a float because taskCount is stored as read, as TaskCountsBeyondTheIntegers shows.
    struct Case {
        int row;
        const char* name;
        bool ranged, melee;
        float tasks;
    } cases[] = {
        {1, "ADMIN", 0, 0, 2},       {18, "BLADE-CBT", 0, 1, 1},    {56, "ENGENEERING (J-DRIVE)", 0, 0, 1},
        {80, "GUN COMBAT (SLUG)", 1, 0, 1}, {128, "STINGER", 1, 0, 1}, {168, "SEAFARER ( (SAIL)", 0, 0, 0},
        {179, "WING", 0, 0, 2},      {180, "END", 0, 0, 0},         {181, "", 0, 0, 0},
        {300, "", 0, 0, 0},
    };
    // Rows 180 to 300 lie past the count: row 180 holds "END" and the later rows stay empty with
    // no flags.
    for (const Case& k : cases) {
        EXPECT_EQ(c.rows[k.row].name, k.name) << k.row;
        EXPECT_EQ(c.rows[k.row].ranged, k.ranged) << k.row;
        EXPECT_EQ(c.rows[k.row].melee, k.melee) << k.row;
        EXPECT_EQ(c.rows[k.row].taskCount, k.tasks) << k.row;
    }
    // These counted skills have no tasks, so the task loop further down never reads their task
    // entries.
    for (int i : {108, 109, 110, 111, 133, 134, 135, 136, 137, 138, 141, 165, 166, 167, 168, 169})
        EXPECT_EQ(c.rows[i].taskCount, 0) << i;
    // rfind at position 0 is a prefix test; only the opening words of each description are pinned.
    EXPECT_EQ(c.rows[1].description.rfind("This skill covers bureaucracies and administration of all sorts", 0), 0u);
    // Rows 108 to 111 must carry the same full description as row 108, not just the same opening.
    for (int i = 108; i <= 111; ++i) {
        EXPECT_EQ(c.rows[i].description.rfind("Jack-of-All-Trades skill reduces the unskilled penalty", 0), 0u);
        EXPECT_EQ(c.rows[i].description, c.rows[108].description);
    }
    // The sciences share their description and task titles.
    for (int i = 146; i <= 163; ++i) {
        EXPECT_EQ(c.rows[i].description, c.rows[145].description) << i;
        EXPECT_EQ(c.tasks[i][2].title, c.tasks[145][2].title) << i;
    }
    // Every counted skill needs a description, and each task up to its taskCount needs a title.
    // The 1000-byte bound catches reads that ran on past an item's end.
    for (int i = 1; i <= 179; ++i) {
        EXPECT_FALSE(c.rows[i].description.empty()) << i;
        EXPECT_LT(c.rows[i].description.size(), 1000u) << i;
        for (int t = 1; t <= c.rows[i].taskCount; ++t) {
            EXPECT_FALSE(c.tasks[i][t].title.empty()) << i;
            EXPECT_LT(c.tasks[i][t].title.size(), 1000u) << i;
            EXPECT_LT(c.tasks[i][t].text.size(), 1000u) << i;
        }
    }
}

// Every skill's key and task codes against an independent transcription of the table.
TEST_F(Loaded, TaskCodesMatchTheTaskTable) {
    // Each fixture line is "index|key|codes". The key is upper-cased and loses a leading RAN or
    // MEL before it is compared with the name.
    std::ifstream in(std::string(ZEL_SOURCE_DIR) + "/tests/fixtures/skill_tasks.txt");
    std::string line;
    int skills = 0, tasks = 0;
    while (std::getline(in, line)) {
        // a and b are the first and second '|', which split the line into index, key and codes.
        const size_t a = line.find('|'), b = line.find('|', a + 1);
        const int i = std::stoi(line.substr(0, a));
        std::string key = upperCase(line.substr(a + 1, b - a - 1));
        if (key.rfind("RAN", 0) == 0) key.erase(0, 3);
        if (key.rfind("MEL", 0) == 0) key.erase(0, 3);
        ++skills;
        EXPECT_EQ(s().catalogue.rows[i].name, key) << i;
        // Each task adds its difficulty, dice, time and first characteristic, each followed by a
        // blank, then its second characteristic, and tasks are joined by ';'. For example,
        // AVG,1D,10M,STR,DEX gives "AVG 1D 10M STR DEX".
        std::string codes;
        for (int t = 1; t <= s().catalogue.rows[i].taskCount; ++t) {
            const SkillTask& k = s().catalogue.tasks[i][t];
            if (t > 1) codes += ";";
            for (const std::string_view code : {k.difficulty, k.dice, k.time, k.characteristic1})
                codes.append(code).append(" ");
            codes += k.characteristic2;
            ++tasks;
        }
        EXPECT_EQ(codes, line.substr(b + 1)) << i;
    }
    // Both totals must match, so the fixture has one line per counted skill and no task is lost or
    // extra.
    EXPECT_EQ(skills, 179);
    EXPECT_EQ(tasks, 286);
}

// List counts are stored as floats. List entries are indexed from 1, so lists[0][9] sits one past
// the first list's count of 8.
TEST_F(Loaded, SynonymListsOddsAndRanks) {
    const auto& g = s().synonyms;
    const float counts[7] = {8, 13, 8, 16, 7, 7, 4};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g.counts[i], counts[i]) << i;
    EXPECT_EQ(g.lists[0][1], "PISTOL");
    EXPECT_EQ(g.lists[0][3], "AUTO-PISTOL");
    EXPECT_EQ(g.lists[0][9], "END");  // the first list's "end", upper-cased
    EXPECT_EQ(g.lists[1][1], "AUTO RIFLE");
    EXPECT_EQ(g.lists[2][8], "GUN COMBAT (ARCHAIC)");
    EXPECT_EQ(g.lists[3][16], "MELEE (BLADE)");
    EXPECT_EQ(g.lists[4][2], "DRIVE (WHEEL)");
    EXPECT_EQ(g.lists[5][1], "AIR/RAFT");
    EXPECT_EQ(g.lists[6][4], "BLUDGEON");
    // Checks dice odds at both ends and in the middle, and one empty rank title among the filled
    // ones.
    EXPECT_FLOAT_EQ(s().diceOdds.twoDice[8], 41.67f);
    EXPECT_EQ(s().diceOdds.twoDice[13], 0);
    EXPECT_EQ(s().diceOdds.twoDice[1], 100);
    EXPECT_EQ(s().rankTitles.title[10], "");
    EXPECT_EQ(s().rankTitles.title[1], "E1 Private");
    EXPECT_EQ(s().rankTitles.title[20], "10 General");
    // Terrain rows and order are sized count + 1, for 1-based indexing.
    EXPECT_EQ(s().terrains.count, 23);
    EXPECT_EQ(s().terrains.rows.size(), 24u);
    EXPECT_EQ(s().terrains.order.size(), 24u);
}

// The reader on a small block of its own.
struct Reader : ::testing::Test {
    testing::TempWorkDir dir;
    zel::testing::Run run{""};
    // Holds a quoted item with trailing blanks, a bare text item, leading-zero, signed, decimal,
    // exponent, &H and &O numbers, an empty item, a quoted item with bytes after its closing
    // quote, and a second label whose only item has no comma after it.
    RulesBlock block = parseRulesBlock(
        "@First\n\"Siganese       \",Auto Rifle,014,-0,+3,0.100,\n"
        "\"Quoted\",1.5E2,&H1F,&O17,,\"x\"y,after,\n@Last\n7,");
    void SetUp() override {
        dir.writeDefaultOptions();
        run.go();
        run.program.rules = &block;
        restoreData(run.program, "First");
    }
    Program& p() { return run.program; }
    std::size_t dialogs() { return run.platform.dialogs().size(); }
    std::string lastCaption() {
        const std::string& d = run.platform.dialogs().back();
        return d.substr(0, d.find('|'));
    }
};

TEST_F(Reader, ItemsKeepTheirBlanksAndNumbersReadAsValues) {
    EXPECT_EQ(readDataText(p()), "Siganese       ");
    EXPECT_EQ(readDataText(p()), "Auto Rifle");
    for (float v : {14.0f, 0.0f, 3.0f, 0.1f}) EXPECT_EQ(readDataNumber(p()), v);
    EXPECT_EQ(dialogs(), 0u);
    // A quoted item read as a number: syntax error, the cursor stays on it.
    EXPECT_EQ(readDataNumber(p()), 0);
    EXPECT_EQ(lastCaption(), "Unhandled Error #2");
    EXPECT_EQ(readDataText(p()), "Quoted");
    for (float v : {150.0f, 31.0f, 15.0f, 0.0f}) EXPECT_EQ(readDataNumber(p()), v);
    EXPECT_EQ(dialogs(), 1u);
    // Bytes between a closing quote and its comma: out of data, result empty.
    EXPECT_EQ(readDataText(p()), "");
    EXPECT_EQ(lastCaption(), "Unhandled Error #4");
    // Reading runs on across the @Last label without a restore, so 7 follows "after".
    EXPECT_EQ(readDataText(p()), "after");
    EXPECT_EQ(readDataNumber(p()), 7);
    EXPECT_EQ(readDataText(p()), "");
    EXPECT_EQ(lastCaption(), "Unhandled Error #4");
    // The out-of-data number read gives the fourth dialog; restoring "Last" then serves 7 again.
    EXPECT_EQ(readDataNumber(p()), 0);
    EXPECT_EQ(dialogs(), 4u);
    restoreData(p(), "Last");
    EXPECT_EQ(readDataNumber(p()), 7);
}

// 1E39 lies above the float range, so the read fails; the second read returns 0 again from the
// same item and gives a second dialog.
TEST_F(Reader, NumbersTooLargeOverflow) {
    RulesBlock big = parseRulesBlock("1E39,2,");
    run.program.rules = &big;
    p().state.dataCursor = 0;
    EXPECT_EQ(readDataNumber(p()), 0);
    EXPECT_EQ(lastCaption(), "Unhandled Error #6");
    EXPECT_EQ(readDataNumber(p()), 0);  // the cursor stayed on the bad item
    EXPECT_EQ(dialogs(), 2u);
}

// The block's last item needs no comma after it, quoted or bare; bytes after a closing
// quote are still out of data there.
TEST_F(Reader, LastItemOfTheBlockWithoutComma) {
    struct Case {
        const char* stored;
        const char* text;  // the last item read as text
        int error;         // the dialog that read gives, 0 for none
    } cases[] = {
        {"1,\"last\"", "last", 0},
        {"1,\"a, b \"", "a, b ", 0},
        {"1,last", "last", 0},
        {"1,\"last\"x", "", 4},
    };
    // Each case resets the cursor and counts dialogs from its own starting point, because dialogs
    // build up across cases.
    for (const Case& c : cases) {
        const RulesBlock own = parseRulesBlock(c.stored);
        run.program.rules = &own;
        p().state.dataCursor = 0;
        const std::size_t before = dialogs();
        EXPECT_EQ(readDataNumber(p()), 1) << c.stored;
        EXPECT_EQ(readDataText(p()), c.text) << c.stored;
        if (c.error == 0) {
            EXPECT_EQ(dialogs(), before) << c.stored;
        } else {
            ASSERT_EQ(dialogs(), before + 1) << c.stored;
            EXPECT_EQ(lastCaption(), "Unhandled Error #" + std::to_string(c.error)) << c.stored;
        }
        // Nothing after it: out of data.
        EXPECT_EQ(readDataText(p()), "") << c.stored;
        EXPECT_EQ(lastCaption(), "Unhandled Error #4") << c.stored;
        // Points back at the fixture block before own is destroyed at the end of the iteration.
        run.program.rules = &block;
    }
}

// "&H" and "&O" without a digit are no number: syntax error, and the cursor stays on the
// item, so the next read takes the same item.
TEST_F(Reader, BareRadixPrefixIsASyntaxError) {
    // &HG and &O8 fail because G is no hex digit and 8 is no octal digit. &H1F is the one valid
    // item at the end.
    const RulesBlock own = parseRulesBlock("&H,&O,&h,&o,&HG,&O8,&H1F,");
    run.program.rules = &own;
    p().state.dataCursor = 0;
    for (const char* item : {"&H", "&O", "&h", "&o", "&HG", "&O8"}) {
        const std::size_t before = dialogs();
        EXPECT_EQ(readDataNumber(p()), 0) << item;
        ASSERT_EQ(dialogs(), before + 1) << item;
        EXPECT_EQ(lastCaption(), "Unhandled Error #2") << item;
        // The failed number read left the cursor in place, so the text read returns the item
        // verbatim and moves past it.
        EXPECT_EQ(readDataText(p()), item);
    }
    EXPECT_EQ(readDataNumber(p()), 31);
    run.program.rules = &block;
}

// Task counts read from the block are compared as read, never converted first: beyond the
// integers the loader stops at the ten tasks the table holds.
TEST_F(Loaded, TaskCountsBeyondTheIntegers) {
    // Holds two skills, "neg" with a task count of -1E30 and "big" with 1E30, then ten tasks T1 to
    // T10 and the END item. All ten tasks fall to "big", since "neg" reads none.
    std::string stored = "@SkillCatalogue\n\"neg\",\"d1\",-1E30,\"big\",\"d2\",1E30,";
    for (int t = 1; t <= 10; ++t)
        stored += "AVG,1D,10M,STR,DEX,T" + std::to_string(t) + ",X" + std::to_string(t) + ",";
    stored += "\"END\",";
    const RulesBlock block = parseRulesBlock(stored);
    run.program.rules = &block;
    // Clears the rows and tasks loaded at start-up, so only this block's skills can appear.
    s().catalogue.rows.assign(301, SkillDefinition{});
    s().catalogue.tasks.assign(301, {});
    loadSkillCatalogue(run.program);
    const SkillCatalogue& c = s().catalogue;
    // A count of 2 shows that "END" was reached right after the tenth task, with no dialog on the
    // way.
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.rows[1].name, "NEG");
    EXPECT_EQ(c.rows[1].taskCount, -1e30f);
    EXPECT_EQ(c.tasks[1][1].title, "");
    EXPECT_EQ(c.rows[2].name, "BIG");
    EXPECT_EQ(c.rows[2].description, "d2");
    EXPECT_EQ(c.tasks[2][1].title, "T1");
    EXPECT_EQ(c.tasks[2][10].text, "X10");
    EXPECT_TRUE(run.platform.dialogs().empty());
}

}  // namespace
}  // namespace zel
