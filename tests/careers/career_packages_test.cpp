// The homeworld and career packages: the menus, the eight homeworld and seventeen career
// packages as the character receives them, the service options, the skill pairs, the
// benefits, and whole roads from the main menu to the record sheet or to the end.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "careers/careers.h"
#include "careers_fixture.h"
#include "console/format.h"
#include "core/rules_data.h"
#include "description/description.h"

namespace zel {
namespace {

using testing::CareerBench;
using testing::Road;

// Prefixes text with the given number of blanks. For example, indented(19, " 1. Belter") gives 19
// spaces followed by " 1. Belter". The menus print at the indent of 19 set in the fixture, and the
// answer prompt sits one column further in, at 20.
std::string indented(int blanks, const std::string& text) {
    return std::string(blanks, ' ') + text;
}

// Fixture for the package steps. The constructor sets up a Human whose six characteristics are all
// 7 and keeps a copy of that state in fresh. reset() puts that copy back before each case of a
// table, so one package's modifiers and levels never carry into the next. homeworld() and career()
// select a data block by name and then run the matching take step, which fills pr. trained(),
// printedLines() and expectLevels() then read back what the step did.
struct Packages : CareerBench {
    // The package run the steps write into: the phrase, the homeworld benefit and credits, and the
    // career credits. reset() replaces it with a default one.
    PackageRun pr;
    // Snapshot of the program state taken at the end of the constructor, after every setting below
    // is in place.
    State fresh;

