// The second half of the record sheet: the character in words, the motivation cards, the
// relationship scales, the service history, the skills and the conversions; then the
// program starts over.
#include "core/console/format.h"
#include "core/errors.h"
#include "core/print.h"
#include "core/shared_routines.h"
#include "core/text_ops.h"
#include "description.h"
#include "generation/generation.h"
#include "skills/skills.h"

namespace zel {

namespace {

// Where the tail is entered: a creature record skips the service history, a short sheet
// goes straight to the conversions.
enum class TailStep { ServiceHistory, SkillsHeading, Conversions };

void printJustifiedCopy(Program& p, std::string text) { printJustified(p, text); }

void printServiceHistory(Program& p) {
    Character& ch = p.s.character;
    print(p, {});
    for (float y = 1; y <= ch.serviceYears; y += 1)
        print(p, {Using("##.", {y + 17}), T(" "), T(tableAt(p, ch.serviceHistory, y))});
    print(p, {});
    const struct {
        const char* text;
        float count;
    } decorations[] = {{" Meritorious conduct under Fire x", ch.meritoriousConductCount},
                       {" Medal for conspicous Gallantry x", ch.gallantryMedalCount},
                       {" Starburst for Extreme Heroism x", ch.starburstCount}};
    for (const auto& d : decorations)
        if (d.count > 0) print(p, {T(d.text), N(d.count)});
}

[[noreturn]] void runTail(Program& p, TailStep from) {
    if (from == TailStep::ServiceHistory && p.s.menu.menuChoice == 8) printServiceHistory(p);
    if (from != TailStep::Conversions) {
        print(p, {});
        print(p, {});
        print(p, {T("S K I L L S")});
        print(p, {});
        printSkillExplanations(p);
    }
    RoutineArgs& a = p.s.routineArgs;
    for (float* flag : {&a.convertGurps, &a.convertRuneQuest, &a.convertTne}) {
        *flag = 1;
        printRuleConversion(p);
        *flag = 0;
    }
    restartProgram(p);
}

}  // namespace

void printSheetDescription(Program& p) {
    Character& ch = p.s.character;
    CharacterDescription& d = p.s.description;
    if (p.s.menu.fullSheet == 0) runTail(p, TailStep::Conversions);
    if (ch.pronoun == "A") runTail(p, TailStep::SkillsHeading);

    computePhysique(p);
    const Physique& ph = p.s.physique;
    d.weightText = ch.pronoun + " weighs" + numberText(p, roundDown(ph.weight)) + " kg. Body" +
                   numberText(p, roundDown(ph.body)) + ", Load" + numberText(p, ph.load) +
                   " kg, Lift" + numberText(p, ph.lift) + " kg.";

    printJustifiedCopy(
        p, d.strengthText + " " + d.dexterityText + " " + d.enduranceText + " " + d.weightText);
    print(p, {});
    printJustifiedCopy(p, d.intelligenceText + " " + d.educationText + d.practiceText);
    print(p, {});
    print(p, {T("SOCIAL    : " + d.socialText)});
    if (!d.charismaText.empty()) {
        print(p, {});
        print(p, {T("CHARISMA  : " + d.charismaText)});
    }
    if (!d.instinctText.empty()) {
        print(p, {});
        print(p, {T("INSTINCT  : " + d.instinctText)});
    }
    if (!ch.benefits.empty()) {
        print(p, {});
        printJustified(p, ch.benefits);
        print(p, {});
    }

    // Two different cards; every draw, a discarded one too, raises its characteristic.
    drawMotivationCard(p);
    std::string firstMotivation = ch.motivation;
    drawMotivationCard(p);
    std::string secondMotivation = ch.motivation;
    while (secondMotivation == firstMotivation) {
        drawMotivationCard(p);
        secondMotivation = ch.motivation;
    }
    print(p, {});
    printJustified(p, firstMotivation);
    print(p, {});
    printJustified(p, secondMotivation);
    print(p, {});

    rollRelationScales(p);
    const struct {
        const char* heading;
        std::string* text;
    } scales[] = {{"AFFINITY:", &ch.affinityText},
                  {"ENMITY:", &ch.enmityText},
                  {"INFLUENCE:", &ch.influenceText},
                  {"POWER:", &ch.powerText}};
    for (const auto& s : scales) {
        print(p, {T(s.heading)});
        printJustified(p, *s.text);
        print(p, {});
    }
    printSheetTail(p);
}

void printSheetTail(Program& p) { runTail(p, TailStep::ServiceHistory); }

}  // namespace zel
