// The four relationship scales of an NPC: affinity and enmity from the numbers rolled with
// the relation, power and influence rolled here with a bonus for experience.
#include <array>
#include <string>

#include "core/dice.h"
#include "core/text_ops.h"
#include "generation.h"

namespace zel {

namespace {

// The order of these values must match the order of the four text groups in RELATION_SCALE_TEXTS,
// since each value indexes the outer array directly.
enum Scale { AFFINITY, ENMITY, POWER, INFLUENCE };

// The texts of each scale by level 0 to 6 (the enmity levels print as 0 to -6).
const std::array<std::array<const char*, 7>, 4> RELATION_SCALE_TEXTS = {{
    // affinity
    {{
        "0 No positive affinity towards the player. The character has no reason to help and will "
        "do so only when it costs nothing or serves an end of his own.",
        "1 Vaguely well inclined. The character has a faint liking for the player and will lend a "
        "hand with small things, pass on a rumour or put in a quiet word when that is easy to do. "
        "He will not take any real risk, and his goodwill fades fast if the player asks too much "
        "or forgets to return a favour.",
        "2 Positively inclined. The character likes the player and will go out of his way to help, "
        "as long as his own safety is not at stake.",
        "3 Very positively inclined. The character values the player highly, will offer help "
        "before it is asked for and will accept some risk and cost to give it.",
        "4 Loyal friend. The character stands by the player through good times and bad, keeps his "
        "secrets and will take serious risks on his behalf without complaint.",
        "5 Love. The character's devotion to the player is deep and personal; he would give all.",
        "6 Fanatical. The character's attachment to the player has passed beyond reason. He will "
        "do anything he is asked, and much he is not asked, and may become a burden in his zeal.",
    }},
    // enmity
    {{
        "0 No Enmity towards the player. The character bears no grudge and has no reason to work "
        "against the player unless he is given one in future.",
        "-1 Mistrustful. The character is wary of the player and suspects his motives; he will not "
        "go out of his way to cause harm, but he watches closely, remembers every slight and will "
        "gladly pass on a bad word to others. Small favours are refused, and any deal with him "
        "comes with extra conditions.",
        "-2 Negatively inclined. The character dislikes the player and will hinder him when it is "
        "safe and cheap to do so. He spreads unflattering stories, drags his feet when asked for "
        "help and quietly sides with the player's rivals.",
        "-3 Very negatively inclined. The character actively works against the player. He will "
        "spend time, money and favours to see the player fail, though he stops short of open "
        "violence or of risking himself.",
        "-4 Hatred. The character hates the player and wants him ruined. He will take serious "
        "risks, hire others or break the law to do the player harm, and no apology or payment will "
        "ever change his mind.",
        "-5 Bitter hatred. The character's hatred of the player rules his life; he seeks the "
        "player's death openly.",
        "-6 Blinded by hate. The character will destroy the player at any cost, even his own life "
        "or everything he holds.",
    }},
    // power
    {{
        "0 Powerless. The character commands no people, money or force of his own and cannot make "
        "things happen against the player.",
        "1 Weak. The character has a little money or a few friends to call on, but nothing that "
        "could threaten the player.",
        "2 Useful. The character controls modest resources, a small business or a handful of "
        "followers, enough to help or hinder the player locally.",
        "3 Moderately Powerful. The character can call on money, staff or armed help well beyond "
        "anything the player can muster.",
        "4 Powerful. The character directs large resources and can shape events across a whole "
        "city or starport.",
        "5 Very Powerful. The character commands wealth and forces on a planetary scale; crossing "
        "him makes the player a marked man on his world.",
        "6 Major Player. The character's resources span several worlds, and the player is no more "
        "than a small piece on his board.",
    }},
    // influence
    {{
        "0 No Influence. Has virtually no influence over anyone.",
        "1 Little Influence. The character can sway a few friends or relatives, and a word from "
        "him may open one small door for the player when he asks nicely.",
        "2 Some Influence. The character is known and listened to in his trade or neighbourhood "
        "and can arrange useful introductions for the player.",
        "3 Influential. The character's opinion carries weight with officials and local leaders "
        "and can ease or block the player's way in most things.",
        "4 Highly Influential. The character has the ear of those in power; his favour or "
        "disfavour can decide the fortunes of the player's crew.",
        "5 Extremely Influential. The character moves the opinions of governments and great "
        "houses, and a single message from him can change the player's life.",
        "6 Kingmaker. The character decides who rises and who falls, and the player lives entirely "
        "in his shadow.",
    }},
}};

// A number reaches the next level at each of these limits.
const std::array<float, 6> RELATION_LIMITS = {3, 5, 7, 9, 11, 12};
// The standing numbers used for power and influence need at least 6 for level 1, while affinity
// and enmity need only 3. For example, a standing of 9 reaches 6, 8 and 9, which gives level 3,
// "Moderately Powerful" or "Influential".
const std::array<float, 6> STANDING_LIMITS = {6, 8, 9, 10, 11, 12};

// The level is the count of limits the number reaches, so it runs from 0 to 6, exactly the seven
// texts of each scale. With RELATION_LIMITS, 8 reaches 3, 5 and 7 for level 3, while anything
// below 3 (including negatives) gives 0 and anything from 12 up gives 6.
int levelFor(float number, const std::array<float, 6>& limits) {
    int level = 0;
    // The comparison is inclusive, so a number equal to a limit already counts: a 7 with
    // RELATION_LIMITS is level 3, and a 6.9 is level 2.
    for (float limit : limits)
        if (number >= limit) ++level;
    // Fractional numbers need no rounding here: 4.5 with RELATION_LIMITS passes only the limit 3
    // and gives level 1.
    return level;
}

// Turns the character's experience key into a bonus added to standing rolls. Only the exact keys
// A, X and E give 1, 2 and 3; any other key gives no bonus.
float experienceBonus(const std::string& key) {
    if (key == "A") return 1;
    if (key == "X") return 2;
    if (key == "E") return 3;
    return 0;
}

// Experience bonus plus two dice rounded once over their sum (2 to 13).
float rollStanding(Program& p) {
    // The bonus is read from the character on every call. The key must therefore be set before
    // rollRelationScales runs, and power and influence both get the same bonus.
    const float bonus = experienceBonus(p.state.character.experienceKey);
    // With a bonus of 2, a dice result of 7 makes a standing of 9 and so level 3. A bonus of 3
    // with a result of 9 reaches 12, the top level.
    return bonus + rollTwoDiceRoundedTogether(p);
}

}  // namespace

// Fills the four scale texts of the current character. Affinity and enmity are only read, so they
// must already hold the numbers rolled with the relation. Power and influence are rolled here and
// only their texts are kept.
void rollRelationScales(Program& p) {
    Character& c = p.state.character;
    // An affinity of 5 reaches 3 and 5 for level 2, "Positively inclined".
    c.affinityText = RELATION_SCALE_TEXTS[AFFINITY][levelFor(c.affinity, RELATION_LIMITS)];
    // Enmity uses the same limits as affinity; the minus sign that enmity levels print comes from
    // the texts themselves, not from the level. An enmity of 11 gives level 5, "-5 Bitter hatred".
    c.enmityText = RELATION_SCALE_TEXTS[ENMITY][levelFor(c.enmity, RELATION_LIMITS)];
    // Power is rolled before influence, so for a fixed sequence of dice, swapping these two lines
    // would swap the values the two scales get.
    c.powerText = RELATION_SCALE_TEXTS[POWER][levelFor(rollStanding(p), STANDING_LIMITS)];
    // Influence takes its own roll rather than reusing the power roll, so the two scales can land
    // on different levels.
    c.influenceText = RELATION_SCALE_TEXTS[INFLUENCE][levelFor(rollStanding(p), STANDING_LIMITS)];
}

}  // namespace zel
