/*
 * Tests what a full or short record sheet writes after its body: the description paragraphs, the
 * social, charisma, instinct and benefits rows, two motivation cards, service history and
 * decorations, the skills heading, three conversion blocks and the closing record line. DeckOracle
 * repeats the generator's arithmetic from a seed, so a test can predict which cards come up, their
 * labels and which characteristic each one raises. The Tail fixture builds a human male with every
 * value at 7, then calls setPronouns and composeDescription before any test writes. run sends one
 * writer's output into a report file and returns its lines; afterTheBody drives explainCharacter
 * end to end and reads back the written file.
 */
#include <algorithm>
#include <cmath>

#include "core/pronouns.h"
#include "description/description.h"
#include "sheet_fixture.h"

namespace zel {
namespace {

// The motivation deck as the cards are drawn: one draw of the program's generator gives
// a card number from 1 to 54.
struct DeckOracle {
    // Generator state; each step reduces it modulo 16777216, so it stays below 2^24.
    std::uint32_t seed;
    int next() {
        // The product is taken in 64 bits because a seed near 2^24 times a multiplier near 2^24
        // does not fit in 32 bits.
        seed = static_cast<std::uint32_t>(
            (static_cast<std::uint64_t>(seed) * 16598013u + 12820163u) % 16777216u);
        // The new seed as a float fraction of 2^24; floor(54·r)+1 then turns it into a card
        // number.
        const float r = static_cast<float>(seed) / 16777216.0f;
        return static_cast<int>(std::floor(54.0f * r)) + 1;
    }
    static std::string label(int number) {
        static const char* const ranks[] = {"",     "ACE",  "TWO",   "THREE", "FOUR",
                                            "FIVE", "SIX",  "SEVEN", "EIGHT", "NINE",
                                            "TEN",  "JACK", "QUEEN", "KING"};
        static const char* const suits[] = {"CLUBS", "DIAMONDS", "HEARTS", "SPADES", "JOKERS"};
        // Cards 1–13 are clubs, 14–26 diamonds, 27–39 hearts, 40–52 spades and 53–54 jokers. For
        // example, card 30 gives suit 2 and rank 30−26=4, so the label is "FOUR OF HEARTS: ".
        const int suit = number < 14 ? 0 : number < 27 ? 1 : number < 40 ? 2 : number < 53 ? 3 : 4;
        return std::string(ranks[number - 13 * suit]) + " OF " + suits[suit] + ": ";
    }
    // The characteristic a card raises, or -1 for a joker.
    static int raised(int number) {
        // Diamonds and spades both raise INT, and hearts raise SOC; the -1 tells callers to skip
        // the joker when adding.
        return number < 14 ? STR : number < 27 ? INT : number < 40 ? SOC : number < 53 ? INT : -1;
    }
};

struct Tail : testing::SheetFixture {
    Tail() {
        Character& ch = p.state.character;
        ch.sex = "M";
        ch.pronoun = "";
        ch.raceName = "Human";
        p.state.menu.fullSheet = true;
        p.state.menu.menuChoice = 6;
        setValues(7, 7, 7, 7, 7, 7);
        // The pronoun is emptied just above so that these calls start from the sex alone; the
        // description has to be composed before any print call reads it.
        setPronouns(p);
        composeDescription(p);
    }

    // Writes with `write` into a report file and returns its lines.
    template <class F>
    std::vector<std::string> run(F write) {
        // The lambda adapts a static Program& writer to intoFile, which is handed a callable that
        // takes no argument.
        return lines(intoFile([&] { write(p); }));
    }
    // What a full sheet writes after its body.
    static void descriptionAndTail(Program& p) {
        printSheetDescription(p);
        printSheetTail(p);
    }
    static void tail(Program& p) { printSheetTail(p); }
    static void conversionsOnly(Program& p) { printSheetTail(p, TailStep::Conversions); }

