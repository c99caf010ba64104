// The character in words: one sentence per characteristic and per value derived from
// them, composed before the sheet file is opened and printed by the sheet tail.
#include "description.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "console/format.h"
#include "core/file_statements.h"
#include "core/print.h"
#include "core/pronouns.h"
#include "core/text_ops.h"

namespace zel {

namespace {

// A phrase table indexed by the value: rows 0 to 14, and the last row for 15 or more.
using PhraseTable = std::array<const char*, 16>;

// Each STRENGTH phrase begins with a space because it is joined directly to the pronoun.
const PhraseTable STRENGTH = {
    " is so weak he is actually immobile",
    " is extremly weak",
    " is very weak (comparable to a 4 year old)",
    " is really weak (comparable to a 6 year old)",
    " is weak (comparable to a 10 year old)",
    " is relativly weak (comparable to a 13 year old)",
    " is a little bit on the weak side",
    " is of average strength",
    " is stronger than average",
    " has a well muscled body",
    " has a rugged strength",
    " is very strong",
    " is extremly strong",
    " is of remarkable strength",
    " is of extraordinary strength",
    " is of superhuman strength",
};

// DEXTERITY phrases have no leading space, because the connector before them already ends in one.
const PhraseTable DEXTERITY = {
    "has butterfingers",
    "is extremly clumsy",
    "is very clumsy",
    "is clumsy",
    "is unhandy",
    "is not very dextrous",
    "has a below average dexterity",
    "has an average dexterity",
    "has an above average dexterity",
    "has a high dexterity",
    "is adroit",
    "is very dextrous",
    "is extremly dextrous",
    "has a remarkable dexterity",
    "has a extraordinary dexterity",
    "has a superhuman dexterity",
};

// An ordinary agility says nothing.
const PhraseTable AGILITY = {
    " and is effectively paralyzed",
    " and moves like a snail",
    " and has an extremly low agility",
    " and has a very low agility",
    " and has a low agility",
    " and has a below average agility",
    "",
    "",
    "",
    " and is quite nimble",
    " and is very nimble",
    " and is really agile",
    " and is extremly agile",
    " and has a really remarkable agility",
    " and has an extraordinary agility",
    " and has a superhuman agility",
};

// Rows 6 to 8 are never used: an ordinary grace ends the sentence with a full stop alone.
const PhraseTable GRACE = {
    " is a klutz.",
    " is terribly awkward.",
    " is extremly ungraceful.",
    " is very ungraceful",
    " is ungraceful.",
    " is not very graceful.",
    "",
    "",
    "",
    " is graceful.",
    " is really graceful.",
    " is very graceful.",
    " is exeptionally graceful.",
    " grace is remarkable.",
    " grace is extraordinary.",
    " grace is superhuman.",
};

// ENDURANCE follows the pronoun directly, and the vigour clause is appended after an inserted
// space.
const PhraseTable ENDURANCE = {
    " is comatose",
    " is very Lethargic",
    " is extremly easily fatigued",
    " is very easily fatigued",
    " is easily fatigued",
    " has a below average endurance",
    " has a slightly below average endurance",
    " has an average endurance",
    " has a slightly above average endurance",
    " has a well above average endurance",
    " has a good endurance",
    " has a great Endurance",
    " has a very high Endurance",
    " has a remarkable endurance",
    " has a extraordinary endurance",
    " has a superhuman endurance",
};

// VIGOUR continues the endurance sentence after the space that composeDescription inserts, hence
// the lower-case "and" at the start of each row.
const PhraseTable VIGOUR = {
    "and factually comatose",
    "and always sick!",
    "and has an extremely feeble health.",
    "and has a very feeble health.",
    "and has a feeble health.",
    "and has a weak health.",
    "and has a below average health.",
    "and has an average health.",
    "and has an above average health.",
    "and has a high vitality.",
    "and is an especially vigorous person.",
    "and is an extremly vigorous person.",
    "and has a remarkable Vigor.",
    "and has a really remarkable Vigor.",
    "and has a extraordinary Vigor.",
    "and has a superhuman Vigor.",
};

// These phrases are joined with an explicit space after the pronoun, unlike the other
// characteristic tables.
const PhraseTable INTELLIGENCE = {
    "is dumb as shit.",
    "has an IQ of 20. Can breathe without assistance.",
    "has an IQ of 40. Feeble minded.",
    "has an IQ of 60. Mentally retarded.",
    "has an IQ of 70. Unimaginative.",
    "has an IQ of 80, below average.",
    "has an IQ of 90, slightly below average.",
    "has an average IQ of 100.",
    "has an IQ of 110, slightly above average.",
    "has an IQ of 120, well above average.",
    "has a superior IQ of 130.",
    "has an IQ of 140. Gifted.",
    "has an IQ of 160. Very Gifted.",
    "has an IQ of 180. Genius.",
    "has an IQ of 200. Extraordinary.",
    "has an IQ of more than 200. Superhuman.",
};

const PhraseTable EDUCATION = {
    " has never visited a school",
    " is iIlliterate",
    " can read but not write",
    " has finished Grade School",
    " is a High school Dropout",
    " has finished High School",
    " has visited a College",
    " has a College degree",
    " has a Bachelor degree",
    " has a Master degree",
    " has a Master degree, did advanced work",
    " has a Master degree, worked in Research",
    " has a Doctorate",
    " has a Doctorate, an Expert in his subject",
    " has a Doctorate, an Authority in his subject",
    " has a Doctorate, THE Authority in his subject",
};

// Each PRACTICE phrase starts with a comma because it continues the education sentence. Rows come
// in pairs, so neighbouring practice values often read the same.
const PhraseTable PRACTICE = {
    ", but is incapable to use this knowledge in practice.",
    ", but is nearly incapable to use this knowledge in practice.",
    ", but is nearly incapable to use this knowledge in practice.",
    ", but has huge problems to use this knowledge in practice.",
    ", but has huge problems to use this knowledge in practice.",
    ", but has problems to use this knowledge in practice.",
    ", but has problems to use this knowledge in practice.",
    ", and can adequately use this knowledge in practice.",
    ", and has the knack how to use this knowledge in practice.",
    ", and has the knack how to use this knowledge in practice.",
    ", and is really good in using this knowledge in practice.",
    ", and is really good in using this knowledge in practice.",
    ", and is extremly good in using this knowledge in practice.",
    ", and is extremly good in using this knowledge in practice.",
    ", and is adept at using this knowledge in practice.",
    ", and is very adept at using this knowledge in practice.",
};

// SOCIAL rows are bare class labels, with no pronoun or verb.
const PhraseTable SOCIAL = {
    "Social Outcast",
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
    "Supreme",
};

// A charisma of 7 says nothing, and the sheet then has no charisma row.
const PhraseTable CHARISMA = {
    " is extremely shy.",
    " is extremely shy.",
    " is extremely shy.",
    " is extremely shy.",
    " is very shy.",
    " is very shy.",
    " is shy.",
    "",
    " is sympathetic.",
    " is very sympathetic.",
    " is charismatic.",
    " is a Leader.",
    " is a Strong Leader.",
    " is a very strong Leader.",
    " is a very impressive Leader.",
    " is a natural and compelling Leader.",
};

// The row of a value: its own row from 0 to 14, the top row from 15 on; a value no row
// names (negative or fractional) has no phrase.
std::string phrase(const PhraseTable& table, float value) {
    // This check comes before the integer test, so 15.5 still gets the top row, while 7.5 or -1
    // gets no phrase.
    if (value >= 15) return table[15];
    if (value < 0 || value != std::floor(value)) return "";
    return table[static_cast<std::size_t>(value)];
}

// The longest name one directory entry can have.
const std::size_t NAME_LIMIT = 255;

}  // namespace

// Every sentence is rebuilt from the current characteristics and written into p.state.description.
// The derived agility, grace, vigour, practice and charisma are stored too, and ch.pronoun must
// already be set.
void composeDescription(Program& p) {
    Character& ch = p.state.character;
    CharacterDescription& d = p.state.description;
    const auto& c = ch.characteristics;
    const float str = c[STR].value, dex = c[DEX].value, end = c[END].value;
    const float intel = c[INT].value, edu = c[EDU].value, soc = c[SOC].value;

    d.strengthText = ch.pronoun + phrase(STRENGTH, str);

    // The connector compares DEX with STR: STR 9 and DEX 6 differ by -3 and give "but ", while a
    // gap of 1 either way gives plain "and ".
    const std::string connector = dex - str < -1  ? "but "
                                  : dex - str > 1 ? "and in addition "
                                                  : "and ";
    d.dexterityText = connector + phrase(DEXTERITY, dex);

    // Agility is the rounded-down mean of STR and DEX; a result from 6 to 8 adds nothing.
    d.agility = roundDown((str + dex) / 2);
    d.dexterityText += phrase(AGILITY, d.agility);

    d.grace = roundDown((intel + dex) / 2);
    // Grace from 6 to 8 only closes the sentence. From 13 up the possessive is used, because those
    // rows begin with "grace is"; the rest use the pronoun. INT 10 and DEX 6 give grace 8, so just
    // a full stop.
    if (d.grace >= 6 && d.grace <= 8)
        d.dexterityText += ".";
    else if (d.grace >= 13)
        d.dexterityText += ". " + ch.pronounPossessive + phrase(GRACE, d.grace);
    else
        d.dexterityText += ". " + ch.pronoun + phrase(GRACE, d.grace);

    d.enduranceText = ch.pronoun + phrase(ENDURANCE, end);
    // Vigour, the rounded-down mean of STR and END, picks the clause that follows the endurance
    // phrase.
    d.vigour = roundDown((str + end) / 2);
    d.enduranceText.append(" ").append(phrase(VIGOUR, d.vigour));

    d.intelligenceText = ch.pronoun + " " + phrase(INTELLIGENCE, intel);
    d.educationText = ch.pronoun + phrase(EDUCATION, edu);
    // Practice averages EDU, INT and DEX: 8, 10 and 6 give 8, "has the knack".
    d.practice = roundDown((edu + intel + dex) / 3);
    d.practiceText = phrase(PRACTICE, d.practice);
    // This is cleared on every call, so no instinct sentence is left from an earlier character.
    d.instinctText = "";

    d.socialText = phrase(SOCIAL, soc);

    // Charisma is stored on the character: SOC 10 with grace 8 gives 9, "is very sympathetic.". A
    // charisma of 7 leaves charismaText empty rather than the bare pronoun.
    ch.charisma = roundDown((soc + d.grace) / 2);
    // Charisma's top row starts above 14 rather than at 15.
    const std::string charisma = ch.charisma > 14 ? CHARISMA[15] : phrase(CHARISMA, ch.charisma);
    d.charismaText = charisma.empty() ? "" : ch.pronoun + charisma;
}

std::string sheetFileName(const std::string& title, const std::string& profile) {
    // The title may come from a record file: its unsafe bytes become "_", and an over-long
    // title gives up its end so that profile and ".doc" remain.
    const std::string safeProfile = replaceUnsafeNameBytes(profile);
    // Title "Bob" and profile "777777" give "Bob 777777.doc"; that 11-character tail leaves at
    // most 244 bytes for the title.
    const std::string tail = " " + safeProfile + ".doc";
    std::string head = replaceUnsafeNameBytes(title);
    if (head.size() + tail.size() > NAME_LIMIT)
        head.resize(tail.size() < NAME_LIMIT ? NAME_LIMIT - tail.size() : 0);
    return head + tail;
}

void explainCharacter(Program& p) {
    Character& ch = p.state.character;
    // Pronouns are set first because composeDescription joins every sentence to them.
    setPronouns(p);
    p.console.clearScreen();
    // The profile is cut to six characters and upper-cased before it is used in the file name.
    ch.profile = upperCase(takeLeft(ch.profile, 6));
    composeDescription(p);
    printScreen(p, {});
    // The channel is switched before the file opens and the sheet prints, so the blank line before
    // it is the last output on the screen.
    p.state.report.channel = OutputChannel::ReportFile;
    openFile(p, sheetFileName(ch.title, ch.profile), FileMode::Output);

    printCharacterSheet(p);
    // Every road to this sheet sets the full sheet; a short one would have only the
    // conversions after the body.
    if (!p.state.menu.fullSheet) return printSheetTail(p, TailStep::Conversions);
    // A creature record from the database gets no description, cards, scales or history.
    if (isCreatureRecord(ch)) return printSheetTail(p, TailStep::SkillsHeading);
    // Only the full sheet of a non-creature character reaches the description and the complete
    // tail.
    printSheetDescription(p);
    printSheetTail(p);
}

}  // namespace zel
