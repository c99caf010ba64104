// Body values of the character in work: base mass, weight, body, load and lift.
#include <string>

#include "core/text_ops.h"
#include "generation.h"

namespace zel {

namespace {

struct BaseMass {
    const char* race;
    float man;
    float woman;
};

// Every race not named here (Vargr Urzaeng and Vargr Kokasha too) weighs like a human.
const BaseMass BASE_MASS_TABLE[] = {
    {"Human", 80, 65},    {"Aslan", 100, 100},     {"Vargr", 65, 55},     {"Darrian", 78, 73},
    {"K'Kree", 550, 550}, {"Virushi", 1000, 1000}, {"Ithklur", 200, 200},
};

float baseMassFor(const std::string& race, bool woman) {
    const BaseMass* found = &BASE_MASS_TABLE[0];
    for (const BaseMass& row : BASE_MASS_TABLE)
        if (race == row.race) found = &row;
    return woman ? found->woman : found->man;
}

}  // namespace

void computePhysique(Program& p) {
    Physique& ph = p.state.physique;
    const Character& c = p.state.character;
    const float strength = c.characteristics[STR].value;
    const float dexterity = c.characteristics[DEX].value;
    const float endurance = c.characteristics[END].value;
    // In the Perry Rhodan mode the chosen race row has already given the base mass.
    if (!p.state.menu.perryRhodanMode)
        ph.baseMass = baseMassFor(c.raceName, c.pronoun == "She");
    float d = strength - dexterity;
    if (d < -2) d = -2;
    ph.weight = ph.baseMass + 4 * d;
    if (ph.weight < 0.2f) ph.weight = 0.2f;
    const float mass = ph.weight * endurance / 5;
    ph.body = static_cast<float>(raisePower(p, mass, 0.3673) * 1.4);
    ph.load = (strength + endurance) * 3;
    ph.lift = ph.load * 4;
}

}  // namespace zel
