/*
 * Tests the sentences composeDescription builds from a character's six values, and the pronouns
 * setPronouns picks from the sex field. The Sentences fixture sets the values, the sex and an
 * empty pronoun, calls setPronouns and then composeDescription, and reads the texts and derived
 * numbers from p.state.description. The derived values, each rounded down in these cases, are
 * agility (STR and DEX), grace (DEX and INT), vigour (STR and END), practice (DEX, INT and EDU)
 * and charisma (SOC, INT and DEX). Each value picks a row of text. Values above the top row share
 * it, and a value that matches no row leaves its phrase empty.
 */
#include "core/pronouns.h"
#include "description/description.h"
#include "sheet_fixture.h"

namespace zel {
namespace {

struct Sentences : testing::SheetFixture {
    // A reference into the shared state, so it shows the texts of the latest describe call.
    const CharacterDescription& d = p.state.description;

    void describe(float str, float dex, float end, float intel, float edu, float soc,
                  const std::string& sex = "M") {
        setValues(str, dex, end, intel, edu, soc);
        p.state.character.sex = sex;
        // Clearing the pronoun lets the sex decide it. A leftover "A" would keep the creature
        // letter, as PronounsBySex shows.
        p.state.character.pronoun = "";
        setPronouns(p);
        composeDescription(p);
    }
};

// Sex f or F gives She. Every other sex gives He, whatever pronoun was there before, unless the
// pronoun is the creature letter A. That letter stays, and the lower and possessive forms keep
// their previous contents.
TEST_F(Sentences, PronounsBySex) {
    struct Case {
        const char* sex;
        const char* pronoun;
        const char* before;  // the pronoun field on entry
        const char *subject, *lower, *possessive;
    } cases[] = {
        {"f", "", "", "She", "she", "Her"},   {"F", "M", "", "She", "she", "Her"},
        {"M", "", "", "He", "he", "His"},     {"", "", "", "He", "he", "His"},
        {"x", "M", "", "He", "he", "His"},    {"A", "A", "old", "A", "old", "old"},
        {"F", "A", "old", "A", "old", "old"},  // a creature record keeps its letter
    };
    for (const Case& c : cases) {
        Character& ch = p.state.character;
        ch.sex = c.sex;
        ch.pronoun = c.pronoun;
        ch.pronounLower = ch.pronounPossessive = c.before;
        setPronouns(p);
        EXPECT_EQ(ch.pronoun, c.subject) << c.sex << "/" << c.pronoun;
        EXPECT_EQ(ch.pronounLower, c.lower) << c.sex << "/" << c.pronoun;
        EXPECT_EQ(ch.pronounPossessive, c.possessive) << c.sex << "/" << c.pronoun;
    }
}

TEST_F(Sentences, WholeDescriptionOfOneCharacter) {
    // Agility floor((7 + 8) / 2) = 7, grace floor((8 + 10) / 2) = 9, vigour floor((7 + 9) / 2) =
    // 8. Practice floor((8 + 10 + 11) / 3) = 9, and charisma floor((12 + floor((10 + 8) / 2)) / 2)
    // = 10.
    describe(7, 8, 9, 10, 11, 12);
    EXPECT_EQ(d.strengthText, "He is of average strength");
    // agility 7 says nothing; grace 9
    EXPECT_EQ(d.dexterityText, "and has an above average dexterity. He is graceful.");
    EXPECT_EQ(d.agility, 7);
    EXPECT_EQ(d.grace, 9);
    EXPECT_EQ(d.enduranceText,
              "He has a well above average endurance and has an above average health.");
    EXPECT_EQ(d.vigour, 8);
    EXPECT_EQ(d.intelligenceText, "He has a superior IQ of 130.");
    EXPECT_EQ(d.educationText, "He has a Master degree, worked in Research");
    EXPECT_EQ(d.practice, 9);
    EXPECT_EQ(d.practiceText, ", and has the knack how to use this knowledge in practice.");
    EXPECT_EQ(d.socialText, "Remarkable");
    EXPECT_EQ(p.state.character.charisma, 10);
    EXPECT_EQ(d.charismaText, "He is charismatic.");
    // A person gets empty instinct and weight phrases here.
    EXPECT_EQ(d.instinctText, "");
    EXPECT_EQ(d.weightText, "");
}

TEST_F(Sentences, WeakestCharacter) {
    // All zeros select the bottom row of every table. Every text is compared whole, wording
    // included.
    describe(0, 0, 0, 0, 0, 0, "f");
    EXPECT_EQ(d.strengthText, "She is so weak he is actually immobile");
    EXPECT_EQ(d.dexterityText,
              "and has butterfingers and is effectively paralyzed. She is a klutz.");
    EXPECT_EQ(d.enduranceText, "She is comatose and factually comatose");
    EXPECT_EQ(d.intelligenceText, "She is dumb as shit.");
    EXPECT_EQ(d.educationText, "She has never visited a school");
    EXPECT_EQ(d.practiceText, ", but is incapable to use this knowledge in practice.");
    EXPECT_EQ(d.socialText, "Social Outcast");
    EXPECT_EQ(d.charismaText, "She is extremely shy.");
}

TEST_F(Sentences, HighestRowsTakeEverythingAbove) {
    // 15 is the top row, and 16, 20 and 33 get the same texts. Large values therefore need no row
    // of their own.
    for (float v : {15.0f, 16.0f, 20.0f, 33.0f}) {
        describe(v, v, v, v, v, v, "F");
        EXPECT_EQ(d.strengthText, "She is of superhuman strength") << v;
        EXPECT_EQ(
            d.dexterityText,
            "and has a superhuman dexterity and has a superhuman agility. Her grace is superhuman.")
            << v;
        EXPECT_EQ(d.enduranceText, "She has a superhuman endurance and has a superhuman Vigor.")
            << v;
        EXPECT_EQ(d.intelligenceText, "She has an IQ of more than 200. Superhuman.") << v;
        EXPECT_EQ(d.educationText, "She has a Doctorate, THE Authority in his subject") << v;
        EXPECT_EQ(d.practiceText, ", and is very adept at using this knowledge in practice.") << v;
        EXPECT_EQ(d.socialText, "Supreme") << v;
        EXPECT_EQ(d.charismaText, "She is a natural and compelling Leader.") << v;
    }
}

TEST_F(Sentences, RowsOfFourteenKeepTheirOddSpellings) {
    // Rows 14 and 1 are pinned letter for letter, spellings included, so any edit to those table
    // texts fails here.
    describe(14, 14, 14, 14, 14, 14);
    EXPECT_EQ(d.strengthText, "He is of extraordinary strength");
    EXPECT_EQ(d.dexterityText,
              "and has a extraordinary dexterity and has an extraordinary agility. His grace is "
              "extraordinary.");
    EXPECT_EQ(d.enduranceText, "He has a extraordinary endurance and has a extraordinary Vigor.");
    EXPECT_EQ(d.intelligenceText, "He has an IQ of 200. Extraordinary.");
    EXPECT_EQ(d.educationText, "He has a Doctorate, an Authority in his subject");
    EXPECT_EQ(d.practiceText, ", and is adept at using this knowledge in practice.");
    EXPECT_EQ(d.socialText, "Extreme");
    EXPECT_EQ(d.charismaText, "He is a very impressive Leader.");

    describe(1, 1, 1, 1, 1, 1);
    EXPECT_EQ(d.strengthText, "He is extremly weak");
    EXPECT_EQ(d.educationText, "He is iIlliterate");
    EXPECT_EQ(d.enduranceText, "He is very Lethargic and always sick!");
    EXPECT_EQ(d.dexterityText,
              "and is extremly clumsy and moves like a snail. He is terribly awkward.");
    EXPECT_EQ(d.intelligenceText, "He has an IQ of 20. Can breathe without assistance.");
}

// In these cases the connector follows DEX minus STR. Gaps of -1 and +1 keep "and", -2 gives
// "but", and +2 gives "and in addition".
TEST_F(Sentences, ConnectorFollowsTheGapBetweenDexterityAndStrength) {
    struct Case {
        float str, dex;
        const char* start;
    } cases[] = {{8, 7, "and has an average"},
                 {9, 7, "but has an average"},
                 {5, 7, "and in addition has an average"},
                 {7, 8, "and has an above"},
                 {7, 9, "and in addition has a high"}};
    for (const Case& c : cases) {
        describe(c.str, c.dex, 7, 7, 7, 7);
        EXPECT_TRUE(d.dexterityText.starts_with(c.start))
            << c.str << "/" << c.dex << ": " << d.dexterityText;
    }
}

// STR, DEX and INT are chosen so that agility floor((STR + DEX) / 2) and grace floor((DEX + INT) /
// 2) land in particular rows. For example, 2, 8, 5 gives agility 5 and grace 6.
TEST_F(Sentences, AgilityAndGraceSentences) {
    struct Case {
        float str, dex, intel;
        const char* sex;
        const char* text;
    } cases[] = {
        // grace 6: the agility phrase and a full stop alone
        {2, 8, 5, "M",
         "and in addition has an above average dexterity and has a below average agility."},
        // agility 6, 7, 8 add nothing
        {6, 7, 7, "M", "and has an average dexterity."},
        {9, 7, 9, "M", "but has an average dexterity."},
        // grace 3 has no full stop of its own
        {3, 3, 3, "M", "and is clumsy and has a very low agility. He is very ungraceful"},
        {7, 7, 17, "F", "and has an average dexterity. She is exeptionally graceful."},  // grace 12
        {7, 7, 19, "F", "and has an average dexterity. Her grace is remarkable."},       // grace 13
        {7, 7, 11, "M", "and has an average dexterity. He is graceful."},                // grace 9
        {12, 12, 12, "M",
         "and is extremly dextrous and is extremly agile. He is exeptionally graceful."},
    };
    for (const Case& c : cases) {
        describe(c.str, c.dex, 7, c.intel, 7, 7, c.sex);
        EXPECT_EQ(d.dexterityText, c.text) << c.str << "/" << c.dex << "/" << c.intel;
    }
}

TEST_F(Sentences, PracticeBands) {
    // Ten clauses for practice 0 to 16, so most clauses cover two values.
    const char* const clauses[] = {
        ", but is incapable to use this knowledge in practice.",
        ", but is nearly incapable to use this knowledge in practice.",
        ", but has huge problems to use this knowledge in practice.",
        ", but has problems to use this knowledge in practice.",
        ", and can adequately use this knowledge in practice.",
        ", and has the knack how to use this knowledge in practice.",
        ", and is really good in using this knowledge in practice.",
        ", and is extremly good in using this knowledge in practice.",
        ", and is adept at using this knowledge in practice.",
        ", and is very adept at using this knowledge in practice.",
    };
    // practice value -> clause number
    const int band[] = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7, 8, 9, 9};
    // Practice is floor((DEX + INT + EDU) / 3). For example, practice 5 maps to band[5] = 3, "has
    // problems".
    for (int practice = 0; practice <= 16; ++practice) {
        // EDU, INT and DEX all equal give exactly that practice.
        const float v = static_cast<float>(practice);
        describe(7, v, 7, v, v, 7);
        EXPECT_EQ(d.practice, v);
        EXPECT_EQ(d.practiceText, clauses[band[practice]]) << practice;
    }
    describe(7, 2, 7, 2, 3, 7);  // (3 + 2 + 2) / 3 = 2.33
    EXPECT_EQ(d.practice, 2);
}

TEST_F(Sentences, CharismaBands) {
    struct Case {
        // Case 5, 9, 9 gives floor((5 + 9) / 2) = 7, a charisma with no sentence.
        float soc, intel, dex;  // charisma = floor((SOC + floor((INT + DEX) / 2)) / 2)
        float charisma;
        const char* text;
    } cases[] = {
        {3, 3, 3, 3, "He is extremely shy."},
        {5, 3, 3, 4, "He is very shy."},
        {6, 6, 6, 6, "He is shy."},
        {5, 9, 9, 7, ""},
        {8, 8, 8, 8, "He is sympathetic."},
        {9, 9, 9, 9, "He is very sympathetic."},
        {11, 11, 11, 11, "He is a Leader."},
        {12, 12, 12, 12, "He is a Strong Leader."},
        {13, 13, 13, 13, "He is a very strong Leader."},
        {15, 15, 15, 15, "He is a natural and compelling Leader."},
    };
    for (const Case& c : cases) {
        describe(7, c.dex, 7, c.intel, 7, c.soc);
        EXPECT_EQ(p.state.character.charisma, c.charisma) << c.soc;
        EXPECT_EQ(d.charismaText, c.text) << c.soc;
    }
}

// SOC 0 to 15 each name their own class. The endurance checks use vigour floor((4 + 2) / 2) = 3
// and floor((11 + 12) / 2) = 11.
TEST_F(Sentences, SocialClassesAndVigour) {
    const char* const classes[] = {"Social Outcast",
                                   "Social Misfit",
                                   "Dregs of Society",
                                   "Lowest Lower Class",
                                   "Lower Class",
                                   "Upper Lower Class",
                                   "Lower Middle Class",
                                   "Middle Class",
                                   "Upper Middle Class",
                                   "Lower High Society",
                                   "High Society",
                                   "Member of the 1%",
                                   "Remarkable",
                                   "Extraordinary",
                                   "Extreme",
                                   "Supreme"};
    for (int soc = 0; soc <= 15; ++soc) {
        describe(7, 7, 7, 7, 7, static_cast<float>(soc));
        EXPECT_EQ(d.socialText, classes[soc]) << soc;
    }
    describe(4, 7, 2, 7, 7, 7);  // vigour 3
    EXPECT_EQ(d.enduranceText, "He is extremly easily fatigued and has a very feeble health.");
    describe(11, 7, 12, 7, 7, 7);  // vigour 11
    EXPECT_EQ(d.enduranceText, "He has a very high Endurance and is an extremly vigorous person.");
}

// -1 lies below the lowest row and 7.5 between two rows. Rows match exact values, a miss leaves
// the phrase empty, and strength then shows only the pronoun.
TEST_F(Sentences, ValuesWithoutARowLeaveTheirPhraseEmpty) {
    describe(-1, 7, 7, 7, 7, 7);
    EXPECT_EQ(d.strengthText, "He");
    describe(7, 7, 7, 7, 7, 7.5f);
    EXPECT_EQ(d.socialText, "");
}

TEST_F(Sentences, CreatureRecordUsesItsLetterAsPronoun) {
    // With pronoun and sex both A, setPronouns keeps the letter, and each sentence starts with it.
    p.state.character.pronoun = "A";
    p.state.character.sex = "A";
    setValues(7, 7, 7, 7, 7, 7);
    setPronouns(p);
    composeDescription(p);
    EXPECT_EQ(d.strengthText, "A is of average strength");
}

}  // namespace
}  // namespace zel
