// The skill lines after each conversion block and the target table they are looked up in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_statements.h"
#include "loaded_program.h"
#include "skills/skills.h"

namespace zel {
namespace {

using Lines = std::vector<std::string>;

struct SystemList : testing::LoadedProgram {
    SystemList() {
        for (auto& c : p.state.character.characteristics) c.value = 7;
    }

    void clearLevels() {
        p.state.character.skillLevels.assign(p.state.character.skillLevels.size(), 0.0f);
    }

    // The skill lines alone, as printSystemSkillList writes them for one system.
    Lines list(ConversionSystem system) {
        Lines lines = reportLines(intoFile([&] { printSystemSkillList(p, system); }));
        // In the TNE/DC/T2K pass the record follows: keep only the lines before it.
        if (system == ConversionSystem::Tne) {
            for (std::size_t i = 0; i + 2 < lines.size(); ++i)
                if (lines[i].empty() && lines[i + 1].empty() &&
                    lines[i + 2].rfind("Coded character data", 0) == 0) {
                    lines.resize(i);
                    break;
                }
        }
        return lines;
    }
    static std::string padded(const std::string& name) {
        return name + std::string(name.size() < 25 ? 25 - name.size() : 0, ' ');
    }
};

TEST_F(SystemList, LevelTable) {
    struct Case {
        float target, gurps, runeQuest, tne;
    } cases[] = {
        {-3, 21, 120, 23}, {-1, 21, 120, 23}, {0, 20, 110, 22}, {1, 19, 105, 21}, {2, 18, 100, 20},
        {3, 16, 95, 20},   {4, 14, 90, 18},   {5, 13, 85, 17},  {6, 12, 75, 15},  {7, 11, 60, 12},
        {8, 9, 45, 8},     {9, 8, 30, 6},     {10, 7, 15, 3},   {11, 6, 10, 2},   {12, 4, 5, 1},
    };
    for (const Case& c : cases) {
        const ConversionLevel& row = conversionLevelFor(c.target);
        EXPECT_EQ(row.gurps, c.gurps) << c.target;
        EXPECT_EQ(row.runeQuest, c.runeQuest) << c.target;
        EXPECT_EQ(row.tne, c.tne) << c.target;
    }
}

TEST_F(SystemList, LineFormatsOfTheThreeSystems) {
    // AIRSHIP's first task is controlled by DEX twice: DEX 8 gives no modifier, target 6.
    p.state.options.secondEditionModifiers = 1;
    p.state.character.characteristics[DEX].value = 8;
    setLevel("AIRSHIP", 2);
    EXPECT_EQ(list(ConversionSystem::Gurps), Lines{"AIRSHIP-12"});
    EXPECT_EQ(list(ConversionSystem::RuneQuest), Lines{padded("AIRSHIP") + " 75%"});
    EXPECT_EQ(list(ConversionSystem::Tne), Lines{padded("AIRSHIP") + " 6/15"});
}

TEST_F(SystemList, TargetsAndTheirLevels) {
    struct Case {
        const char* why;
        float level;
        float dex;
        float edition;  // second-edition modifiers on or off
        float modifiersOff;
        const char* gurps;
        const char* runeQuest;
        const char* tne;
    } cases[] = {
        {"level 0.2, no modifier: target 8", 0.2f, 7, 0, 0, "DAGGER- 9", " 45%", " 5/ 8"},
        {"level 0.1 is level 0 too", 0.1f, 7, 0, 0, "DAGGER- 9", " 45%", " 5/ 8"},
        {"level 9 and +2: target -3", 9, 12, 1, 0, "DAGGER-21", "120%", "10/23"},
        {"the fraction of a level plays no part", 2.2f, 8, 1, 0, "DAGGER-12", " 75%", " 6/15"},
        {"a poor DEX raises the target", 1, 2, 1, 0, "DAGGER- 8", " 30%", " 0/ 6"},
        {"with the task-modifier option: 8 - level", 1, 12, 1, 1, "DAGGER-11", " 60%", "10/12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        clearLevels();
        p.state.options.secondEditionModifiers = c.edition;
        p.state.options.taskModifiersOff = c.modifiersOff;
        p.state.character.characteristics[DEX].value = c.dex;
        setLevel("DAGGER", c.level);
        EXPECT_EQ(list(ConversionSystem::Gurps), Lines{c.gurps});
        EXPECT_EQ(list(ConversionSystem::RuneQuest), Lines{padded("DAGGER") + c.runeQuest});
        EXPECT_EQ(list(ConversionSystem::Tne), Lines{padded("DAGGER") + c.tne});
    }
}

TEST_F(SystemList, TneValueComesFromTheCharacteristicWhoseModifierWon) {
    // BLADE-CBT's first task: STR, then DEX.
    struct Case {
        float str, dex, modifiersOff;
        const char* tne;
    } cases[] = {
        {5, 12, 0, "10/17"},  // DEX wins (+2): target 8 - 2 - 1 = 5
        {12, 5, 0, "10/17"},  // STR wins
        {9, 11, 0, " 7/15"},  // a tie keeps STR: target 6
        {5, 12, 1, "10/12"},  // the option zeroes the modifier, DEX still gives the value
        {9, 11, 1, " 7/12"},  // and a tie still keeps STR
    };
    p.state.options.secondEditionModifiers = 1;
    setLevel("BLADE-CBT", 1);
    for (const Case& c : cases) {
        p.state.options.taskModifiersOff = c.modifiersOff;
        p.state.character.characteristics[STR].value = c.str;
        p.state.character.characteristics[DEX].value = c.dex;
        EXPECT_EQ(list(ConversionSystem::Tne), Lines{padded("BLADE-CBT") + c.tne})
            << c.str << "/" << c.dex << "/" << c.modifiersOff;
    }
}

TEST_F(SystemList, OnlyTheFirstTaskCounts) {
    // ADVOCATE: "AVG EDU EDU; AVG INT INT". A poor EDU shows, a brilliant INT does not.
    p.state.options.secondEditionModifiers = 1;
    p.state.character.characteristics[EDU].value = 5;   // -1
    p.state.character.characteristics[INT].value = 15;  // +3
    setLevel("ADVOCATE", 1);
    EXPECT_EQ(list(ConversionSystem::Gurps), Lines{"ADVOCATE- 9"});
    EXPECT_EQ(list(ConversionSystem::Tne), Lines{padded("ADVOCATE") + " 3/ 8"});
}

TEST_F(SystemList, CreatureTakesNoModifierFromInstinctCells) {
    p.state.options.secondEditionModifiers = 1;
    p.state.menu.creatureMode = true;
    p.state.character.characteristics[INT].value = 15;
    setLevel("ANIMAL (TRAINING)", 1);  // "FOR 1D 01D INT INT"; the difficulty plays no part
    EXPECT_EQ(list(ConversionSystem::Gurps), Lines{"ANIMAL (TRAINING)-11"});
}

TEST_F(SystemList, LongNamesAreFollowedDirectlyByTheNumber) {
    setLevel("HEAVY WEAPONS (MAN PORTABLE)", 1);
    EXPECT_EQ(list(ConversionSystem::RuneQuest), Lines{"HEAVY WEAPONS (MAN PORTABLE) 60%"});
    EXPECT_EQ(list(ConversionSystem::Tne), Lines{"HEAVY WEAPONS (MAN PORTABLE) 5/12"});
}

TEST_F(SystemList, SameSkillsInTheSameOrderAsTheExplanations) {
    setLevel("ZERO-G", 0.1f);
    setLevel("ADMIN", 1);
    setLevel("MEDIC", 3);
    setLevel("JACK-OF-ALL-TRADES", 2);  // no tasks: in no list
    setLevel("J-DRIVE", 2);             // never listed
    setLevel("GUN COMBAT", 11);         // never listed
    EXPECT_EQ(list(ConversionSystem::Gurps), (Lines{"MEDIC-13", "ADMIN-11", "ZERO-G- 9"}));
}

TEST_F(SystemList, TnePassWritesTheRecordWithTheUnlistedSkills) {
    p.state.character.title = "Test";
    p.state.character.profile = "777777";
    setLevel("J-DRIVE", 2);
    setLevel("JACK-OF-ALL-TRADES", 1);
    const std::string file = intoFile([&] { printSystemSkillList(p, ConversionSystem::Tne); });
    EXPECT_EQ(file.rfind("\r\n\r\nCoded character data", 0), 0u) << "no skill line before";
    EXPECT_NE(file.find("\r\nJ-DRIVE-2\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\nJACK-OF-ALL-TRADES-1\r\n"), std::string::npos);
    EXPECT_EQ(file.substr(file.size() - 7), "END,0\r\n");
}

}  // namespace
}  // namespace zel