    // The whole sheet through explainCharacter; returns its lines after the body's hits
    // summary and the empty line below it.
    std::vector<std::string> afterTheBody() {
        // With the fixture's empty title, this profile makes the sheet's file name " 777777.doc",
        // which is the name read below.
        p.state.character.profile = "777777";
        explainCharacter(p);
        closeFile(p);
        // The report is put back on the screen after the file is closed, so that later output does
        // not go to a closed file.
        p.state.report.channel = OutputChannel::Screen;
        const auto out = lines(dir.read(" 777777.doc"));
        const auto summary = std::find_if(out.begin(), out.end(), [](const std::string& l) {
            return l.starts_with("Hits");
        });
        // No "Hits" line, or nothing past its following empty line, yields an empty vector; the
        // callers check for that with ASSERT.
        if (summary == out.end() || summary + 2 > out.end()) return {};
        return std::vector<std::string>(summary + 2, out.end());
    }
    static std::size_t indexOf(const std::vector<std::string>& out, const std::string& line) {
        // Gives out.size() when the line is absent; the tests compare against that value to mean
        // "not written".
        return static_cast<std::size_t>(std::find(out.begin(), out.end(), line) - out.begin());
    }
};

TEST_F(Tail, FastNpcDescriptionUpToTheSkills) {
    p.state.seed = 327680;
    const auto out = run(descriptionAndTail);
    ASSERT_GT(out.size(), 30u);
    EXPECT_EQ(out[0],
              "He is of average strength and has an average dexterity. He has an average endurance "
              "and has an "
              "average health. He weighs 80 kg. Body 7, Load 42 kg, Lift 168 kg.");
    EXPECT_EQ(out[1], "");
    EXPECT_EQ(out[2],
              "He has an average IQ of 100. He has a College degree, and can adequately use this "
              "knowledge in "
              "practice.");
    EXPECT_EQ(out[3], "");
    EXPECT_EQ(out[4], "SOCIAL    : Middle Class");
    // Charisma 7 has no row; no instinct, no benefits.
    EXPECT_EQ(out[5], "");
    // The oracle starts from the same seed, and the second card is drawn again while it equals the
    // first, which is the rule this test expects for the second card.
    DeckOracle deck{327680};
    const int first = deck.next();
    int second = deck.next();
    while (second == first) second = deck.next();
    EXPECT_TRUE(out[6].starts_with(DeckOracle::label(first))) << out[6];
    EXPECT_EQ(out[7], "");
    EXPECT_TRUE(out[8].starts_with(DeckOracle::label(second))) << out[8];
    EXPECT_EQ(out[9], "");
    // Each heading takes three lines (heading, text, empty), starting at index 10, so they fill
    // indexes 10 to 21 and the service block starts at 22.
    const char* const headings[] = {"AFFINITY:", "ENMITY:", "INFLUENCE:", "POWER:"};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(out[10 + 3 * k], headings[k]);
        EXPECT_FALSE(out[11 + 3 * k].empty());
        EXPECT_EQ(out[12 + 3 * k], "");
    }
    EXPECT_TRUE(out[11].starts_with("0 No positive affinity towards the player.")) << out[11];
    EXPECT_TRUE(out[14].starts_with("0 No Enmity towards the player.")) << out[14];
    // No service history: two line breaks, the heading and an empty line.
    EXPECT_EQ(out[22], "");
    EXPECT_EQ(out[23], "");
    EXPECT_EQ(out[24], "S K I L L S");
    EXPECT_EQ(out[25], "");
    EXPECT_EQ(p.state.description.weightText, "He weighs 80 kg. Body 7, Load 42 kg, Lift 168 kg.");
}

TEST_F(Tail, CharismaAndBenefitsRows) {
    // Raised values change the social and charisma rows, so the description is composed again
    // after the change.
    setValues(7, 9, 7, 9, 7, 9);  // grace 9, charisma 9
    composeDescription(p);
    p.state.character.benefits = "  Benefits: Weapon, 10000 Cr.";
    const auto out = run(descriptionAndTail);
    EXPECT_EQ(out.at(4), "SOCIAL    : Lower High Society");
    EXPECT_EQ(out.at(5), "");
    EXPECT_EQ(out.at(6), "CHARISMA  : He is very sympathetic.");
    EXPECT_EQ(out.at(7), "");
    // Justified into the file: one line, leading blanks gone.
    EXPECT_EQ(out.at(8), "Benefits: Weapon, 10000 Cr.");
    EXPECT_EQ(out.at(9), "");
    EXPECT_EQ(out.at(10), "");  // the empty line before the first card
    EXPECT_NE(out.at(11), "");
}

TEST_F(Tail, InstinctRowWhenThereIsOne) {
    p.state.description.instinctText = "Hunts in packs.";
    p.state.description.charismaText = "";
    const auto out = run(descriptionAndTail);
    EXPECT_EQ(out.at(4), "SOCIAL    : Middle Class");
    EXPECT_EQ(out.at(5), "");
    EXPECT_EQ(out.at(6), "INSTINCT  : Hunts in packs.");
}

// Checks that a repeated card raises its characteristic again each time it is drawn, and not only
// once.
TEST_F(Tail, EveryMotivationDrawRaisesItsCharacteristic) {
    // Find a start where the first three cards are the same, so that the second card is
    // drawn three times before a different one comes.
    DeckOracle search{327680};
    std::uint32_t start = 0;
    std::vector<int> cards;
    // Walks up to 2^24 successive seeds of the generator; start == 0 doubles as "not found", and
    // reaching that bound fails the ASSERT below.
    for (int tries = 0; tries < 1 << 24 && start == 0; ++tries, search.next()) {
        DeckOracle deck{search.seed};
        const int first = deck.next();
        if (deck.next() != first || deck.next() != first) continue;
        int fourth = deck.next();
        if (fourth == first) continue;
        start = search.seed;
        cards = {first, first, first, fourth};
    }
    ASSERT_NE(start, 0u);
    // For example, three draws of a clubs card followed by a hearts card give STR 7+3=10 and SOC
    // 7+1=8.
    float expected[6] = {7, 7, 7, 7, 7, 7};
    for (int card : cards)
        if (DeckOracle::raised(card) >= 0) expected[DeckOracle::raised(card)] += 1;

    p.state.seed = start;
    const auto out = run(descriptionAndTail);
    const auto& c = p.state.character.characteristics;
    for (int k = 0; k < 6; ++k) EXPECT_EQ(c[static_cast<std::size_t>(k)].value, expected[k]) << k;
    // Only the first card and the first different card are written, at indexes 6 and 8; the two
    // repeats only raise values.
    EXPECT_TRUE(out.at(6).starts_with(DeckOracle::label(cards[0]))) << out.at(6);
    EXPECT_TRUE(out.at(8).starts_with(DeckOracle::label(cards[3]))) << out.at(8);
}

TEST_F(Tail, RaisedValuesReachTheConversions) {
    // The card and the description are written before the draws; what follows them
    // sees the raised values. A clubs card raises STR, which the GURPS block shows.
    DeckOracle deck{0};
    std::uint32_t start = 0;
    // Looks for a seed whose first two cards are two different clubs cards, so the two raises take
    // STR from 7 to 9, as checked below.
    for (std::uint32_t s = 1; s < 200000; ++s) {
        deck.seed = s;
        const int a = deck.next();
        const int b = deck.next();
        if (a < 14 && b < 14 && a != b) {
            start = s;
            break;
        }
    }
    ASSERT_NE(start, 0u);
    p.state.seed = start;
    const auto raised = run(descriptionAndTail);
    EXPECT_EQ(p.state.character.characteristics[STR].value, 9);

    // The same character without the raise, straight to the conversions.
    setValues(7, 7, 7, 7, 7, 7);
    const auto plain = run(conversionsOnly);
    const auto gurps = [](const std::vector<std::string>& out) {
        for (const auto& l : out)
            if (l.starts_with("ST:")) return l;
        return std::string();
    };
    EXPECT_FALSE(gurps(raised).empty());
    EXPECT_NE(gurps(raised), gurps(plain));
}

TEST_F(Tail, ShortSheetGoesStraightToTheConversions) {
    p.state.menu.fullSheet = false;
    const auto out = afterTheBody();
    ASSERT_FALSE(out.empty());
    // The skills heading is absent from the short sheet, and so is the social row.
    EXPECT_EQ(indexOf(out, "S K I L L S"), out.size());
    for (const auto& l : out) EXPECT_FALSE(l.starts_with("SOCIAL")) << l;
    // The three passes in their order, each once.
    const std::size_t gurps = indexOf(out, "G U R P S  Conversion");
    const std::size_t runeQuest = indexOf(out, "R U N E Q U E S T  Conversion");
    const std::size_t tne = indexOf(out, "TNE/DC/T2K Conversion");
    EXPECT_LT(gurps, runeQuest);
    EXPECT_LT(runeQuest, tne);
    EXPECT_LT(tne, out.size());
    EXPECT_EQ(std::count(out.begin(), out.end(), "G U R P S  Conversion"), 1);
}

TEST_F(Tail, CreatureRecordGetsNoDescription) {
    // A pronoun of "A" is the record type letter that marks a creature: only the empty lines and
    // the skills heading follow the body.
    p.state.character.pronoun = "A";
    const auto out = afterTheBody();
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[0], "");
    EXPECT_EQ(out[1], "");
    EXPECT_EQ(out[2], "S K I L L S");
    EXPECT_EQ(out[3], "");
    // No card was drawn.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(p.state.character.characteristics[static_cast<std::size_t>(k)].value, 7);
}

