// The second half of the record sheet: the character in words, the motivation cards, the
// relationship scales, the service history, the skills and the conversions.
#include "console/format.h"
#include "core/errors.h"
#include "core/print.h"
#include "core/shared_routines.h"
#include "core/text_ops.h"
#include "description.h"
#include "generation/generation.h"
#include "skills/skills.h"

namespace zel {

namespace {

// One line per service year, numbered as an age from 18 (year 1 prints "18.", year 4 prints
// "21."), followed by each decoration whose count is above 0.
void printServiceHistory(Program& p) {
    Character& ch = p.state.character;
    print(p, {});
    for (float y = 1; y <= ch.serviceYears; y += 1)
        print(p, {Using("##.", {y + 17}), Text(" "), Text(tableAt(p, ch.serviceHistory, y))});
    print(p, {});
    const struct {
        const char* text;
        float count;
    } decorations[] = {{" Meritorious conduct under Fire x", ch.meritoriousConductCount},
                       {" Medal for conspicous Gallantry x", ch.gallantryMedalCount},
                       {" Starburst for Extreme Heroism x", ch.starburstCount}};
    for (const auto& d : decorations)
        if (d.count > 0) print(p, {Text(d.text), Number(d.count)});
}

}  // namespace

void printSheetTail(Program& p, TailStep from) {
    // The service history is printed only from the ServiceHistory step in Marine generator mode;
    // the Conversions step also skips the skills, and the three conversions print in every case.
    if (from == TailStep::ServiceHistory && inGeneratorMode(p.state.menu, GeneratorMode::Marine)) printServiceHistory(p);
    if (from != TailStep::Conversions) {
        print(p, {});
        print(p, {});
        print(p, {Text("S K I L L S")});
        print(p, {});
        printSkillExplanations(p);
    }
    for (ConversionSystem system :
         {ConversionSystem::Gurps, ConversionSystem::RuneQuest, ConversionSystem::Tne})
        printRuleConversion(p, system);
}

void printSheetDescription(Program& p) {
    Character& ch = p.state.character;
    CharacterDescription& d = p.state.description;
    // Physique is computed first, because the weight text needs its weight, body, load and lift.
    computePhysique(p);
    const Physique& ph = p.state.physique;
    // Weight and body are rounded down; load and lift print as they are.
    d.weightText = ch.pronoun + " weighs" + numberText(p, roundDown(ph.weight)) + " kg. Body" +
                   numberText(p, roundDown(ph.body)) + ", Load" + numberText(p, ph.load) +
                   " kg, Lift" + numberText(p, ph.lift) + " kg.";

    // The other texts are read as composeDescription left them, and any not filled print empty.
    printJustifiedCopy(
        p, d.strengthText + " " + d.dexterityText + " " + d.enduranceText + " " + d.weightText);
    print(p, {});
    // The education and practice texts are joined with no blank between them.
    printJustifiedCopy(p, d.intelligenceText + " " + d.educationText + d.practiceText);
    print(p, {});
    print(p, {Text("SOCIAL    : " + d.socialText)});
    // The charisma and instinct lines, each with the blank line before it, appear only when their
    // text is not empty.
    if (!d.charismaText.empty()) {
        print(p, {});
        print(p, {Text("CHARISMA  : " + d.charismaText)});
    }
    if (!d.instinctText.empty()) {
        print(p, {});
        print(p, {Text("INSTINCT  : " + d.instinctText)});
    }
    if (!ch.benefits.empty()) {
        print(p, {});
        printJustified(p, ch.benefits);
        print(p, {});
    }

    // Two different cards; every draw, a discarded one too, raises its characteristic.
    std::string firstMotivation = drawMotivationCard(p);
    std::string secondMotivation = drawMotivationCard(p);
    while (secondMotivation == firstMotivation) secondMotivation = drawMotivationCard(p);
    print(p, {});
    printJustified(p, firstMotivation);
    print(p, {});
    printJustified(p, secondMotivation);
    print(p, {});

    // The roll fills the four texts on the character, and the table below holds pointers to them,
    // so it reads the rolled values.
    rollRelationScales(p);
    const struct {
        const char* heading;
        std::string* text;
    } scales[] = {{"AFFINITY:", &ch.affinityText},
                  {"ENMITY:", &ch.enmityText},
                  {"INFLUENCE:", &ch.influenceText},
                  {"POWER:", &ch.powerText}};
    for (const auto& s : scales) {
        print(p, {Text(s.heading)});
        printJustified(p, *s.text);
        print(p, {});
    }
}

}  // namespace zel
