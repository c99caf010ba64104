/*
 * Checks the creature sheet that writeCreatureSheet writes to a .doc file in the temporary working
 * directory: the combat card, 29 empty lines, the origin line, the description with the hits
 * summary appended, the profile box, the attack, skill and weapon lines, and the coded record at
 * the end. The CreatureSheet fixture fills p.state with one rolled animal. Each test changes only
 * what it probes and then calls write, which runs the writer, closes the file and reads the lines
 * back. Looping tests restore the saved state and delete the previous sheet first, because write
 * expects exactly one .doc file. CreatureRoad instead drives the whole program through Run with
 * keystrokes and a fixed clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/file_statements.h"
#include "creatures/creatures.h"
#include "description/description.h"
#include "sheet_fixture.h"

namespace zel {
namespace {

// Stored in animal.description by the fixture. The writer appends a blank and the hits summary to
// it, so tests compare against this text followed by " " and SUMMARY.
const char* const HIJACKER_SENTENCE =
    "It will try to steal the kills of other creatures and drives smaller hunters away.";

// A scavenger of the beach, rolled and ready for its sheet: STR 10, DEX 9, END 11.
struct CreatureSheet : testing::SheetFixture {
    CreatureSheet() {
        // menuChoice 3 together with creatureMode takes the animal-generator path of the writer.
        // OriginLineByGeneratorMode varies menuChoice to reach the other origin-line rules.
        MenuState& m = p.state.menu;
        m.menuChoice = 3;
        m.creatureMode = true;
        m.fullSheet = true;
        Character& ch = p.state.character;
        ch.title = "Hijacker";
        ch.profile = "A9B125";
        // STR 10, DEX 9 and END 11 give the 30 hits of SUMMARY. The profile string and these
        // values describe the same animal, so the title line, the card and the box at out[71]
        // agree.
        setValues(10, 9, 11, 1, 0, 0);
        // Instinct and pack fill the INS and PCK columns, which replace EDU and SOC in creature
        // mode: 2 and 5 in the box row at out[71].
        ch.instinct = 2;
        ch.pack = 5;
        // These levels go into the character's skill tables only. The printed skill line follows
        // the behaviour profile set at the end of the constructor, as SkillLine shows by changing
        // only that profile.
        train("ATHLETICS (DEXTERITY)", 0.2f);
        train("RECON", 2);
        train("MELEE (NATURAL)", 1);
        // Speed 8 reaches the summary and the profile line unchanged while the second-edition rule
        // is off; SecondEditionSpeedFollowsDex shows the rule replacing it.
        p.state.combat.speed = 8;
        p.state.combat.armour = 3;
        AnimalState& a = p.state.animal;
        a.worldText = "Small World";
        a.terrainName = "Beach, Shore";
        // Printed as "4 x" in the origin line, between the terrain and the movement word.
        a.numberAppearing = 4;
        a.movementLetter = "A";
        a.movementWord = "amphibious";
        a.behaviour = "Hijacker";
        a.description = HIJACKER_SENTENCE;
        a.speedWord = "A";
        a.dietWord = "Scavenger";
        a.dietNumber = 4;
        a.sizeName = "Tiger";
        // The text carries its own leading and trailing blanks. The sentence at out[64] depends on
        // them to read ", the size of a Tiger, covered with thick hide and armed with".
        a.armourText = " covered with thick hide ";
        a.weaponText = "Teeth and Claws";
        a.weight = 205;
        // A Both weapon of 1D6 with no adds. With melee 1 below, both targets are 8 - 1 = 7, which
        // prints as "Close 7+, Extended 7+".
        weapon("Both", 1, 0);
        BehaviourProfile& b = p.state.behaviour;
        // attackValue 7 and flightValue 6 become "Attack  7+/Flight 6-". StateAfterTheSheet finds
        // the 7 copied into animal.attackTarget afterwards.
        b.attackValue = 7;
        b.flightValue = 6;
        b.recon = 2;
        b.melee = 1;
    }

    // Appends one skill entry and stores its level. The count is raised before the store, so this
    // helper fills indices 1 upward and never writes index 0. skillIndex maps the full name,
    // bracketed speciality included, to its level slot.
    void train(const std::string& name, float level) {
        Character& ch = p.state.character;
        ch.skillEntryCount += 1;
        ch.skillEntries[static_cast<std::size_t>(ch.skillEntryCount)] = {name, level, ""};
        ch.skillLevels[static_cast<std::size_t>(skillIndex(name))] = level;
    }
    // Sets the range class and copies its four band modifiers from rangeBandsFor, so the weapon
    // line's targets follow the class. Dice and pips become the damage text, for example 2 and 1
    // give 2D6+1.
    void weapon(const char* rangeClass, float dice, float pips) {
        AnimalState& a = p.state.animal;
        a.rangeClass = rangeClass;
        const RangeBands bands = rangeBandsFor(rangeClass);
        a.closeModifier = bands.close;
        a.extendedModifier = bands.extended;
        a.shortModifier = bands.shortRange;
        a.mediumModifier = bands.medium;
        a.damageDice = dice;
        a.damagePips = pips;
    }

    // Writes the sheet to its end and returns its lines; `name` receives the file name.
    std::vector<std::string> write(std::string* name = nullptr) {
        writeCreatureSheet(p);
        closeFile(p);
        std::vector<std::string> docs;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().extension() == ".doc") docs.push_back(e.path().filename().string());
        // EXPECT, not ASSERT, so a wrong count is reported and the function can still return. An
        // empty result then makes the callers' size assertions fail instead of reading a file that
        // is not there.
        EXPECT_EQ(docs.size(), 1u);
        if (docs.empty()) return {};
        if (name) *name = docs[0];
        return lines(dir.read(docs[0]));
    }
    // Returns the index of the first line equal to `line` at or after `from`, or out.size() when
    // there is none. Callers compare the result with out.size() before indexing.
    static std::size_t find(const std::vector<std::string>& out, const std::string& line,
                            std::size_t from = 0) {
        return static_cast<std::size_t>(
            std::find(out.begin() + static_cast<long>(from), out.end(), line) - out.begin());
    }
};

// Hits are STR + DEX + END = 10 + 9 + 11 = 30, Driven Off is half of that, and Unconscious 3 is a
// tenth. The speed is the fixture's combat speed of 8.
const std::string SUMMARY = "Hits 30, Speed 8m, Driven Off 15, Unconscious 3";

TEST_F(CreatureSheet, AnimalLinesAroundTheSheetBody) {
    std::string name;
    const auto out = write(&name);
    // The file is named "<behaviour>, <profile>.doc".
    EXPECT_EQ(name, "Hijacker, A9B125.doc");
    ASSERT_GT(out.size(), 120u);

    // The combat card, 33 lines, with the behaviour as its title, and 29 empty lines.
    EXPECT_EQ(out[0], "");
    EXPECT_EQ(out[2], "│           Hijacker            │");
    EXPECT_EQ(out[32], "└─────────┴─────────────────────┘");
    for (std::size_t i = 33; i < 62; ++i) EXPECT_EQ(out[i], "") << i;

    // The origin line for mode 3: world, terrain, number appearing and movement word, ending with
    // the behaviour.
    EXPECT_EQ(out[62], "Small World, Beach, Shore, 4 x amphibious Hijacker");
    EXPECT_EQ(out[63], "");
    EXPECT_EQ(out[64], std::string("A Scavenger, the size of a Tiger, covered with thick hide and "
                                   "armed with Teeth and Claws. ") +
                           HIJACKER_SENTENCE + " " + SUMMARY);
    EXPECT_EQ(out[65], "");
    // The blanks before the colons and after the numbers are part of the expected text and must
    // match exactly.
    EXPECT_EQ(out[66], "A9B125, 205 kg, Speed: 8 , Armor : 3 ");
    EXPECT_EQ(out[67], "");
    // Only the start of the box top is pinned. The heading row shows the creature columns INS and
    // PCK.
    EXPECT_EQ(out[68].rfind("┌───────────┬", 0), 0u);
    EXPECT_EQ(out[69], "│    STR    │    DEX    │    END    │    INT    │    INS    │    PCK    │");
    EXPECT_EQ(out[71], "│    10     │     9     │    11     │     1     │     2     │     5     │");

    // The body's own summary line comes after the box, so the search starts past the box rows. The
    // nine lines after it are the attack, skill and weapon lines, each followed by an empty line,
    // then the skills heading.
    const std::size_t s = find(out, SUMMARY, 70);
    ASSERT_LT(s + 9, out.size());
    const std::vector<std::string> tail(out.begin() + static_cast<long>(s) + 1,
                                        out.begin() + static_cast<long>(s) + 10);
    // Recon-2 comes from the behaviour's recon 2, and its melee 1 does not appear on the skill
    // line. The weapon line shows 8 - 1 = 7 for both bands of a Both weapon.
    const std::vector<std::string> expected = {
        "",
        "",
        "Attack  7+/Flight 6-",
        "",
        "Athletics-0 Recon-2 ",
        "",
        "Teeth and Claws 1D6, Close 7+, Extended 7+",
        "",
        "S K I L L S",
    };
    EXPECT_EQ(tail, expected);
}

TEST_F(CreatureSheet, StateAfterTheSheet) {
    // Writing the sheet also changes state. The sex takes the record letter A, hits and
    // description are updated, the report channel stays on the file, and the console is blanked.
    write();
    const State& s = p.state;
    EXPECT_EQ(s.character.sex, "A");
    EXPECT_EQ(s.combat.hits, 30);
    EXPECT_EQ(s.animal.description, std::string(HIJACKER_SENTENCE) + " " + SUMMARY);
    EXPECT_EQ(s.animal.attackTarget, 7);
    EXPECT_TRUE(s.menu.creatureMode);
    EXPECT_EQ(s.report.channel, OutputChannel::ReportFile);
    // The screen is left blank for the restart.
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(p.console.rowText(r), std::string(80, ' ')) << r;
}

TEST_F(CreatureSheet, RecordOfTypeA) {
    const auto out = write();
    // The coded record follows this fixed notice line. It holds the behaviour title, then the
    // profile, then the type letter A.
    const std::size_t notice = find(out,
                                    "Coded character data for use in the Database: Just copy the "
                                    "following text into ZEL RPG Character.DAT (overwrite text) "
                                    "and test the character in combat. (0 in the database)");
    ASSERT_LT(notice, out.size());
    // Searching from the notice makes sure the title found is the record's and not an earlier line
    // of the sheet.
    const std::size_t title = find(out, "Hijacker", notice);
    ASSERT_LT(title + 2, out.size());
    EXPECT_EQ(out[title + 1], "A9B125");
    EXPECT_EQ(out[title + 2], "A");
}

// The same animal is rerun under another menuChoice each time. Modes 3 and 5 print world and
// terrain, and mode 7 prints only count, movement and behaviour. Modes 8 and 9 print no origin
// line, so the description moves up from out[64] to out[63].
TEST_F(CreatureSheet, OriginLineByGeneratorMode) {
    struct Case {
        float mode;
        const char* movementWord;
        const char* origin;  // "" for none
    } cases[] = {
        {3, "amphibious", "Small World, Beach, Shore, 4 x amphibious Hijacker"},
        {5, "", "Small World, Beach, Shore, 4 x  Hijacker"},  // a walker: two blanks
        {7, "walking", "4 x walking Hijacker"},  // the Ruzezivodazu: no world, no terrain
        {8, "amphibious", ""},
        {9, "amphibious", ""},
    };
    const State initial = p.state;
    for (const Case& c : cases) {
        // Removed before each run so that write finds exactly one .doc file.
        std::filesystem::remove(dir.path() / "Hijacker, A9B125.doc");
        // Restoring the whole state undoes everything the previous run's writer changed, such as
        // the appended description.
        p.state = initial;
        p.state.menu.menuChoice = c.mode;
        p.state.animal.movementWord = c.movementWord;
        const auto out = write();
        ASSERT_GT(out.size(), 66u);
        EXPECT_EQ(out[61], "") << c.mode;
        if (*c.origin) {
            EXPECT_EQ(out[62], c.origin) << c.mode;
            EXPECT_EQ(out[63], "") << c.mode;
            EXPECT_EQ(out[64].rfind("A Scavenger,", 0), 0u) << c.mode;
        } else {
            EXPECT_EQ(out[62], "") << c.mode;
            EXPECT_EQ(out[63].rfind("A Scavenger,", 0), 0u) << c.mode;
        }
    }
}

// Mode 8 has an empty service history, yet its two lines are still written. Three empty lines
// therefore separate the weapon line from the skills heading instead of one.
TEST_F(CreatureSheet, ModeEightPassesTheEmptyServiceHistory) {
    p.state.menu.menuChoice = 8;
    const auto out = write();
    const std::size_t weaponLine = find(out, "Teeth and Claws 1D6, Close 7+, Extended 7+");
    ASSERT_LT(weaponLine + 4, out.size());
    EXPECT_EQ(out[weaponLine + 1], "");
    EXPECT_EQ(out[weaponLine + 2], "");
    EXPECT_EQ(out[weaponLine + 3], "");
    EXPECT_EQ(out[weaponLine + 4], "S K I L L S");
}

// In these cases Athletics is always listed, even at 0. Recon and Survival follow in that order
// only when nonzero, each with a trailing blank, and the melee value never appears.
TEST_F(CreatureSheet, SkillLine) {
    struct Case {
        float athletics, recon, survival, melee;
        const char* line;
    } cases[] = {
        {0, 0, 0, 0, "Athletics-0 "},  // level 0 still shows a hyphen
        {0, 0, 0, 4, "Athletics-0 "},  // melee is not on this line
        {2, 0, 1, 0, "Athletics-2 Survival-1 "},
        {1, 1, 0, 0, "Athletics-1 Recon-1 "},
        {3, 2, 1, 0, "Athletics-3 Recon-2 Survival-1 "},
    };
    const State initial = p.state;
    for (const Case& c : cases) {
        std::filesystem::remove(dir.path() / "Hijacker, A9B125.doc");
        p.state = initial;
        BehaviourProfile& b = p.state.behaviour;
        b.athletics = c.athletics;
        b.recon = c.recon;
        b.survival = c.survival;
        b.melee = c.melee;
        const auto out = write();
        // The fixture fixes the attack line, so the skill line is always two lines after it.
        const std::size_t attack = find(out, "Attack  7+/Flight 6-");
        ASSERT_LT(attack + 2, out.size()) << c.line;
        EXPECT_EQ(out[attack + 2], c.line);
    }
}

// Weapon targets fall by the behaviour's melee value. At melee 0, Both gives Close 8+ and Extended
// 8+, while Extended gives Close 10+ and Extended 8+. A two-digit target takes no blank before it,
// as in "Close10+".
TEST_F(CreatureSheet, WeaponLine) {
    struct Case {
        const char* weapon;
        const char* rangeClass;
        float dice, pips, melee;
        const char* line;
    } cases[] = {
        // A shooter has no close band; short and medium reach 2 further.
        {"Shooter", "Throw", 2, 1, 0, "Shooter 2D6+1, Extended 8+, Short10+, Medium10+"},
        // Close: extended is 2 harder; adds of -2.5 print as -3.
        {"Teeth", "Close", 1, -2.5f, 1, "Teeth 1D6-3, Close 7+, Extended 9+"},
        {"Claws", "Extended", 1, 0, 0, "Claws 1D6, Close10+, Extended 8+"},
        {"Horns and Teeth", "Both", 3, 2, 0, "Horns and Teeth 3D6+2, Close 8+, Extended 8+"},
        // A target of -9 or less drops the close figure; the trailing sign shows minus.
        {"Teeth", "Close", 1, 0, 17, "Teeth 1D6, Extended 7-"},
        // Short and medium only between 1 and 12.
        {"Shooter", "Throw", 1, 0, 8, "Shooter 1D6, Extended 0+, Short 2+, Medium 2+"},
        {"Shooter", "Throw", 1, 0, 10, "Shooter 1D6, Extended 2-"},
    };
    const State initial = p.state;
    for (const Case& c : cases) {
        std::filesystem::remove(dir.path() / "Hijacker, A9B125.doc");
        p.state = initial;
        p.state.animal.weaponText = c.weapon;
        weapon(c.rangeClass, c.dice, c.pips);
        // For the Shooter at melee 8, extended 8 - 8 = 0 prints "0+" and short 10 - 8 = 2 prints
        // "2+". At melee 10, short and medium fall to 0 and are dropped, and extended -2 prints
        // "2-".
        p.state.behaviour.melee = c.melee;
        const auto out = write();
        const std::size_t heading = find(out, "S K I L L S");
        ASSERT_LT(heading, out.size()) << c.line;
        EXPECT_EQ(out[heading - 2], c.line);
        EXPECT_EQ(out[heading - 1], "") << c.line;
    }
}

TEST_F(CreatureSheet, SecondEditionSpeedFollowsDex) {
    // With the second-edition modifiers the speed is 6 plus the DEX modifier (-3 for DEX
    // 0), while the speed word of the roll stays.
    p.state.options.secondEditionModifiers = 1;
    // The profile and setValues both change to DEX 0, so the card, the box and the profile line
    // describe the same animal.
    p.state.character.profile = "A0B125";
    setValues(10, 0, 11, 1, 0, 0);
    p.state.animal.speedWord = "A fast";
    p.state.animal.weaponText = "Shooter";
    weapon("Throw", 1, 0);
    p.state.behaviour.melee = 0;
    const auto out = write();
    EXPECT_EQ(out[64].rfind("A fast Scavenger, the size of a Tiger,", 0), 0u);
    // Hits 10 + 0 + 11 = 21, Driven Off 10, Unconscious 2.
    EXPECT_NE(out[64].find(" Hits 21, Speed 3m, Driven Off 10, Unconscious 2"), std::string::npos);
    EXPECT_EQ(out[66], "A0B125, 205 kg, Speed: 3 , Armor : 3 ");
    // 8 - (-3): the short figure would be 13 and is left out.
    const std::size_t heading = find(out, "S K I L L S");
    EXPECT_EQ(out[heading - 2], "Shooter 1D6, Extended11+");
}

// An earlier, much longer file of the same name must be replaced completely. No old line may
// remain, and a second run from the same state gives identical lines.
TEST_F(CreatureSheet, TheSameAnimalAgainReplacesItsSheet) {
    std::string old;
    // 5000 lines make the old file far longer than any sheet. A writer that only overwrote it from
    // the start would leave old lines after the new ones.
    for (int i = 0; i < 5000; ++i) old += "OLD CONTENT OF AN EARLIER SHEET\r\n";
    dir.write("Hijacker, A9B125.doc", old);
    const State before = p.state;
    std::string name;
    const auto first = write(&name);
    EXPECT_EQ(name, "Hijacker, A9B125.doc");
    EXPECT_EQ(find(first, "OLD CONTENT OF AN EARLIER SHEET"), first.size());

    p.state = before;
    const auto second = write(&name);
    EXPECT_EQ(name, "Hijacker, A9B125.doc");
    EXPECT_EQ(second, first);
}

TEST_F(CreatureSheet, FileNameStaysInTheWorkingDirectory) {
    // Names join behaviour and profile with ", " and end in ".doc". No '/' survives in the result,
    // so the path stays inside the working directory.
    EXPECT_EQ(creatureSheetFileName("Grazer", "BAA19E"), "Grazer, BAA19E.doc");
    EXPECT_EQ(creatureSheetFileName("Carrion-Eater", "3471A0"), "Carrion-Eater, 3471A0.doc");
    EXPECT_EQ(creatureSheetFileName("../x", "1/2345").find('/'), std::string::npos);
}

// --- The whole road from the main menu ---

struct CreatureRoad : ::testing::Test {
    // A temporary working directory holding the default options file. The program run by Run reads
    // and writes there.
    testing::TempWorkDir dir;
    void SetUp() override { dir.writeDefaultOptions(); }
    // Returns the name of a .doc file in the directory, the last one listed if there are several,
    // or an empty string when there is none.
    std::string sheetName() const {
        std::string name;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().extension() == ".doc") name = e.path().filename().string();
        return name;
    }
};

TEST_F(CreatureRoad, AnimalGeneratorWritesItsSheetAndRestarts) {
    // Keystrokes and a clock value of 3600. The fixed clock makes the rolls, and so the animal and
    // its file name, repeatable.
    zel::testing::Run run("31M2{Enter}h", 3600);
    EXPECT_EQ(run.go(), 0);
    // No dialog was raised on the way from the menu to the finished sheet.
    EXPECT_TRUE(run.platform.dialogs().empty());
    const std::string name = sheetName();
    ASSERT_FALSE(name.empty());
    // "<behaviour>, <profile>.doc", and the record at the end names the same animal.
    const std::size_t comma = name.find(", ");
    ASSERT_NE(comma, std::string::npos);
    const std::string behaviour = name.substr(0, comma);
    const std::string profile = name.substr(comma + 2, 6);
    // The clock 3600 seeds 6335488: a Grazer the size of a Black bear, 3D6 each for STR 11,
    // DEX 10 and END 10, INT 1, INS 2D6 + 2 = 9, PAC 2D6 + 4 = 14, so 4D6 = 9 appear.
    EXPECT_EQ(name, "Grazer, BAA19E.doc");
    EXPECT_NE(findBehaviour(behaviour), nullptr) << behaviour;
    const auto out = testing::SheetFixture::lines(dir.read(name));
    ASSERT_GT(out.size(), 70u);
    EXPECT_EQ(out[62], "Medium sized World, Clear, 9 x  Grazer");
    EXPECT_EQ(out[66].rfind(profile + ",", 0), 0u);
    // Searches backwards for the last line equal to the profile. Its index is size - 1 - distance,
    // and + 1 steps to the type letter below it. The record's behaviour title is two lines above
    // that letter.
    const std::size_t type =
        out.size() - 1 -
        static_cast<std::size_t>(std::find(out.rbegin(), out.rend(), profile) - out.rbegin()) + 1;
    ASSERT_LT(type, out.size());
    EXPECT_EQ(out[type], "A");
    EXPECT_EQ(out[type - 2], behaviour);
    // Back at the main menu.
    EXPECT_NE(run.lastScreen()[0].find("Z E L  R P G  U t i l i t i e s"), std::string::npos);
    EXPECT_NE(run.lastScreen()[3].find("1. Character Generation"), std::string::npos);
}

TEST_F(CreatureRoad, RuzezivodazuSheetBeginsWithTheNumberAppearing) {
    // This run reaches the mode whose origin line has no world or terrain, as in case 7 of
    // OriginLineByGeneratorMode.
    zel::testing::Run run("32WCMM", 3600);
    EXPECT_EQ(run.go(), 0);
    const std::string name = sheetName();
    ASSERT_EQ(name.rfind("Chaser, ", 0), 0u) << name;
    // "Chaser, " is eight characters, so index 13 is the sixth profile character, the pack value.
    EXPECT_EQ(name[13], '1');  // alone: pack 1
    const auto out = testing::SheetFixture::lines(dir.read(name));
    ASSERT_GT(out.size(), 70u);
    // The clock 3600 seeds 6335488. After the one behaviour draw, the speed, size and
    // characteristic draws give the Badger 595091 (STR 5, DEX 1D6 + 1D6 + 4 = 9, END 5,
    // INS 9, INT 0); after the two PAC dice, which pack 1 overrides, 1D3 of the draw 0.276
    // appears: one animal.
    EXPECT_EQ(name, "Chaser, 595091.doc");
    EXPECT_EQ(out[62], "1 x walking Chaser");
    EXPECT_NE(out[64].find(" Carnivore, the size of a "), std::string::npos);
}

TEST_F(CreatureRoad, UnlistedMenuKeysRunTheAnimalGenerator) {
    // The two runs reach generator modes 5 and 8. Their sheets follow the same origin and
    // service-history rules as the fixture cases 5 and 8 above.
    zel::testing::Run five("35S1{Enter}c", 3600);
    five.go();
    const auto out5 = testing::SheetFixture::lines(dir.read(sheetName()));
    ASSERT_GT(out5.size(), 70u);
    EXPECT_EQ(out5[62].rfind("Small World, Beach, Shore,", 0), 0u) << out5[62];
    // Deleted so the second run's sheetName sees only its own file.
    std::filesystem::remove(dir.path() / sheetName());

    zel::testing::Run eight("38L1{Enter}c", 3600);
    eight.go();
    const auto out8 = testing::SheetFixture::lines(dir.read(sheetName()));
    ASSERT_GT(out8.size(), 70u);
    EXPECT_EQ(out8[62], "");  // no origin line
    const std::size_t heading =
        static_cast<std::size_t>(std::find(out8.begin(), out8.end(), "S K I L L S") - out8.begin());
    ASSERT_LT(heading, out8.size());
    EXPECT_EQ(out8[heading - 1], "");
    EXPECT_EQ(out8[heading - 2], "");
    EXPECT_EQ(out8[heading - 3], "");  // the service history's two lines and the tail's
    EXPECT_NE(out8[heading - 4].find(", Extended"), std::string::npos);
}

}  // namespace
}  // namespace zel