TEST_F(Tail, GeneratedCharacterTypedAAtTheSexPromptIsNoCreature) {
    // The sex prompt takes any key, so a generated character can have the sex "A"; only
    // a record's type letter, kept in the pronoun, makes a creature.
    p.state.character.sex = "A";
    p.state.character.pronoun = "M";  // as the generation menu leaves it
    const auto out = afterTheBody();
    // The pronoun "M" becomes "He", which shows the sex was not read as a creature type.
    EXPECT_EQ(p.state.character.pronoun, "He");
    EXPECT_TRUE(std::any_of(out.begin(), out.end(),
                            [](const std::string& l) { return l.starts_with("SOCIAL    : "); }));
    EXPECT_LT(indexOf(out, "AFFINITY:"), indexOf(out, "S K I L L S"));
}

TEST_F(Tail, MarineServiceHistoryAndDecorations) {
    Character& ch = p.state.character;
    // Menu choice 8 is the one these tests use to print service history and decorations.
    p.state.menu.menuChoice = 8;
    ch.serviceYears = 6;
    const char* const history[] = {"",
                                   "Basic Training, Gun Combat",
                                   "Advanced Training",
                                   "Raid, SEH",
                                   "Garrison Duty",
                                   "Police Action, MCUF",
                                   "Ships Troops"};
    // History is read from index 1 up to serviceYears. Year y is printed as number 17+y, so year 1
    // becomes "18.".
    for (int y = 1; y <= 6; ++y) ch.serviceHistory[static_cast<std::size_t>(y)] = history[y];
    ch.starburstCount = 1;
    ch.meritoriousConductCount = 2;
    const auto out = run(tail);
    const std::vector<std::string> expected = {
        "",
        "18. Basic Training, Gun Combat",
        "19. Advanced Training",
        "20. Raid, SEH",
        "21. Garrison Duty",
        "22. Police Action, MCUF",
        "23. Ships Troops",
        "",
        " Meritorious conduct under Fire x 2 ",
        " Starburst for Extreme Heroism x 1 ",
        "",
        "",
        "S K I L L S",
        "",
    };
    ASSERT_GE(out.size(), expected.size());
    EXPECT_EQ(
        std::vector<std::string>(out.begin(), out.begin() + static_cast<long>(expected.size())),
        expected);
}

