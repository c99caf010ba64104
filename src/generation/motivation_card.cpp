// The motivation card: a draw from a deck of 52 cards and two jokers. The suit says what
// drives the NPC and raises the characteristic that goes with it; the value picks one of
// seven descriptions within the suit.
#include <array>
#include <string>

#include "console/format.h"
#include "core/random.h"
#include "core/text_ops.h"
#include "generation.h"

namespace zel {

namespace {

// Index 0 stays empty because card values start at 1. The jokers reuse indices 1 and 2, so their
// text reads ACE and TWO OF JOKERS.
const char* const RANK_WORDS[14] = {"",      "Ace",   "Two",  "Three", "Four", "Five",  "Six",
                                    "Seven", "Eight", "Nine", "Ten",   "Jack", "Queen", "King"};

// A suit's words as the card text shows them, after the rank word.
struct Suit {
    const char* word;
    int raised;  // the characteristic the suit raises, -1 for none
};

// Indexed by the suit number in drawMotivationCard: clubs are 0, diamonds 1, hearts 2, spades 3
// and jokers 4. Diamonds and spades both raise INT.
const Suit SUITS[5] = {
    {"of Clubs", STR},  {"of Diamonds", INT}, {"of Hearts", SOC},
    {"of Spades", INT}, {"of Jokers", -1},
};

// Each sentence ends in a space, because the card's own sentence is appended right after it.
const char* const SUIT_SENTENCES[5] = {
    "The club suit indicates that violence plays a part in the NPC's outlook. ",
    "The diamonds suit indicate that the NPC has a concern with wealth. ",
    "The hearts suit indicates that social interactions and standing matter most to him. ",
    // One sentence over two lines: the parentheses tell clang the concatenation is meant.
    ("The spades suit indicates that the NPC is motivated primarily by curiosity and the need to "
     "understand. "),
    "Jokers indicate that the NPC's sanity is in question. ",
};

// Hearts and spades share the card of the values 5 to 7.
const char* const HEARTS_FIVE_TO_SEVEN =
    "Indicates a willingness to take responsibility for others and to carry the blame for them.";

// Card sentences of the four suits by value band: 1, 2 to 4, 5 to 7, 8 to 10, 11, 12, 13.
const std::array<std::array<const char*, 7>, 4> CARD_SENTENCES = {{
    {{
        "The NPC is a natural military leader: others fall in behind him without being asked, and "
        "he thinks in terms of ground, supply and timing. He will never waste the lives of his "
        "followers.",
        "The NPC is not frightened or intimidated by threats or open force.",
        "The NPC is aggressive and accepts violence as a normal way to settle matters.",
        "The NPC loves a good fght. He looks for trouble and is happiest when fists are flying.",
        "The NPC is subjected to sudden, violent rages that come unbidden.",
        "The NPC is stubborn and holds to his course long after it has stopped making sense.",
        "The NPC is a sadistic brute who enjoys the suffering of the weak.",
    }},
    {{
        "He is generous to a fault and gives away whatever he has to anyone in need.",
        "The NPC is cost-conscious and counts every credit twice.",
        "Making money is always the NPC's first consideration. Every plan is judged by what it "
        "will pay him.",
        "Easy to bribe. A modest sum will buy the NPC's help or his silence.",
        "He is a total coward who will abandon anything to save his own skin.",
        "The NPC is driven by lust for comfort and luxury, and he spends freely to satisfy his "
        "appetites.",
        "He is obsessed with money. Wealth is the only measure he trusts, and no amount of it is "
        "ever enough.",
    }},
    {{
        "He sees justice as the greatest virtue and stands up for anyone who has been wronged. He "
        "expects the same of those around him, judges them harshly when they fail and shows mercy "
        "only after a fair hearing.",
        "Amiable and cooperative.",
        HEARTS_FIVE_TO_SEVEN,
        "Ambitious and manipulates the people around him to get ahead fast.",
        "Has a strong commitment to fairness and will not profit from a deal that cheats others.",
        "He will let nothing stand in the way of his rise in society, and friends, family and old "
        "loyalties are all tools to be used and then set aside. He keeps a careful count of "
        "favours owed, and sooner or later he calls them in.",
        "He is scrupulously honest. He will not lie, even to spare feelings or to save himself, "
        "and expects the same plain truth from others.",
    }},
    {{
        "He is a charismatic natural teacher who loves to pass on what he has learned.",
        "Someone who is mildly curious about the world but seldom goes out of his way to learn",
        HEARTS_FIVE_TO_SEVEN,
        "Indicates someone who is driven to find new knowledge and who will take real risks to "
        "gain it.",
        "He is pompous and arrogant, certain that he knows more than anyone he meets.",
        "He is blinded by the pursuit of knowledge and will break rules or ignore danger to come "
        "closer to an answer.",
        "Rather than searching for the truth, the NPC hoards secrets and trades them for favours "
        "and for influence.",
    }},
}};

// Indexed by the joker's value minus 1: card 53 gives the minor joker and card 54 the major.
const char* const JOKER_SENTENCES[2] = {
    "Minor (Replacement) Joker: The NPC is a harmless eccentric with odd habits.",
    "Major Joker: The NPC may actually appear to be completely normal, but his mind is badly "
    "broken. Beneath a calm surface he follows a logic nobody else can see, and he may turn on "
    "anyone at any time.",
};

// The band of a suit card's value: 1, 2 to 4, 5 to 7, 8 to 10 and 11, 12, 13 on their own.
int valueBand(int value) {
    // Index 0 is unused because values run from 1 to 13. For example, a Seven falls in band 2 and
    // a Queen in band 5.
    static const int bands[14] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 5, 6};
    return bands[value];
}

}  // namespace

std::string drawMotivationCard(Program& p) {
    Character& c = p.state.character;
    // For a draw r below 1, 54 × r rounds down to 0 through 53, so number runs from 1 to 54.
    // Example: r = 0.5 gives 27 + 1 = 28.
    const int number = static_cast<int>(roundDown(54 * drawRandom(p)) + 1);
    // Thirteen cards to a suit; 53 and 54 are the two jokers.
    const int suit = number < 53 ? (number - 1) / 13 : 4;
    // Tracing card 28: suit is 27 / 13 = 2 (hearts), and value is 28 − 26 = 2, a Two. Card 53
    // gives suit 4 and value 1.
    const int value = number - 13 * suit;
    // Clubs, diamonds, hearts and spades each raise their characteristic by one; jokers raise
    // nothing.
    if (SUITS[suit].raised >= 0) c.characteristics[SUITS[suit].raised].value += 1;
    // Card 28, the Two of hearts, falls in band 1 and takes "Amiable and cooperative." Jokers
    // bypass the bands and pick by value alone.
    const std::string sentence =
        suit == 4 ? JOKER_SENTENCES[value - 1] : CARD_SENTENCES[suit][valueBand(value)];
    // Only the rank and suit words are upper-cased. Card 28 reads "TWO OF HEARTS: The hearts suit
    // indicates … Amiable and cooperative."
    c.motivation = upperCase(RANK_WORDS[value]) + " " + upperCase(SUITS[suit].word) + ": " +
                   SUIT_SENTENCES[suit] + sentence;
    // The text is returned and also stays in Character.motivation, where a later draw overwrites
    // it.
    return c.motivation;
}

}  // namespace zel
