#include "roads.h"

#include <string>

#include "careers/careers.h"
#include "combat/combat.h"
#include "creatures/creatures.h"
#include "description/description.h"
#include "generation/generation.h"

namespace zel {

namespace {

// The character of the generator chosen with `key`, ready for the record sheet; false
// when there is none (a marine who died in service).
bool generateCharacter(Program& p, float key) {
    // Point buying has no profile screen: it starts at once.
    if (key == 3) {
        runPointBuy(p);
        finishCharacter(p);
        return true;
    }
    enterProfile(p);
    askSex(p);
    if (inGeneratorMode(p.state.menu, GeneratorMode::Marine)) {
        if (!runMarineCareer(p)) return false;
        finishCharacter(p);
        return true;
    }
    chooseRelation(p);
    // The packages leave a character that needs no finishing.
    if (inGeneratorMode(p.state.menu, GeneratorMode::CareerPackages)) {
        runHomeworldAndCareer(p);
        return true;
    }
    const std::string kind = chooseNpcKind(p);
    if (kind == FINISH_AS_IT_STANDS) return true;
    chooseExperience(p);
    applyNpcPackage(p, kind);
    finishCharacter(p);
    return true;
}

}  // namespace

void generateAndDescribe(Program& p) {
    const float key = showGenerationMenu(p);
    if (key == 0) return;
    if (generateCharacter(p, key)) explainCharacter(p);
}

void loadAndUse(Program& p, RecordUse use) {
    readCharacter(p, chooseRecordFile(p, use));
    if (use == RecordUse::CombatSimulator)
        runCombatSimulator(p);
    else
        explainCharacter(p);
}

void generateAnimal(Program& p) {
    if (!showUtilitiesMenu(p)) return;
    runAnimalGenerator(p);
    writeCreatureSheet(p);
}

void runStatterTools(Program& p) {
    // The creature statter comes back to the menu after a 0 measurement, as often as the
    // user likes; the calculator and a finished statter end the road.
    while (true) {
        const float choice = showStatterMenu(p);
        if (choice == 0) return;
        if (choice != 1) return runDisplacementCalculator(p);
        if (runCreatureStatter(p)) return;
    }
}

}  // namespace zel