TEST_F(Tail, ServiceHistoryWithoutYearsLeavesTwoEmptyLines) {
    p.state.menu.menuChoice = 8;
    const auto out = run(tail);
    // With no years the block is only empty lines: the history opens with one and closes with one,
    // and then come the two line breaks that lead into the skills heading.
    const std::vector<std::string> expected = {"", "", "", "", "S K I L L S", ""};
    ASSERT_GE(out.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + 6), expected);
}

TEST_F(Tail, GallantryMedalLine) {
    p.state.menu.menuChoice = 8;
    p.state.character.serviceYears = 1;
    p.state.character.serviceHistory[1] = "Basic Training, Gun Combat";
    p.state.character.gallantryMedalCount = 3;
    const auto out = run(tail);
    const std::vector<std::string> expected = {
        "", "18. Basic Training, Gun Combat", "", " Medal for conspicous Gallantry x 3 ", "", "", "S K I L L S"};
    ASSERT_GE(out.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + 7), expected);
}

TEST_F(Tail, TailEndsWithTheRecord) {
    p.state.character.title = "Contact, Human, Civilian, Green";
    p.state.character.profile = "777777";
    const auto out = run(tail);
    const std::size_t gurps = indexOf(out, "G U R P S  Conversion");
    const std::size_t runeQuest = indexOf(out, "R U N E Q U E S T  Conversion");
    const std::size_t tne = indexOf(out, "TNE/DC/T2K Conversion");
    EXPECT_LT(indexOf(out, "S K I L L S"), gurps);
    EXPECT_LT(gurps, runeQuest);
    EXPECT_LT(runeQuest, tne);
    // The record line with the title comes last, after the three conversion blocks in their order.
    EXPECT_LT(tne, indexOf(out, "Contact, Human, Civilian, Green"));
}

}  // namespace
}  // namespace zel
