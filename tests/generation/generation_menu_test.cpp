// Scenario tests of the generation front end: the submenu, the profile screen, both race
// screens, the race choice and the fast NPC prompts, driven by scripted keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "road.h"
#include "scenario.h"

namespace zel {
namespace {

using testing::TempWorkDir;

// A screen row with `text` starting at `column`, blanks elsewhere.
std::string at(int column, const std::string& text) {
    // Columns count from 1 and column must be at least 1: at(24, "x") puts 23 blanks before the
    // text, so it starts at index 23, and at(1, "") is a row of blanks.
    std::string row(static_cast<std::size_t>(column - 1), ' ');
    row += text;
    // Pads every row to the 80-column screen width and cuts off any text past column 80, so whole
    // screen rows compare equal.
    row.resize(80, ' ');
    return row;
}

// Two 40-column entries of the Perry Rhodan race screen side by side.
std::string pair(const std::string& left, const std::string& right) {
    // The left entry is padded or cut to 40 columns, so the right entry always starts at index 40,
    // whatever the left one's length.
    std::string row = left;
    row.resize(40, ' ');
    row += right;
    row.resize(80, ' ');
    return row;
}

// A VERSION.TXT with one quoted label and value per CRLF line, in the order of the four rule
// options; only the second-edition scale is on, a combination the fuzz target's checks allow.
const char* const SECOND_EDITION_OPTIONS =
    "\"Task modifiers off (1 = on)\",0\r\n"
    "\"Second-edition characteristic modifiers (1 = on)\",1\r\n"
    "\"Combat card adjustments (1 = on)\",0\r\n"
    "\"Task targets from characteristic values (1 = on)\",0\r\n";

// A working directory of its own with the given rule options (else the shipped ones),
// made before the road starts in it.
struct OwnDirectory {
    // A null pointer means the shipped options, so most tests run under the defaults and only a
    // few pass their own file.
    explicit OwnDirectory(const char* options) {
        if (options)
            dir.write("VERSION.TXT", options);
        else
            dir.writeDefaultOptions();
    }
    // Owns the temporary directory the road runs in; it lives as long as the Road built on it.
    TempWorkDir dir;
};

// A road through the program from start-up (road.h), in a working directory of its own.
struct Road : OwnDirectory, testing::Road {
    // OwnDirectory is the first base, so its directory and VERSION.TXT exist before
    // testing::Road(keys) is constructed; bases are built in declaration order, and listing it
    // second would start the road before the file is written.
    explicit Road(const std::string& keys, const char* options = nullptr)
        : OwnDirectory(options), testing::Road(keys) {}
};

// --- The submenu --------------------------------------------------------------------

TEST(GenerationMenu, ShowsItsItemsBelowTheTitleAtTheLoweredIndent) {
    // The key "1" at the main menu opens the generation submenu; go() reports Ended when the keys
    // run out while the program waits.
    Road road("1");
    ASSERT_EQ(road.go(), Road::End::Ended);
    const auto& screen = road.screen();
    // Only the first 16 rows are checked: the title, then the four items three rows apart on rows
    // 7, 10, 13 and 16.
    const std::vector<std::string> expected = {
        at(23, "Z E L  R P G  Character Generation"),
        at(1, ""),
        at(1, ""),
        at(1, ""),
        at(1, ""),
        at(1, ""),
        at(20, "   1. Fast NPC Generation"),
        at(1, ""),
        at(1, ""),
        at(20, "   2. CT Mercenary MARINE Character Generation"),
        at(1, ""),
        at(1, ""),
        at(20, "   3. MGT2E Point Buy Character Generation"),
        at(1, ""),
        at(1, ""),
        at(20, "   4. MGT2E Background & Career Packages"),
    };
    for (std::size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(screen[r], expected[r]) << "row " << r + 1;
    // 19 is the 0-based index of column 20, where at(20, ...) starts each item.
    EXPECT_EQ(road.state().menu.indent, 19);
    EXPECT_TRUE(road.state().menu.fullSheet);
}

// The first key opens the submenu, the second picks the mode. Keys 5 to 9 give their own number,
// while 1 gives 6, 2 gives 8 and 4 gives 10. Key 3 is left out because point buy skips the profile
// screen.
TEST(GenerationMenu, KeysSetTheGeneratorModeAndOpenTheProfileScreen) {
    const struct {
        const char* key;
        float mode;
    } cases[] = {{"1", 6}, {"2", 8}, {"4", 10}, {"5", 5}, {"6", 6}, {"7", 7}, {"8", 8}, {"9", 9}};
    for (const auto& c : cases) {
        Road road(std::string("1") + c.key);
        ASSERT_EQ(road.go(), Road::End::Ended) << c.key;
        EXPECT_EQ(road.state().menu.menuChoice, c.mode) << c.key;
        // Row 3 holds the profile screen's entry line, so each mode here reaches that screen.
        EXPECT_EQ(road.screen()[2], at(24, "  Either insert values for SDEIES")) << c.key;
    }
}

TEST(GenerationMenu, ZeroOrANonDigitKeyStartsOver) {
    // An arrow key and a blank count as non-digits; each of these starts the program over and
    // leaves the mode at 0.
    for (const char* key : {"0", "x", "{Up}", " "}) {
        Road road(std::string("1") + key);
        EXPECT_EQ(road.go(), Road::End::Restarted) << key;
        EXPECT_EQ(road.state().menu.menuChoice, 0) << key;
    }
}

TEST(GenerationMenu, PointBuyLeavesAtOnceWithoutTheProfileScreen) {
    // Key 3 sets mode 9, the same mode key 9 gives, but leaves at once for the point buy.
    Road road("13");
    ASSERT_EQ(road.go(), Road::End::Ended);
    EXPECT_EQ(road.state().menu.menuChoice, 9);
    // The first screen of the point buy, with no profile screen before it.
    EXPECT_EQ(road.screen()[0], at(16, "  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15"));
    // The pronoun stays empty here but is "M" after the profile screen (see ProfileScreen), which
    // shows that screen never ran.
    EXPECT_EQ(road.character().pronoun, "");
}

// --- The profile screen -------------------------------------------------------------

TEST(ProfileScreen, PrintsItsLinesAndTakesTheProfileBelowTheLetters) {
    // The first key of the road decides the title: 1 leads to the ZEL RPG screen, 5 to the Perry
    // Rhodan one.
    const struct {
        const char* menuKey;
        const char* title;
    } cases[] = {{"1", "   Z E L  R P G    C h a r G e n"},
                 {"5", "   Perry Rhodan    C h a r G e n"}};
    for (const auto& c : cases) {
        // The typed "7A" has no Enter after it, so the screen still shows it on row 8 under the
        // SDEIES letters.
        Road road(std::string(c.menuKey) + "17A");
        ASSERT_EQ(road.go(), Road::End::Ended);
        const auto& screen = road.screen();
        EXPECT_EQ(screen[0], at(24, c.title));
        EXPECT_EQ(screen[1], at(1, ""));
        EXPECT_EQ(screen[2], at(24, "  Either insert values for SDEIES"));
        EXPECT_EQ(screen[3], at(24, "      or hit ENTER for random    "));
        EXPECT_EQ(screen[4], at(1, ""));
        EXPECT_EQ(screen[5], at(24, "             SDEIES"));
        EXPECT_EQ(screen[7], at(37, "7A"));
        EXPECT_EQ(road.character().pronoun, "M");
    }
}

// Characters are read one per characteristic, letters in either case, and only the first six count
// ("777777XYZ"). Missing places give 0. In "I0O-bZ" the characters I, O and - give 0, b gives 11
// and Z gives 33.
TEST(ProfileScreen, TypedCharactersAreDecodedOneByOne) {
    const struct {
        const char* typed;
        std::vector<float> values;
        const char* humanProfile;
        const char* lastListedProfile;  // Virushi, the last race on the screen
    } cases[] = {
        {"7A9", {7, 10, 9, 0, 0, 0}, "7A9000", "FCH000"},
        {"7a9", {7, 10, 9, 0, 0, 0}, "7A9000", "FCH000"},
        {"777777XYZ", {7, 7, 7, 7, 7, 7}, "777777", "F9F775"},
        {"I0O-bZ", {0, 0, 0, 0, 11, 33}, "1010BZ", "8280BX"},
    };
    for (const auto& c : cases) {
        // The leading "11" opens the submenu and picks mode 6; Enter ends the typed profile.
        Road road(std::string("11") + c.typed + "{Enter}");
        ASSERT_EQ(road.go(), Road::End::Ended) << c.typed;
        // Until a race is chosen, the values stay the typed ones, while the character's profile
        // holds the last race listed.
        EXPECT_EQ(road.values(), c.values) << c.typed;
        // Index 48 is column 49, where at(25, " 1. Human               ") leaves the human
        // profile.
        EXPECT_EQ(road.screen()[5].substr(48, 6), c.humanProfile) << c.typed;
        EXPECT_EQ(road.character().profile, c.lastListedProfile) << c.typed;
    }
}

// --- The standard race screen ---------------------------------------------------------

TEST(StandardRaceScreen, ListsTheNineRacesWithTheirProfiles) {
    // The nine races take screen rows 6 to 15, with a blank row after Human.
    Road road("11777777{Enter}");
    ASSERT_EQ(road.go(), Road::End::Ended);
    const auto& screen = road.screen();
    const std::vector<std::string> expected = {
        at(25, " 1. Human               777777"), at(1, ""),
        at(25, " 2. Aslan               957777"), at(25, " 3. Darrian             686897"),
        at(25, " 4. Ithklur             978877"), at(25, " 5. K'Kree              D7D997"),
        at(25, " 6. Vargr               686777"), at(25, " 7. Vargr Urzaeng       887577"),
        at(25, " 8. Vargr Kokasha       575977"), at(25, " 9. Virushi             F9F775"),
    };
    for (std::size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(screen[5 + r], expected[r]) << "row " << 6 + r;
    // The entry lines above the list stay.
    EXPECT_EQ(screen[2], at(24, "  Either insert values for SDEIES"));
}

TEST(StandardRaceScreen, StrengthAndEnduranceNeverFallBelowOneTheOthersCanReachZero) {
    const struct {
        const char* typed;
        // The row counts from 1, so the test reads screen index row - 1.
        int row;  // screen row of the race
        const char* profile;
    } cases[] = {
        {"1", 6, "101000"},        // Human: END 0 is raised to 1
        {"1", 14, "101200"},       // Vargr Kokasha: STR -1 and END -2 both become 1
        {"727777", 8, "907777"},   // Aslan: DEX 2 - 2 shows 0
        {"ZZZZZZ", 10, "ZZZZZZ"},  // K'Kree: 39 and more show Z
        {"ZZZZZZ", 15, "ZZZZZX"},  // Virushi: SOC 31
    };
    for (const auto& c : cases) {
        Road road(std::string("11") + c.typed + "{Enter}");
        ASSERT_EQ(road.go(), Road::End::Ended);
        EXPECT_EQ(road.screen()[c.row - 1].substr(48, 6), c.profile) << c.typed << " row " << c.row;
    }
}

TEST(StandardRaceScreen, ChoosingVirushiGivesTheListedProfile) {
    // The keys pick mode 6, type 777777, choose race 9 and give the sex M.
    Road road("11777777{Enter}9M");
    ASSERT_EQ(road.go(), Road::End::Ended);
    const Character& c = road.character();
    EXPECT_EQ(c.raceName, "Virushi");
    EXPECT_EQ(c.raceIndex, 9);
    EXPECT_EQ(c.profile, "F9F775");
    EXPECT_EQ(c.sex, "M");
    // Decoded after the sex key: from here on the values are the race's.
    EXPECT_EQ(road.values(), (std::vector<float>{15, 9, 15, 7, 7, 5}));
    for (const Characteristic& ch : c.characteristics) EXPECT_EQ(ch.modifier, 0);
    // The sex prompt stands under the race list, which stays.
    const auto& beforeSex = road.screen(1);
    EXPECT_EQ(beforeSex[19], at(31, " (M)ale / (F)emale"));
    EXPECT_EQ(beforeSex[14], at(25, " 9. Virushi             F9F775"));
}

TEST(StandardRaceScreen, ZeroOrALetterShowsATypedProfileAgainAndRollsAnEmptyOneAnew) {
    // Either "0" or a letter after the race list shows the list again rather than choosing a race.
    for (const char* again : {"0", "x"}) {
        Road typed(std::string("11777777{Enter}") + again);
        ASSERT_EQ(typed.go(), Road::End::Ended);
        EXPECT_EQ(typed.character().profile, "F9F775") << again;
        // A typed profile gives the same rows 6 to 15 as before.
        for (int r = 5; r < 15; ++r) EXPECT_EQ(typed.screen()[r], typed.screen(1)[r]) << again;

        // With Enter alone the profile is rolled, and the list after the repeat key is rolled
        // again, so at least one race row differs.
        Road rolled(std::string("11{Enter}") + again);
        ASSERT_EQ(rolled.go(), Road::End::Ended);
        bool changed = false;
        for (int r = 5; r < 15; ++r) changed = changed || rolled.screen()[r] != rolled.screen(1)[r];
        EXPECT_TRUE(changed) << again;
        // The profile prompt does not come back.
        EXPECT_EQ(rolled.screen()[7].substr(24, 4), " 2. ") << again;
    }
}

TEST(StandardRaceScreen, ARolledProfileIsListedAsRolled) {
    Road road("11{Enter}");
    ASSERT_EQ(road.go(), Road::End::Ended);
    std::string human;
    // Each rolled value lies between 2 and 12 and is shown as one character: for example 11
    // indexes 'B' in the digit string.
    for (float v : road.values()) {
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 12);
        human += "0123456789ABC"[static_cast<int>(v)];
    }
    EXPECT_EQ(road.screen()[5], at(25, " 1. Human               " + human));
}

// --- The Perry Rhodan race screen ----------------------------------------------------

TEST(PerryRhodanRaceScreen, ListsHumanAndEveryRaceRowTwoToALine) {
    const struct {
        const char* options;
        const char* typed;
        // The row counts from 1; each text is a whole 80-column row.
        int row;
        std::string text;
    } cases[] = {
        {nullptr, "777777", 6, at(29, "Human               777777")},
        {nullptr, "777777", 7, at(1, "")},
        {nullptr, "777777", 8,
         pair("  1. Siganese      2B2777    3xM 2 TH-7 ",
              "  2. Swoon         282777      M 4 TH-7 ")},
        {nullptr, "777777", 11,
         pair("  7. Springer      777777      M 6      ",
              "  8. Terraner      777777      M 6      ")},
        {nullptr, "777777", 14,
         pair(" 13. PseudoNeanderl878777      M12      ",
              " 14. Uberschwerer  D9D777 A3 2xM 3      ")},
        {nullptr, "777777", 16,
         pair(" 17. Ertruser      G8G777 A5   M25 TH+1 ",
              " 18. Druuf         E7E777 A4   M13 TH+1 ")},
        {nullptr, "777777", 19, at(1, " 23. Bestie        UBUA77 A8 3xM18 TH+3 ")},
        // A two-digit armour.
        {nullptr, "77Z777", 18,
         pair(" 21. Haluter       QAZA77 A332xM23 TH+3 ",
              " 22. Zeitpolizist  SBZA77 A353xM18 TH+3 ")},
        // With the second-edition modifiers the DEX modifier adds to action and movement,
        // and the action stays below the race's next whole action.
        {SECOND_EDITION_OPTIONS, "7Z7777", 18,
         pair(" 21. Haluter       QZQA77 A7 2xM26 TH+3 ",
              " 22. Zeitpolizist  SZSA77 A7 3xM20 TH+3 ")},
    };
    for (const auto& c : cases) {
        // Rows 6 to 19 hold Human, a blank row and eleven pairs; Bestie, the 23rd race, stands
        // alone on the left of row 19.
        Road road(std::string("51") + c.typed + "{Enter}", c.options);
        ASSERT_EQ(road.go(), Road::End::Ended);
        EXPECT_EQ(road.screen()[c.row - 1], c.text) << c.typed << " row " << c.row;
    }
}

TEST(PerryRhodanRaceScreen, TheChosenRowGivesItsValues) {
    const struct {
        const char* number;
        const char* race;
        const char* profile;
        // The race's values replace the typed 777777 only once the sex key is read.
        std::vector<float> values;  // decoded after the sex key
        float hitModifier, baseMass, armour, speed, action;
    } cases[] = {
        {"21", "Haluter", "QAQA77", {24, 10, 24, 10, 7, 7}, 3, 2000, 7, 23, 2.9f},
        {"1", "Siganese", "2B2777", {2, 11, 2, 7, 7, 7}, -7, 1, 0, 2, 3.85f},
        {"17", "Ertruser", "G8G777", {16, 8, 16, 7, 7, 7}, 1, 800, 5, 25, 1.9f},
    };
    for (const auto& c : cases) {
        Road road(std::string("51777777{Enter}") + c.number + "{Enter}M");
        ASSERT_EQ(road.go(), Road::End::Ended) << c.race;
        const Character& ch = road.character();
        EXPECT_EQ(ch.raceName, c.race);
        EXPECT_EQ(ch.profile, c.profile) << c.race;
        EXPECT_EQ(road.values(), c.values) << c.race;
        EXPECT_EQ(ch.raceHitModifier, c.hitModifier) << c.race;
        EXPECT_EQ(road.state().physique.baseMass, c.baseMass) << c.race;
        EXPECT_EQ(road.state().combat.armour, c.armour) << c.race;
        EXPECT_EQ(ch.raceSpeed, c.speed) << c.race;
        // The action rating is compared within float rounding, since values such as 2.9 and 3.85
        // have no exact float form.
        EXPECT_FLOAT_EQ(ch.actionRating, c.action) << c.race;
        // In this mode the sex prompt gets a screen of its own.
        const auto& screen = road.screen(1);
        // Every row but row 20 is blank, unlike the standard race screen, where the race list
        // stays above the prompt.
        for (int r = 0; r < 25; ++r)
            EXPECT_EQ(screen[r], r == 19 ? at(31, " (M)ale / (F)emale") : at(1, "")) << c.race << r;
    }
}

TEST(PerryRhodanRaceScreen, RowsPastTheLastRaceAreEmpty) {
    const struct {
        const char* number;
        const char* name;
    } cases[] = {{"24", "XXX"}, {"25", ""}, {"28", ""}};
    for (const auto& c : cases) {
        Road road(std::string("51777777{Enter}") + c.number + "{Enter}M");
        ASSERT_EQ(road.go(), Road::End::Ended) << c.number;
        const Character& ch = road.character();
        EXPECT_EQ(ch.raceName, c.name);
        EXPECT_EQ(ch.profile, "777777");
        EXPECT_EQ(road.state().physique.baseMass, 0);
        EXPECT_EQ(road.state().combat.armour, 0);
        EXPECT_EQ(ch.actionRating, 0);
    }
}

TEST(PerryRhodanRaceScreen, ANumberThatNamesNoRowIsAskedForAgainAndTheRollStays) {
    // A number above 28, a negative number, a fraction and a large number are each refused; the
    // prompt "? " returns on row 23.
    for (const char* wrong : {"29", "-1", "2.5", "1000"}) {
        Road road(std::string("51{Enter}") + wrong + "{Enter}");
        ASSERT_EQ(road.go(), Road::End::Ended) << wrong;
        // at(3) counts from the first recorded screen, unlike screen(n), which counts back from
        // the last; screen 3 is the listed roll before the wrong number.
        const auto& first = road.run.platform.screens().at(3);  // before the wrong number
        const auto& screen = road.screen();
        for (int r = 5; r < 19; ++r) EXPECT_EQ(screen[r], first[r]) << wrong << " row " << r + 1;
        EXPECT_EQ(screen[22], at(37, "? ")) << wrong;
        // The character still holds the last row listed, as the Virushi profile does on the
        // standard screen.
        EXPECT_EQ(road.character().raceName, "Bestie") << wrong;  // nothing chosen yet
    }
    // The race then chosen has the profile that was listed for it.
    Road road("51{Enter}29{Enter}1{Enter}M");
    ASSERT_EQ(road.go(), Road::End::Ended);
    // On screen row 8, Siganese's profile sits at index 19 of the left entry, after "  1.
    // Siganese" and its padding.
    const std::string listed = road.run.platform.screens().at(3)[7].substr(19, 6);
    EXPECT_EQ(road.character().raceName, "Siganese");
    EXPECT_EQ(road.character().profile, listed);
}

TEST(PerryRhodanRaceScreen, ZeroListsATypedProfileAgain) {
    // Here "0" is typed with Enter, because this screen reads a whole number and not a single key.
    Road road("51777777{Enter}0{Enter}");
    ASSERT_EQ(road.go(), Road::End::Ended);
    const auto& first = road.screen(2);  // before the 0
    for (int r = 5; r < 19; ++r) EXPECT_EQ(road.screen()[r], first[r]) << "row " << r + 1;
    // The race index stays 0 because no race was chosen.
    EXPECT_EQ(road.character().raceIndex, 0);
}

// --- The fast NPC prompts --------------------------------------------------------------

const std::string RELATION_PROMPT = " (A)lly, (C)ontact, (R)ival, (E)nemy";
// The prompts are kept exactly as the program prints them, trailing blanks included, because whole
// rows are compared.
const std::string KIND_PROMPT = " (C)ombat or (N)on-combat NPC or (F)inish?    ";
const std::string EXPERIENCE_PROMPT = " (G)reen, (A)verage, E(X)pierienced, (E)lite     ";

TEST(FastNpc, EveryKeyCountsAtTheSexPrompt) {
    // After race 1, the key "z" is taken as the sex and stored upper-cased.
    Road road("11777777{Enter}1z");
    ASSERT_EQ(road.go(), Road::End::Ended);
    EXPECT_EQ(road.character().sex, "Z");
    EXPECT_EQ(road.screen()[21], at(22, RELATION_PROMPT));
}

TEST(FastNpc, TheRelationPromptRepeatsUntilAKnownKey) {
    // "1" and "x" are not answers to the relation prompt, so it is printed again in the same place
    // and no relation is set.
    Road waiting("11777777{Enter}1M1x");
    ASSERT_EQ(waiting.go(), Road::End::Ended);
    EXPECT_EQ(waiting.character().relation, "");
    EXPECT_EQ(waiting.screen(1)[21], at(22, RELATION_PROMPT));
    EXPECT_EQ(waiting.screen()[21], at(22, RELATION_PROMPT));

    // A lower-case "a" is taken as Ally.
    Road chosen("11777777{Enter}1M1xa");
    ASSERT_EQ(chosen.go(), Road::End::Ended);
    EXPECT_EQ(chosen.character().relation, "Ally");
    EXPECT_EQ(chosen.character().enmity, 0);
    // The kind prompt covers the relation prompt.
    EXPECT_EQ(chosen.screen()[21], at(22, KIND_PROMPT));
}

TEST(FastNpc, TheExperiencePromptRepeatsUntilAKnownKey) {
    // "A" and "C" answer the relation and kind prompts; "1" and "z" are not experience keys, so
    // the title stays empty.
    Road road("11777777{Enter}1MAC1z");
    ASSERT_EQ(road.go(), Road::End::Ended);
    EXPECT_EQ(road.screen(1)[21], at(18, EXPERIENCE_PROMPT));
    EXPECT_EQ(road.screen()[21], at(18, EXPERIENCE_PROMPT));
    EXPECT_EQ(road.character().title, "");
}

TEST(FastNpc, TheFinishingStepBuildsTheTitleFromRelationRaceAndPackage) {
    const struct {
        const char* keys;
        const char* title;
        const char* profile;
    } cases[] = {
        {"11777777{Enter}1MACG", "Ally, Human, Soldier, Green", "777777"},
        {"16777777{Enter}1MACG", "Ally, Human, Soldier, Green", "777777"},
        {"15777777{Enter}1MACG", "Human, Soldier, Green", "777777"},
        {"17777777{Enter}1MACG", "Human, Soldier, Green", "777777"},
        {"19777777{Enter}1MACG", "Human, Soldier, Green", "777777"},
        {"11777977{Enter}1MCNE", "Contact, Human, Civilian, Elite", "777C98"},
        {"11777777{Enter}1MRNA", "Rival, Human, Civilian, Average", "777877"},
        {"11777777{Enter}9FEXA", "Enemy, Virushi, Soldier, Average", "FAF775"},
    };
    for (const auto& c : cases) {
        Road road(c.keys);
        // The finishing step ends by starting the program over, so these roads end in Restarted
        // rather than Ended.
        ASSERT_EQ(road.go(), Road::End::Restarted) << c.keys;
        EXPECT_EQ(road.character().title, c.title) << c.keys;
        EXPECT_EQ(road.character().profile, c.profile) << c.keys;
    }
}

TEST(FastNpc, AGreenSoldierIsTrainedAtLevelZero) {
    Road road("11777777{Enter}1MACG");
    ASSERT_EQ(road.go(), Road::End::Restarted);
    // A green soldier gets these three skills at level 0.2, and the other skills, such as RECON,
    // stay at 0.
    for (const char* skill : {"GUN COMBAT", "MELEE", "DRIVE (WHEEL)"})
        EXPECT_EQ(road.levelOf(skill), 0.2f) << skill;
    EXPECT_EQ(road.levelOf("RECON"), 0);
}

TEST(FastNpc, FinishAtTheKindPromptSkipsPackageAndFinishingStep) {
    // F at the kind prompt skips the package: the character keeps the race profile and its
    // relation, with no title and no skills.
    Road road("11777777{Enter}9MAF");
    ASSERT_EQ(road.go(), Road::End::Restarted);
    const Character& c = road.character();
    EXPECT_EQ(c.title, "");
    EXPECT_EQ(c.profile, "F9F775");
    EXPECT_EQ(c.skillEntries[1].name, "");
    EXPECT_TRUE(
        std::all_of(c.skillLevels.begin(), c.skillLevels.end(), [](float l) { return l == 0; }));
    EXPECT_EQ(c.relation, "Ally");
}

TEST(FastNpc, TheMarineCareerTakesOverAfterTheSexStep) {
    // Mode 8 hands over to the marine career once the sex is given, so the values stay the typed
    // 777777.
    Road road("12777777{Enter}1M");
    ASSERT_EQ(road.go(), Road::End::Ended);
    EXPECT_EQ(road.character().sex, "M");
    EXPECT_EQ(road.values(), (std::vector<float>{7, 7, 7, 7, 7, 7}));
    // The career has played its two training years and waits in the third.
    EXPECT_EQ(road.character().serviceYears, 3);
    EXPECT_EQ(road.character().serviceHistory[1], "Basic Training, Gun Combat");
}

TEST(FastNpc, ThePackagesTakeOverAfterTheRelationStep) {
    // Mode 10 hands over to the background packages after the relation prompt, whose first screen
    // is the homeworld title.
    Road road("14777777{Enter}1ME");
    ASSERT_EQ(road.go(), Road::End::Ended);
    EXPECT_EQ(road.character().relation, "Enemy");
    EXPECT_EQ(road.character().affinity, 0);
    EXPECT_EQ(road.screen()[0], at(20, " H O M E W O R L D"));
    EXPECT_EQ(road.character().title, "");
}

}  // namespace
}  // namespace zel
