/*
 * Sets the three pronoun texts from the sex letter, leaving a creature record's letter untouched.
 */
#include "pronouns.h"

namespace zel {

void setPronouns(Program& p) {
    Character& ch = p.state.character;
    if (isCreatureRecord(ch)) return;
    ch.pronoun = "He";
    ch.pronounLower = "he";
    ch.pronounPossessive = "His";
    if (ch.sex == "f" || ch.sex == "F") {
        ch.pronoun = "She";
        ch.pronounLower = "she";
        ch.pronounPossessive = "Her";
    }
}

}  // namespace zel