    Packages() {
        Character& c = character();
        c.raceName = "Human";
        // The profile digits and the values set on the next line must agree, because later steps
        // decode the profile again (see TheCareerDecodesTheProfileAgain).
        c.profile = "777777";
        setValues(7, 7, 7, 7, 7, 7);
        p().state.menu.indent = 19;
        p().state.menu.menuChoice = 10;
        p().state.menu.fullSheet = true;
        // Taken last, so reset() restores the indent, menu choice and fullSheet settings together
        // with the character.
        fresh = p().state;
    }
    // Back to the human with 777777 that the relation step hands over, on a blank screen.
    void reset() {
        // The order matters. The state is restored first, then the run is emptied, then the screen
        // is cleared, so that text() and printedLines() only see what the next step prints.
        p().state = fresh;
        pr = PackageRun{};
        p().console.clearScreen();
    }
    // Selects the data block named "HomeworldPackage" plus the number, e.g. "HomeworldPackage3"
    // for n = 3, so takeHomeworldPackage reads that package's entries.
    void homeworld(int n) {
        restoreData(p(), "HomeworldPackage" + std::to_string(n));
        takeHomeworldPackage(p(), pr);
    }
    // The same for careers: n = 14 selects "CareerPackage14".
    void career(int n) {
        restoreData(p(), "CareerPackage" + std::to_string(n));
        takeCareerPackage(p(), pr);
    }
    // Every catalogue skill with a level, by name.
    std::map<std::string, float> trained() {
        // Catalogue row 0 is skipped. skillIndex gives 0 for a name that matches no catalogue
        // skill (see the dropped-entry tests), so row 0 is not a real skill. Any level other than
        // 0 counts, fractions like 0.2 included.
        std::map<std::string, float> out;
        const auto& rows = p().state.catalogue.rows;
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (character().skillLevels[i] != 0) out[rows[i].name] = character().skillLevels[i];
        return out;
    }
    // The screen rows from the top down to the cursor's line.
    std::vector<std::string> printedLines() {
        // Stops before the cursor's row, so a step that prints nothing after a cleared screen
        // gives an empty vector. That is what the cases with no echoed lines expect.
        std::vector<std::string> out;
        for (int r = 1; r < p().console.row(); ++r) out.push_back(text(r));
        return out;
    }
    // Checks in both directions: every expected name must be trained at its level, and no other
    // skill may be trained. An expected map is therefore the whole set of trained skills.
    // EXPECT_FLOAT_EQ allows for sums such as 0.2f + 1 = 1.2f.
    void expectLevels(const std::map<std::string, float>& expected, const std::string& what) {
        const auto actual = trained();
        for (const auto& [name, level] : expected) {
            const auto it = actual.find(name);
            if (it == actual.end()) {
                // A missing name is reported and skipped, so the rest of the map is still checked
                // and it->second is never read from end().
                ADD_FAILURE() << what << ": " << name << " has no level";
                continue;
            }
            EXPECT_FLOAT_EQ(it->second, level) << what << ": " << name;
        }
        // The reverse direction: any trained skill that the expected map does not name is a
        // failure.
        for (const auto& [name, level] : actual)
            EXPECT_TRUE(expected.count(name)) << what << ": unexpected " << name << " " << level;
    }
};

// --- Homeworld ----------------------------------------------------------------------------

TEST_F(Packages, HomeworldMenuListsTheEightWorldsAndReadsANumber) {
    // 8 picks Water World, the last entry.
    keys("8{Enter}");
    // ASSERT, so that the screen checks below never run when the menu ended the run.
    ASSERT_EQ(run([&] { chooseHomeworld(p(), pr); }), End::Returned);
    // Title on row 1, a blank row between entries, and the echoed answer on row 19 at the prompt
    // indent of 20.
    const std::vector<std::string> expected = {
        indented(19, " H O M E W O R L D"),
        "",
        indented(19, " 1. Belter"),
        "",
        indented(19, " 2. Colonist"),
        "",
        indented(19, " 3. Developed World"),
        "",
        indented(19, " 4. Fringe"),
        "",
        indented(19, " 5. Low-Tech"),
        "",
        indented(19, " 6. Metropolis"),
        "",
        indented(19, " 7. Space Habitat"),
        "",
        indented(19, " 8. Water World"),
        "",
        indented(20, "? 8"),
    };
    for (std::size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(text(static_cast<int>(r) + 1), expected[r]) << "row " << r + 1;
    // This phrase later becomes the end of the character's title (see the career menu test).
    EXPECT_EQ(pr.phrase, "a Water World");
    // The choice leaves data reading at the chosen world's block. Its next items read back as the
    // number 1 and the text "END +1".
    EXPECT_EQ(readDataNumber(p()), 1);
    EXPECT_EQ(readDataText(p()), "END +1");
}

TEST_F(Packages, AnAnswerThatNamesNoHomeworldShowsTheMenuAgain) {
    // Four answers are rejected: 0, an empty line, 9 and 2.5. The fifth, 2, is accepted.
    keys("0{Enter}{Enter}9{Enter}2.5{Enter}2{Enter}");
    ASSERT_EQ(run([&] { chooseHomeworld(p(), pr); }), End::Returned);
    EXPECT_EQ(pr.phrase, "a Colony World");
    EXPECT_EQ(text(19), indented(20, "? 2"));
    EXPECT_EQ(text(20), "");
    // Each snapshot whose row 19 holds a bare "? " prompt padded to 80 columns is a menu waiting
    // for its first key. Four rejected answers plus the accepted one give 5.
    int menus = 0;
    for (const auto& screen : platform->screens())
        menus += screen.at(18) == indented(20, "? ") + std::string(58, ' ') ? 1 : 0;
    EXPECT_EQ(menus, 5);
}

// Each case runs one homeworld package from the fresh human. profile is the profile after the
// package's modifiers, and echoed lists the lines it prints. levels is the full set of trained
// skills, and benefit and credits are what pr keeps. For example, Belter turns 777777 into 687767.
TEST_F(Packages, HomeworldPackages) {
    const struct {
        int choice;
        const char* profile;
        std::vector<std::string> echoed;
        std::map<std::string, float> levels;
        const char* benefit;
        float credits;
    } cases[] = {
        {1,
         "687767",
         {},
         {{"PROFESSION (BELTER)", 2},
          {"JACK-OF-ALL-TRADES", 1},
          {"VACC SUIT", 1},
          {"ASTROGATION", 0.2f},
          {"CAROUSE", 0.2f},
          {"ELECTRONICS", 0.2f},
          {"MECHANIC", 0.2f},
          {"MEDIC", 0.2f},
          {"RECON", 0.2f},
          {"SCIENCE", 0.2f}},
         "Vacc Suit",
         2500},
        {2,
         "778767",
         {"GUN COMBAT"},
         {{"SURVIVAL", 2},
          {"ATHLETICS (STRENGTH)", 1},
          {"JACK-OF-ALL-TRADES", 1},
          {"GUN COMBAT", 1},
          {"DRIVE", 0.2f},
          {"MECHANIC", 0.2f},
          {"MEDIC", 0.2f},
          {"NAVIGATION", 0.2f},
          {"PROFESSION", 0.2f},
          {"RECON", 0.2f}},
         "Rifle or Carbine",
         5000},
        // "Drive (wheel) 1" falls into the Driver group, which reaches DRIVE.
        {3,
         "777787",
         {"DRIVE"},
         {{"ADMIN", 1},
          {"DRIVE", 1},
          {"ADVOCATE", 0.2f},
          {"DIPLOMAT", 0.2f},
          {"FLYER", 0.2f},
          {"STREETWISE", 0.2f}},
         "Portable Computer",
         10000},
        {4,
         "787757",
         {"MELEE", "GUN COMBAT"},
         {{"STREETWISE", 2},
          {"ATHLETICS (DEXTERITY)", 1},
          {"DECEPTION", 1},
          {"MELEE", 1},
          {"GAMBLER", 0.2f},
          {"GUN COMBAT", 0.2f},
          {"RECON", 0.2f},
          {"STEALTH", 0.2f}},
         "Blade",
         1000},
        {5,
         "779747",
         {"GUN COMBAT", "MELEE"},
         {{"LANGUAGE (LOCAL DIALECT)", 2},
          {"SURVIVAL", 1},
          {"ATHLETICS (ENDURANCE)", 0.2f},
          {"CAROUSE", 0.2f},
          {"GUN COMBAT", 1},
          {"MELEE", 1},
          {"NAVIGATION", 0.2f},
          {"RECON", 0.2f},
          {"STEWARD", 0.2f},
          {"STREETWISE", 0.2f}},
         "Blade, Club or Dagger",
         5000},
        {6,
         "786787",
         {},
         {{"ATHLETICS (DEXTERITY)", 1},
          {"PROFESSION", 1},
          {"ADMIN", 0.2f},
          {"ASTROGATION", 0.2f},
          {"MECHANIC", 0.2f},
          {"SCIENCE", 0.2f},
          {"STEWARD", 0.2f},
          {"VACC SUIT", 0.2f}},
         "Vacc Suit",
         5000},
        {7,
         "676797",
         {},
         {{"PROFESSION", 2},
          {"ADMIN", 1},
          {"DIPLOMAT", 1},
          {"STREETWISE", 1},
          {"ADVOCATE", 0.2f},
          {"BROKER", 0.2f},
          {"CAROUSE", 0.2f},
          {"DRIVE", 0.2f}},
         "Portable Computer",
         10000},
        {8,
         "778777",
         {},
         {{"SEAFARER", 2},
          {"NAVIGATION", 1},
          {"PROFESSION", 1},
          {"RECON", 1},
          {"ADMIN", 0.2f},
          {"ATHLETICS (ENDURANCE)", 0.2f},
          {"CAROUSE", 0.2f},
          {"ELECTRONICS", 0.2f},
          {"SURVIVAL", 0.2f}},
         "",
         5000},
    };
    // Every case starts from reset(), so the packages never add up across cases.
    for (const auto& c : cases) {
        reset();
        const std::string what = "homeworld " + std::to_string(c.choice);
        ASSERT_EQ(run([&] { homeworld(c.choice); }), End::Returned) << what;
        EXPECT_EQ(character().profile, c.profile) << what;
        EXPECT_EQ(printedLines(), c.echoed) << what;
        expectLevels(c.levels, what);
        EXPECT_EQ(pr.homeworldBenefit, c.benefit) << what;
        EXPECT_EQ(pr.homeworldCredits, c.credits) << what;
    }
}

// For each package, dropped maps an entry slot to the name and level that stay in skillEntries
// although no catalogue skill matches them. For example, homeworld 7 keeps "ELECTRONICS (COMMS "
// in slot 4 and "COMPUTERS)" in slot 5.
TEST_F(Packages, EntriesThatMatchNoCatalogueSkillKeepTheirNames) {
    const struct {
        int choice;
        std::map<int, std::pair<std::string, float>> dropped;
    } cases[] = {
        {3,
         {{2, {"ELECTRONICS (COMMS OR COMPUTERS)", 1}},
          {3, {"PROFESSION (ANY)", 1}},
          {5, {"SCIENCE (ANY)", 1}},
          {6, {"ART", 0.2f}}}},
        {5, {{2, {"PROFESSION (ANY SUITABLE)", 2}}, {4, {"ANIMALS (ANY)", 1}}}},
        {6, {{2, {"ELECTRONICS ", 1}}, {3, {"ENGINEER (LIFE SUPPORT)", 1}}}},
        {7, {{4, {"ELECTRONICS (COMMS ", 0.2f}}, {5, {"COMPUTERS)", 1}}}},
    };
    for (const auto& c : cases) {
        reset();
        homeworld(c.choice);
        for (const auto& [slot, entry] : c.dropped) {
            EXPECT_EQ(character().skillEntries[slot].name, entry.first) << c.choice;
            EXPECT_FLOAT_EQ(character().skillEntries[slot].level, entry.second) << c.choice;
            // skillIndex of 0 confirms that the kept name reaches no catalogue row.
            EXPECT_EQ(skillIndex(entry.first), 0) << entry.first;
        }
    }
}

TEST_F(Packages, AthleticsTakesTheStrongestValueAfterTheModifiers) {
    const struct {
        int choice;
        const char* profile;
        const char* athletics;
    } cases[] = {
        {8, "788777", "ATHLETICS (ENDURANCE)"},  // END 8 + 1 passes DEX 8
        {8, "787777", "ATHLETICS (DEXTERITY)"},  // END 7 + 1 ties DEX 8: Dexterity first
        {5, "886777", "ATHLETICS (STRENGTH)"},   // END 6 + 2 ties both: Strength first
    };
    // The profile is set after reset() and before the package, so the package's modifiers apply to
    // these digits.
    for (const auto& c : cases) {
        reset();
        character().profile = c.profile;
        homeworld(c.choice);
        const auto levels = trained();
        EXPECT_TRUE(levels.count(c.athletics)) << c.profile;
        // The count guard keeps at() from throwing when the skill is missing; the EXPECT_TRUE
        // above already reports that case.
        EXPECT_FLOAT_EQ(levels.count(c.athletics) ? levels.at(c.athletics) : 0, 0.2f) << c.profile;
    }
}

TEST_F(Packages, ModifiersAreNotLimitedButTheProfileIs) {
    reset();
    character().profile = "77X727";  // END 31, EDU 2
    homeworld(5);                    // END +2, EDU -3
    // The values are not clamped: END 31 + 2 = 33 and EDU 2 - 3 = -1. STR, DEX, INT and SOC stay
    // at 7.
    EXPECT_EQ(values(), (std::vector<float>{7, 7, 33, 7, -1, 7}));
    // Only the profile is limited. END 33 is written as Z, and EDU -1 is written as 0.
    EXPECT_EQ(character().profile, "77Z707");
    // The career step starts from the profile's digits again.
    career(1);  // EDU +1, SOC +1
    // EDU is read back as 0 from its digit and then raised by 1, giving 1. END 33 comes back
    // unchanged from Z, and SOC goes from 7 to 8.
    EXPECT_EQ(values(), (std::vector<float>{7, 7, 33, 7, 1, 8}));
    EXPECT_EQ(character().profile, "77Z718");
}

// Each case names a skill that both packages train. For example, CAROUSE 1.2 is Belter's 0.2 plus
// 1 from career 1. SURVIVAL 5 is Colonist's 2 plus 3 from career 3, and SCIENCE 4.2 is homeworld
// 6's 0.2 plus 4 from career 13.
TEST_F(Packages, LevelsOfBothPackagesAdd) {
    const struct {
        int homeworld, career;
        const char* skill;
        float level;
    } cases[] = {
        {1, 1, "CAROUSE", 1.2f},          {1, 14, "CAROUSE", 0.4f}, {1, 14, "VACC SUIT", 2},
        {1, 14, "JACK-OF-ALL-TRADES", 2}, {2, 3, "SURVIVAL", 5},    {6, 13, "SCIENCE", 4.2f},
    };
    for (const auto& c : cases) {
        reset();
        homeworld(c.homeworld);
        career(c.career);
        EXPECT_FLOAT_EQ(levelOf(c.skill), c.level) << c.homeworld << " " << c.career;
    }
}

// --- Career ---------------------------------------------------------------------------------

TEST_F(Packages, CareerMenuListsSeventeenCareersAndNamesTheCharacter) {
    // Set by hand because no homeworld step runs here. The title is built from this phrase.
    pr.phrase = "a Water World";
    // 0 and 18 fall outside the list and are rejected; 14 chooses Scout.
    keys("0{Enter}18{Enter}14{Enter}");
    ASSERT_EQ(run([&] { chooseCareer(p(), pr); }), End::Returned);
    const char* const names[17] = {"Administrator",
                                   "Agent",
                                   "Barbarian",
                                   "Citizen",
                                   "Corsair",
                                   "Marine",
                                   "Medic",
                                   "Military (Enlisted)",
                                   "Military (Officer)",
                                   "Noble",
                                   "Performer",
                                   "Rogue",
                                   "Scholar",
                                   "Scout",
                                   "Spacer (Crew)",
                                   "Spacer (Command)",
                                   "Wanderer"};
    EXPECT_EQ(text(1), indented(19, "C A R E E R"));
    EXPECT_EQ(text(2), "");
    for (int n = 1; n <= 17; ++n) {
        // Numbers below 10 get a leading blank, so " 9." and "10." line up.
        const std::string number = (n < 10 ? " " : "") + std::to_string(n) + ".";
        EXPECT_EQ(text(n + 2), indented(19, number + names[n - 1])) << n;
    }
    EXPECT_EQ(text(20), "");
    // With 17 entries and no blank rows between them, the answer is echoed on row 21.
    EXPECT_EQ(text(21), indented(20, "? 14"));
    // The title is the race name, " - ", the career name, " from ", and the phrase.
    EXPECT_EQ(character().title, "Human - Scout from a Water World");
    // As with the homeworld, data reading is left at the chosen career's block, whose next items
    // read back as 1 and "INT +1".
    EXPECT_EQ(readDataNumber(p()), 1);
    EXPECT_EQ(readDataText(p()), "INT +1");
}

// skills is the number of entry slots, counted from 1, that the check walks through. benefits is
// the text the career sets. credits is pr.credits after the package. dropped maps slots to the
// names that match no catalogue skill. Career 11 is left out because it ends the run.
TEST_F(Packages, CareerPackages) {
    const struct {
        int career;
        const char* profile;
        int skills;
        const char* benefits;
        float credits;
        std::vector<std::string> echoed;
        std::map<int, std::string> dropped;
    } cases[] = {
        {1,
         "777788",
         11,
         "Rank 4 (senior manager), 3 Contacts (former colleagues)",
         75000,
         {},
         {{7, "ART"}}},
        {2,
         "777877",
         12,
         "Rank 2 (feld agent), Pistol, 3 Contacts (former informants or colleagues)",
         35000,
         {"GUN COMBAT", "MELEE"},
         {}},
        {3,
         "879777",
         11,
         "Rank 2 (warrior), Blade or Staff",
         1000,
         {"MELEE"},
         {{3, "ANIMALS "}, {7, "ATHLETICS"}}},
        {4,
         "777787",
         15,
         "2 Contacts (former friends or business associates)",
         30000,
         {},
         {{3, "DRIVE "}, {4, "ELECTRONICS (COMPUTER)"}, {5, "FLYER "}, {9, "ART"}}},
        {5,
         "787775",
         13,
         "Rank 2 (corporal), Submachinegun, (or similar close combat weapon) 2 Contacts (former "
         "crewmembers)",
         15000,
         {"GUN COMBAT", "MELEE"},
         {{4, "GUNNER"}, {5, "ELECTRONICS "}, {9, "ENGINEER"}}},
        {6,
         "787787",
         10,
         "Rank 2 (corporal), Assault Rifle, 2 Contacts (former unit members or crew)",
         35000,
         {"GUN COMBAT", "MELEE"},
         {{3, "GUNNER"}, {5, "ATHLETICS"}}},
        {7,
         "777778",
         10,
         "Medikit 2 Contacts (in the medical feld or patients)",
         90000,
         {},
         {{3, "ELECTRONICS (COMPUTER)"}}},
        {8,
         "779777",
         11,
         "Rank 2 (corporal), Assault Rifle ,1 Ally (former unit buddy)",
         25000,
         {"GUN COMBAT", "MELEE"},
         {}},
        {9,
         "777787",
         11,
         "Rank 2 (captain), Gauss Pistol, 1 Contact (former colleague or subordinate)",
         60000,
         {"GUN COMBAT"},
         {}},
        {10,
         "777787",
         10,
         "Minor noble title such as Knight, Dame, or Ritter, 3 Contacts (nobles, administrators or "
         "military)",
         100000,
         {},
         {{7, "ART"}}},
        {12,
         "777876",
         10,
         "2 Contacts (underworld connections)",
         10000,
         {"MELEE", "GUN COMBAT"},
         {{7, "ATHLETICS"}}},
        {13,
         "777887",
         11,
         "3 Contacts (academics or publishing professionals)",
         50000,
         {},
         {{6, "ART"}}},
        {14,
         "777877",
         13,
         "3 Contacts (spacers or contacts on distant worlds)",
         25000,
         {"GUN COMBAT"},
         {{4, "ENGINEER "}}},
        {15,
         "787777",
         10,
         "2 Contacts (crewmates or portside staff)",
         35000,
         {},
         {{2, "ATHLETICS"}, {3, "ELECTRONICS "}, {4, "ENGINEER "}, {7, "GUNNER"}}},
        {16,
         "777877",
         11,
         "Rank 2 (lieutenant or 4th offcer), 1 Ally (former colleague or government offcial)",
         75000,
         {},
         {{5, "GUNNER"}}},
        {17, "777777", 13, "3 Contacts and 1 Ally", 2500, {"MELEE", "GUN COMBAT"}, {}},
    };
    for (const auto& c : cases) {
        reset();
        const std::string what = "career " + std::to_string(c.career);
        ASSERT_EQ(run([&] { career(c.career); }), End::Returned) << what;
        EXPECT_EQ(character().profile, c.profile) << what;
        EXPECT_EQ(character().benefits, c.benefits) << what;
        EXPECT_EQ(pr.credits, c.credits) << what;
        EXPECT_EQ(printedLines(), c.echoed) << what;
        // Every entry reaches its catalogue skill except those the package names wrongly.
        for (int k = 1; k <= c.skills; ++k) {
            // Only slots 1 to skills are looked at, so any entries past that count are not
            // checked.
            const std::string& name = character().skillEntries[k].name;
            const auto it = c.dropped.find(k);
            if (it != c.dropped.end()) {
                EXPECT_EQ(name, it->second) << what << " entry " << k;
                EXPECT_EQ(skillIndex(name), 0) << what << " entry " << k;
            } else {
                EXPECT_NE(skillIndex(name), 0) << what << " entry " << k << " " << name;
            }
        }
    }
}

TEST_F(Packages, APackageWhoseFirstSkillIsMissingEndsTheProgram) {
    reset();
    keys("a");
    // The key "a" answers the "Press any key" prompt, after which the run ends instead of
    // returning.
    EXPECT_EQ(run([&] { career(11); }), End::Ended);
    EXPECT_EQ(text(1), "ART  not found!");
    EXPECT_EQ(text(25), "Press any key to continue");
    // Nothing was trained: the step stops at its first entry.
    EXPECT_TRUE(trained().empty());
}

TEST_F(Packages, TheCareerDecodesTheProfileAgain) {
    const struct {
        int homeworld, career;
        const char* start;
        int characteristic;
        float value;
        char digit;
    } cases[] = {
        {5, 1, "777727", EDU, 1, '1'},   // EDU 2 - 3 = -1 reads as 0, then +1
        {8, 5, "777771", SOC, -1, '0'},  // SOC 1 - 2 stays -1
    };
    for (const auto& c : cases) {
        reset();
        character().profile = c.start;
        homeworld(c.homeworld);
        career(c.career);
        // The characteristic constants serve as indices both into the characteristics and,
        // zero-based, into the profile string.
        EXPECT_EQ(character().characteristics[c.characteristic].value, c.value);
        EXPECT_EQ(character().profile[c.characteristic], c.digit);
    }
}

// --- Service options --------------------------------------------------------------------------

TEST_F(Packages, OptionThreeLeavesAtRankFour) {
    reset();
    // Career 1 trains ADMIN and others and sets the benefit text that option 3 extends.
    career(1);
    character().title = "Human - Administrator from a Metropolis";
    keys("3{Enter}");
    ASSERT_EQ(run([&] { chooseServiceOption(p(), pr); }), End::Returned);
    // Option 3 appends ", Rank 4" to the career's benefit text.
    EXPECT_EQ(character().benefits,
              "Rank 4 (senior manager), 3 Contacts (former colleagues), Rank 4");
    // The header is a blank, the profile, ", " and the title.
    EXPECT_EQ(text(1), " 777788, Human - Administrator from a Metropolis");
    EXPECT_EQ(text(2), "");
    // Every trained skill of the catalogue, in catalogue order, with its whole level.
    int r = 3;
    const auto& rows = p().state.catalogue.rows;
    // Skills at 0 or below are not listed. A 0.2 level is listed as " - 0" because of the floor.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const float level = character().skillLevels[i];
        if (level <= 0) continue;
        EXPECT_EQ(text(r++), " " + rows[i].name + " -" + formatNumber(std::floor(level)));
    }
    // ADMIN is the first trained skill in catalogue order here, so it lands on row 3.
    EXPECT_EQ(text(3), " ADMIN - 3");
    EXPECT_EQ(text(r++), "");
    EXPECT_EQ(text(r++),
              " 1. Increase any skill at level 1 or above in the career package to level 4.");
    EXPECT_EQ(text(r++), " 2. Increase any 3 skills listed, by one each, to a maximum of 2.");
    EXPECT_EQ(text(r++), " 3. Leave the service at Rank 4 without gaining extra skills");
    EXPECT_EQ(text(r++), "");
    // The echo of the answer "3" ends the screen.
    EXPECT_EQ(text(r++), " 3");
}

TEST_F(Packages, OptionOneSetsAListedSkillToFour) {
    reset();
    character().title = "T";
    // Levels are set by hand, without a career. ADMIN at 3.2 qualifies for option 1, while CAROUSE
    // at 0.2 is below level 1 and is not offered.
    character().skillLevels[static_cast<std::size_t>(skillIndex("ADMIN"))] = 3.2f;
    character().skillLevels[static_cast<std::size_t>(skillIndex("CAROUSE"))] = 0.2f;
    // Option 1, then an answer that names no listed skill, which shows the service
    // screen again below; then option 1 again and the first listed skill.
    keys("1{Enter}0{Enter}1{Enter}1{Enter}a");
    ASSERT_EQ(run([&] { chooseServiceOption(p(), pr); }), End::Returned);
    // Option 1 sets the level to exactly 4, so the 0.2 fraction of ADMIN is lost.
    EXPECT_FLOAT_EQ(levelOf("ADMIN"), 4);
    EXPECT_FLOAT_EQ(levelOf("CAROUSE"), 0.2f);
    // The screen on which the last "1" was typed: nothing was cleared since the first, and
    // the heading has scrolled off the 24 rows that scroll.
    const auto& screens = platform->screens();
    // One snapshot is taken per key read. The keys 1, Enter, 0, Enter, 1, Enter, 1 come at indices
    // 0 to 6, so index 6 is the screen before the last "1".
    const auto& before = screens.at(6);
    const std::vector<std::string> expected = {
        "",
        " ADMIN - 3",
        " CAROUSE - 0",
        "",
        " 1. Increase any skill at level 1 or above in the career package to level 4.",
        " 2. Increase any 3 skills listed, by one each, to a maximum of 2.",
        " 3. Leave the service at Rank 4 without gaining extra skills",
        "",
        " 1",
        "",
        "  1. ADMIN - 3",
        "? 0",
        "",
        " ADMIN - 3",
        " CAROUSE - 0",
        "",
        " 1. Increase any skill at level 1 or above in the career package to level 4.",
        " 2. Increase any 3 skills listed, by one each, to a maximum of 2.",
        " 3. Leave the service at Rank 4 without gaining extra skills",
        "",
        " 1",
        "",
        "  1. ADMIN - 3",
        "?"};
    for (std::size_t r = 0; r < expected.size(); ++r) {
        std::string row = before.at(r);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        EXPECT_EQ(row, expected[r]) << "row " << r + 1;
    }
    // The last printed row shows the raised skill.
    EXPECT_EQ(text(p().console.row() - 1), " ADMIN - 4");
}

TEST_F(Packages, OptionTwoRaisesThreeTimesUpToTwo) {
    reset();
    character().title = "T";
    character().skillLevels[static_cast<std::size_t>(skillIndex("CAROUSE"))] = 0.2f;
    // BROKER already stands at 2, the maximum for option 2, so it is never listed or raised.
    character().skillLevels[static_cast<std::size_t>(skillIndex("BROKER"))] = 2;
    // Option 2; the first raise; an answer of 0, which shows the same screen again; the
    // second raise; then nothing is left to raise.
    keys("2{Enter}1{Enter}a0{Enter}1{Enter}a");
    ASSERT_EQ(run([&] { chooseServiceOption(p(), pr); }), End::Returned);
    // CAROUSE 0.2 is raised twice, giving 2.2; the 0.2 fraction is kept by this option.
    EXPECT_FLOAT_EQ(levelOf("CAROUSE"), 2.2f);
    EXPECT_FLOAT_EQ(levelOf("BROKER"), 2);
    // Snapshots follow the keys 2, Enter, 1, Enter, a, 0, Enter, 1, Enter, a, at indices 0 to 9.
    // That is where 2, 4, 5 and 7 below come from.
    const auto& screens = platform->screens();
    auto rowOf = [&](std::size_t screen, int r) {
        std::string row = screens.at(screen).at(static_cast<std::size_t>(r) - 1);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        return row;
    };
    // Before the first "1": three raises left, only CAROUSE listed.
    EXPECT_EQ(rowOf(2, 2), " 3 times left. Increase 1 skill by 1.");
    EXPECT_EQ(rowOf(2, 4), "  1. CAROUSE - 0");
    EXPECT_EQ(rowOf(2, 5), "");
    EXPECT_EQ(rowOf(2, 6), "");
    // Before the "a": the raise shown.
    EXPECT_EQ(rowOf(4, 7), " CAROUSE - 1");
    // Before the "0" and again before the next "1": the same screen.
    for (std::size_t s : {5u, 7u}) {
        EXPECT_EQ(rowOf(s, 2), " 2 times left. Increase 1 skill by 1.") << s;
        EXPECT_EQ(rowOf(s, 4), "  1. CAROUSE - 1") << s;
    }
    // The third round finds nothing to raise.
    EXPECT_EQ(text(2), " 1 times left. Increase 1 skill by 1.");
    EXPECT_EQ(text(4), "");
}

TEST_F(Packages, EveryOptionButOneAndThreeRaisesByOne) {
    // The empty answer and 0, 2 and 7 all lead to the raise screen of option 2.
    for (const char* option : {"0", "2", "7", ""}) {
        reset();
        character().skillLevels[static_cast<std::size_t>(skillIndex("CAROUSE"))] = 0.2f;
        keys(std::string(option) + "{Enter}");
        EXPECT_EQ(run([&] { chooseServiceOption(p(), pr); }), End::Ended) << option;
        EXPECT_EQ(text(2), " 3 times left. Increase 1 skill by 1.") << option;
        // None of these options appends Rank 4.
        EXPECT_EQ(character().benefits, "") << option;
    }
}

// --- Skill pairs and benefits --------------------------------------------------------------------

TEST_F(Packages, SkillPairsRaiseBothSkillsByOne) {
    // Pairs 2 and 8 are left out because their first skill is missing and the run ends (see the
    // next test).
    const struct {
        const char* answer;
        const char *first, *second;
    } cases[] = {
        {"1", "VACC SUIT", "STEWARD"},    {"3", "PILOT", "ELECTRONIC"},
        {"4", "GUN COMBAT", "RECON"},     {"5", "MELEE", "STREETWISE"},
        {"6", "BROKER", "ADMIN"},         {"7", "CAROUSE", "DECEPTION"},
        {"9", "SCIENCE", "INVESTIGATE"},  {"10", "DRIVE", "PROFESSION"},
        {"11", "SURVIVAL", "NAVIGATION"}, {"12", "MEDIC", "ADMIN"},
    };
    for (const auto& c : cases) {
        reset();
        // Each case answers with one pair number.
        keys(std::string(c.answer) + "{Enter}");
        ASSERT_EQ(run([&] { chooseSkillPair(p()); }), End::Returned) << c.answer;
        expectLevels({{c.first, 1}, {c.second, 1}}, c.answer);
    }
    // Only the last case's screen is still shown, so this checks the menu as left by answer 12.
    const std::vector<std::string> screen = {
        " Choose any of the skill pairs listed below, both at level 1.",
        "",
        "  1. Vacc Suit and Steward",
        "  2. Gunner (any) and Mechanic",
        "  3. Pilot and Electronics (any)",
        "  4. Gun Combat (any) and Recon",
        "  5. Melee (any) and Streetwise",
        "  6. Broker and Admin",
        "  7. Carouse and Deception",
        "  8. Engineer (any) and Electronics (any)",
        "  9. Science (any) and Investigate",
        " 10. Drive (any) and Profession (any)",
        " 11. Survival and Navigation",
        " 12. Medic and Admin",
        "",
        "  12"};
    for (std::size_t r = 0; r < screen.size(); ++r)
        EXPECT_EQ(text(static_cast<int>(r) + 1), screen[r]) << "row " << r + 1;
}

TEST_F(Packages, APairSkillMissingFromTheCatalogueEndsTheProgram) {
    const struct {
        const char* answer;
        const char* line;
    } cases[] = {{"2", "Gunner not found!"}, {"8", "Engineer not found!"}};
    for (const auto& c : cases) {
        reset();
        keys(std::string(c.answer) + "{Enter}a");
        EXPECT_EQ(run([&] { chooseSkillPair(p()); }), End::Ended) << c.answer;
        // Row 17 is the first row below the sixteen rows of the pair screen.
        EXPECT_EQ(text(17), c.line);
        EXPECT_EQ(text(25), "Press any key to continue");
        // The first skill is not found, so the run stops before either skill is raised.
        EXPECT_TRUE(trained().empty()) << c.answer;  // not even the second skill
    }
}

// Answers 13 and empty fall outside the list and raise Agent's first two entries, STREETWISE and
// INVESTIGATE. Spacer (Crew) names ATHLETICS second, which matches no catalogue skill, so the
// first skill is raised and then the run ends.
TEST_F(Packages, APairNumberOutsideTheListRaisesTheCareersFirstTwoSkills) {
    const struct {
        int career;
        const char* answer;
        const char *first, *second;
        bool ends;
    } cases[] = {
        {2, "13", "STREETWISE", "INVESTIGATE", false},
        {2, "", "STREETWISE", "INVESTIGATE", false},
        {15, "0", "VACC SUIT", "ATHLETICS", true},
    };
    for (const auto& c : cases) {
        reset();
        career(c.career);
        const float first = levelOf(c.first);
        // The second level is only read where it exists in the catalogue.
        const float second = c.ends ? 0 : levelOf(c.second);
        keys(std::string(c.answer) + "{Enter}a");
        // Cleared so the message lands on row 17, as it does under the pair menu.
        p().console.clearScreen();
        EXPECT_EQ(run([&] { chooseSkillPair(p()); }), c.ends ? End::Ended : End::Returned);
        EXPECT_FLOAT_EQ(levelOf(c.first), first + 1) << c.career;
        if (c.ends) {
            EXPECT_EQ(text(17), "ATHLETICS not found!");
        } else {
            EXPECT_FLOAT_EQ(levelOf(c.second), second + 1) << c.career;
        }
    }
}

// Each case starts with the benefit text "X", so an added benefit shows with its ", " prefix.
// Benefit 2 only adds Cr100000 to pr.credits, and benefit 6 only raises SOC from 7 to 8. 0, 7 and
// 1.5 add nothing and still return.
TEST_F(Packages, Benefits) {
    const struct {
        const char* answer;
        const char* appended;
        float credits;
        float soc;
    } cases[] = {
        {"1", ", 1 Ship share", 0, 7},
        {"2", "", 100000, 7},
        {"3", ", Combat Implant", 0, 7},
        {"4", ", 1 Ally and 2 Contacts", 0, 7},
        {"5", ", TAS membership", 0, 7},
        {"6", "", 0, 8},
        {"0", "", 0, 7},
        {"7", "", 0, 7},
        {"1.5", "", 0, 7},
    };
    for (const auto& c : cases) {
        reset();
        character().benefits = "X";
        keys(std::string(c.answer) + "{Enter}");
        ASSERT_EQ(run([&] { chooseBenefit(p(), pr); }), End::Returned) << c.answer;
        EXPECT_EQ(character().benefits, std::string("X") + c.appended) << c.answer;
        EXPECT_EQ(pr.credits, c.credits) << c.answer;
        EXPECT_EQ(character().characteristics[SOC].value, c.soc) << c.answer;
    }
    // Only the last case's screen, for the answer 1.5, is still shown.
    const std::vector<std::string> screen = {" BENEFITS",
                                             "",
                                             " 1. 1 Ship Share",
                                             " 2. Cr100000 in cash",
                                             " 3. Combat implant",
                                             " 4. 1 Ally and 2 Contacts",
                                             " 5. TAS Membership",
                                             " 6. SOC+1",
                                             "",
                                             " 1.5"};
    for (std::size_t r = 0; r < screen.size(); ++r)
        EXPECT_EQ(text(static_cast<int>(r) + 1), screen[r]) << "row " << r + 1;
}

// closeBenefits appends ", CR " and the credits, and writes SOC's value back into the profile: SOC
// 3 gives 777773.
TEST_F(Packages, TheCreditsCloseTheBenefitText) {
    reset();
    character().benefits = "3 Contacts and 1 Ally";
    pr.credits = 107500;
    character().characteristics[SOC].value = 3;
    closeBenefits(p(), pr);
    EXPECT_EQ(character().benefits, "3 Contacts and 1 Ally, CR 107500");
    EXPECT_EQ(character().profile, "777773");
}

// --- Whole roads from the main menu
// ------------------------------------------------------------------

// Main menu, generation submenu item 4, a typed profile, Human, male, ally.
const std::string TO_THE_HOMEWORLD = "14777777{Enter}1MA";

// Belter, Scout, option 3, pair 1 (Vacc Suit and Steward), then benefit 1. The road returns to the
// start after the record sheet is written, hence Restarted.
TEST(PackagesRoad, ABelterScoutEndsInHisRecordSheet) {
    testing::TempWorkDir dir;
    dir.writeDefaultOptions();
    Road road(TO_THE_HOMEWORLD + "1{Enter}14{Enter}3{Enter}1{Enter}1{Enter}");
    ASSERT_EQ(road.go(), Road::End::Restarted);
    const Character& c = road.character();
    EXPECT_EQ(c.title, "Human - Scout from an Asteroid Belt");
    // CR 27500 is Belter's 2500 plus Scout's 25000. The ship share adds no cash.
    EXPECT_EQ(
        c.benefits,
        "Vacc Suit, 3 Contacts (spacers or contacts on distant worlds), Rank 4, 1 Ship share, "
        "CR 27500");
    // VACC SUIT 3 is 1 from the Belter package, 1 from Scout and 1 from pair 1.
    EXPECT_FLOAT_EQ(road.levelOf("VACC SUIT"), 3);
    // The sheet's file name comes from the title and the final profile. 687867 is Belter's 687767
    // with Scout's +1 on the fourth digit.
    const std::string sheet = dir.read(sheetFileName(c.title, "687867"));
    EXPECT_NE(
        sheet.find("\r\nVacc Suit, 3 Contacts (spacers or contacts on distant worlds), Rank 4, "
                   "1 Ship share, CR 27500\r\n"),
        std::string::npos);
    EXPECT_EQ(road.run.program.state.character.relation, "Ally");
}

TEST(PackagesRoad, AnEmptyHomeworldBenefitAddsNoComma) {
    testing::TempWorkDir dir;
    dir.writeDefaultOptions();
    // Option 1 on the first listed skill, pair 1, benefit 2.
    Road road(TO_THE_HOMEWORLD + "8{Enter}17{Enter}1{Enter}1{Enter}a1{Enter}2{Enter}");
    ASSERT_EQ(road.go(), Road::End::Restarted);
    EXPECT_EQ(road.character().title, "Human - Wanderer from a Water World");
    // CR 107500 is 5000 from Water World, 2500 from Wanderer, and 100000 from benefit 2.
    EXPECT_EQ(road.character().benefits, "3 Contacts and 1 Ally, CR 107500");
}

TEST(PackagesRoad, ThePerformerEndsAtTheFirstSkill) {
    testing::TempWorkDir dir;
    dir.writeDefaultOptions();
    // The x answers the "Press any key" prompt.
    Road road(TO_THE_HOMEWORLD + "1{Enter}11{Enter}x");
    ASSERT_EQ(road.go(), Road::End::Ended);
    const std::size_t atEnd = road.screens() - 2;  // the screen the last key was read on
    EXPECT_EQ(road.text(atEnd, 25), "Press any key to continue");
    // Here the message sits on row 22 rather than row 1, because earlier screens' text has not
    // been cleared on this road.
    EXPECT_EQ(road.text(atEnd, 22), "ART  not found!");
    // Every key of the script was used, so the run ended right after the prompt.
    EXPECT_EQ(road.run.platform.keysLeft(), 0u);
}

TEST(PackagesRoad, TheGunnerPairEndsBeforeTheBenefits) {
    testing::TempWorkDir dir;
    dir.writeDefaultOptions();
    // Colonist, Marine, option 3, then pair 2, whose Gunner skill is missing; x answers the
    // prompt.
    Road road(TO_THE_HOMEWORLD + "2{Enter}6{Enter}3{Enter}2{Enter}x");
    ASSERT_EQ(road.go(), Road::End::Ended);
    const std::size_t atEnd = road.screens() - 2;
    EXPECT_EQ(road.text(atEnd, 17), "Gunner not found!");
    EXPECT_EQ(road.text(atEnd, 25), "Press any key to continue");
}

}  // namespace
}  // namespace zel
