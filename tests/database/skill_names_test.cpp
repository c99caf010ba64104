// Skill names from records and packages turned into catalogue names and levels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/database.h"
#include "scenario.h"

namespace zel {
namespace {

// The started run goes through startup, and its whole state is then copied into live, whose
// program every test uses through p().
struct SkillNames : ::testing::Test {
    testing::TempWorkDir dir;
    std::unique_ptr<testing::Run> started;
    // A program whose window is still open (the packages echo onto the screen), holding
    // the tables of the started one.
    std::unique_ptr<testing::Run> live;
    Program* program = nullptr;

    void SetUp() override {
        dir.writeDefaultOptions();
        started = std::make_unique<testing::Run>("");
        started->go();
        live = std::make_unique<testing::Run>("");
        live->program.state = started->program.state;
        program = &live->program;
        // With all three physical values equal, the Athletics choice falls to STR, as the 8/8/8
        // case below shows.
        setPhysical(7, 7, 7);
    }
    Program& p() { return *program; }

    void setPhysical(float str, float dex, float end) {
        auto& c = p().state.character.characteristics;
        c[STR].value = str;
        c[DEX].value = dex;
        c[END].value = end;
    }
    // The level is split off the text first, then the name is normalised with the steps of the
    // given user.
    SkillEntry normalised(const std::string& text, SkillNameUser user) {
        const SplitSkill split = splitSkillLevel(text);
        SkillEntry entry;
        entry.name = split.name;
        entry.level = split.level;
        normaliseSkillEntry(p(), entry, user);
        return entry;
    }
    float level(const std::string& name) { return testing::skillLevelOf(p().state, name); }
    // Entries are stored from index 1, so the k-th given entry lands in slot k + 1 and slot 0 is
    // left as it was.
    void setEntries(const std::vector<SkillEntry>& entries) {
        for (std::size_t k = 0; k < entries.size(); ++k)
            p().state.character.skillEntries[k + 1] = entries[k];
    }
};

// Only one blank or hyphen before the trailing digit is removed, so "Electronics  1" keeps a
// trailing blank. A level of 0 or a missing digit becomes 0.2, and a lone "A" or empty text gives
// an empty name.
TEST_F(SkillNames, SplitSkillLevel) {
    struct Case {
        const char* text;
        const char* name;
        float level;
    } cases[] = {
        {"Vacc Suit 1", "Vacc Suit", 1},
        {"Vacc Suit 0", "Vacc Suit", 0.2f},
        {"Vacc Suit x", "Vacc Suit", 0.2f},  // no digit: level 0
        {"Electronics  1", "Electronics ", 1},
        {"Profession (belter) 2", "Profession (belter)", 2},
        {"ZERO-G-1", "ZERO-G", 1},
        {"GUN COMBAT-9", "GUN COMBAT", 9},
        {"A", "", 0.2f},
        {"", "", 0.2f},
    };
    for (const Case& c : cases) {
        const SplitSkill s = splitSkillLevel(c.text);
        EXPECT_EQ(s.name, c.name) << c.text;
        EXPECT_EQ(s.level, c.level) << c.text;
    }
}

// Names are upper-cased. A keyword such as "Pistol", "Cutlass" or "Brawling" replaces the name
// with its group's catalogue name and records the group. "Athletics (strength)" keeps its
// speciality with no group, and "Drive 0" becomes DRIVE without the Driver group.
TEST_F(SkillNames, PackageItemsBecomeCatalogueNames) {
    struct Case {
        const char* text;
        const char* name;
        float level;
        const char* group;
    } cases[] = {
        {"Gun Combat (slug) 1", "GUN COMBAT", 1, "Gun Combat"},
        {"Melee (unarmed) 1", "MELEE", 1, "Melee"},
        // Blade Combat's "Melee (Blade)" matches, then Melee's "Melee": the later group wins.
        {"Melee (blade) 2", "MELEE", 2, "Melee"},
        {"Athletics (strength) 1", "ATHLETICS (STRENGTH)", 1, ""},
        {"Vacc Suit 1", "VACC SUIT", 1, ""},
        {"Vacc Suit 0", "VACC SUIT", 0.2f, ""},
        {"Electronics  1", "ELECTRONICS ", 1, ""},
        {"Gun C 1", "GUN C", 1, ""},  // shorter than every keyword it begins
        {"Pistol 2", "HANDGUN", 2, "Handgun"},
        {"Laser Carbine 1", "RIFLE", 1, "Rifle"},
        {"Cutlass 3", "BLADE COMBAT", 3, "Blade Combat"},
        {"flyer (grav) 1", "FLYER", 1, "Flyer"},
        {"Brawling 1", "MELEE", 1, "Melee"},
        // The Driver group reaches the catalogue's DRIVE.
        {"Drive (wheel) 1", "DRIVE", 1, "Driver"},
        {"Hovercraft 2", "DRIVE", 2, "Driver"},
        {"Drive 0", "DRIVE", 0.2f, ""},
    };
    for (const Case& c : cases) {
        const SkillEntry e = normalised(c.text, SkillNameUser::HomeworldPackage);
        EXPECT_EQ(e.name, c.name) << c.text;
        EXPECT_EQ(e.level, c.level) << c.text;
        EXPECT_EQ(e.group, c.group) << c.text;
    }
}

// An old group is emptied first, so a name that matches no keyword ends with group "" and keeps
// its name.
TEST_F(SkillNames, GroupIsClearedBeforeTheKeywordsAreTried) {
    SkillEntry e;
    e.name = "VACC SUIT";
    e.group = "Rifle";
    applySynonymGroups(p(), e);
    EXPECT_EQ(e.group, "");
    EXPECT_EQ(e.name, "VACC SUIT");
}

// The speciality follows the highest of STR, DEX and END, and on a tie STR wins over DEX and DEX
// over END: 8/8/7 gives STRENGTH, 6/8/8 DEXTERITY, 9/3/9 STRENGTH.
TEST_F(SkillNames, AthleticsSpecialityFromTheStrongestPhysicalCharacteristic) {
    struct Case {
        float str, dex, end;
        const char* name;
    } cases[] = {
        {8, 8, 7, "ATHLETICS (STRENGTH)"},  {6, 8, 8, "ATHLETICS (DEXTERITY)"},
        {6, 7, 8, "ATHLETICS (ENDURANCE)"}, {8, 8, 8, "ATHLETICS (STRENGTH)"},
        {9, 3, 9, "ATHLETICS (STRENGTH)"},  {2, 5, 4, "ATHLETICS (DEXTERITY)"},
    };
    for (const Case& c : cases) {
        setPhysical(c.str, c.dex, c.end);
        const SkillEntry e = normalised("Athletics 0", SkillNameUser::HomeworldPackage);
        EXPECT_EQ(e.name, c.name) << c.str << "/" << c.dex << "/" << c.end;
        EXPECT_EQ(e.level, 0.2f);
    }
    // Only the bare name is resolved.
    SkillEntry e;
    // With its trailing blank this is not the bare name, so resolveAthletics leaves it unchanged.
    e.name = "ATHLETICS ";
    resolveAthletics(p(), e);
    EXPECT_EQ(e.name, "ATHLETICS ");
}

// The loader and the homeworld package resolve Athletics, but the career package does not. Both
// packages echo the resulting catalogue name on row 1, while the loader writes nothing there.
TEST_F(SkillNames, EachSourceRunsItsOwnSteps) {
    setPhysical(6, 8, 8);
    struct Case {
        SkillNameUser user;
        const char* text;
        const char* name;
        bool echoed;
    } cases[] = {
        {SkillNameUser::RecordLoader, "Athletics-1", "ATHLETICS (DEXTERITY)", false},
        {SkillNameUser::HomeworldPackage, "Athletics 1", "ATHLETICS (DEXTERITY)", false},
        {SkillNameUser::CareerPackage, "Athletics 1", "ATHLETICS", false},
        {SkillNameUser::RecordLoader, "Slug-2", "GUN COMBAT", false},
        {SkillNameUser::HomeworldPackage, "Slug 2", "GUN COMBAT", true},
        {SkillNameUser::CareerPackage, "Slug 2", "GUN COMBAT", true},
    };
    for (const Case& c : cases) {
        p().console.clearScreen();
        const SkillEntry e = normalised(c.text, c.user);
        EXPECT_EQ(e.name, c.name) << c.text;
        const std::string row = p().console.rowText(1);
        if (c.echoed) {
            // The echo is padded to the 80-column row, and the cursor then moves to row 2.
            EXPECT_EQ(row, std::string(c.name) + std::string(80 - std::string(c.name).size(), ' '));
            EXPECT_EQ(p().console.row(), 2) << "the echo ends its line";
        } else {
            EXPECT_EQ(row, std::string(80, ' ')) << c.text;
        }
    }
}

// The matched vector has one slot per index from 0 to 5, with slot 0 false. The loader sets VACC
// SUIT from 2 to 1, while the packages add to give 2 + 1 = 3. The trailing-blank name and the
// emptied entry match nothing.
TEST_F(SkillNames, CatalogueMatchSetsForTheLoaderAndAddsForThePackages) {
    const std::vector<SkillEntry> entries = {
        {"VACC SUIT", 1, ""},
        {"CAROUSE", 0.2f, ""},
        {"ELECTRONICS ", 1, ""},  // trailing blank: no catalogue name
        {"", -1, ""},             // an emptied duplicate
        {"DRIVE", 2, "Driver"},
    };
    struct Case {
        SkillNameUser user;
        float vaccSuit;
    } cases[] = {{SkillNameUser::RecordLoader, 1},
                 {SkillNameUser::HomeworldPackage, 3},
                 {SkillNameUser::CareerPackage, 3}};
    for (const Case& c : cases) {
        auto& levels = p().state.character.skillLevels;
        levels.assign(levels.size(), 0.0f);
        const auto& rows = p().state.catalogue.rows;
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (rows[i].name == "VACC SUIT") levels[i] = 2;
        setEntries(entries);
        const std::vector<bool> matched =
            matchCatalogueSkills(p(), 5, skillNameSteps(c.user).levelUse);
        EXPECT_EQ(matched, (std::vector<bool>{false, true, true, false, false, true}));
        EXPECT_EQ(level("VACC SUIT"), c.vaccSuit);
        EXPECT_EQ(level("CAROUSE"), 0.2f);
        EXPECT_EQ(level("DRIVE"), 2);
        EXPECT_EQ(level("ELECTRONICS"), 0);
        // The nameless rows behind the catalogue's end pick up nothing.
        for (std::size_t i = 180; i < levels.size(); ++i) EXPECT_EQ(levels[i], 0) << i;
    }
}

// The record item "ATV-2" reaches DRIVE through the Driver group, and the Set match stores its
// level 2.
TEST_F(SkillNames, RecordItemOfTheDriverGroupReachesDrive) {
    const SkillEntry atv = normalised("ATV-2", SkillNameUser::RecordLoader);
    EXPECT_EQ(atv.name, "DRIVE");
    EXPECT_EQ(atv.group, "Driver");
    setEntries({atv});
    EXPECT_EQ(matchCatalogueSkills(p(), 1, CatalogueLevelUse::Set),
              (std::vector<bool>{false, true}));
    EXPECT_EQ(level("DRIVE"), 2);
}

TEST_F(SkillNames, OnlyTheGivenCountOfEntriesIsMatched) {
    setEntries({{"ADMIN", 1, ""}, {"BROKER", 2, ""}});
    // A count of 1 limits matching to entry 1, so BROKER in entry 2 keeps level 0.
    matchCatalogueSkills(p(), 1, CatalogueLevelUse::Set);
    EXPECT_EQ(level("ADMIN"), 1);
    EXPECT_EQ(level("BROKER"), 0);
}

}  // namespace
}  // namespace zel
