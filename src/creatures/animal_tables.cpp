// The rule tables of the animal generator: behaviours with their profiles and sentences,
// sizes with their comparison animals, armour, natural weapons and range bands.
#include <string>

#include "creatures.h"

namespace zel {

// Values a behaviour does not name stay 0. The Killer's STR or DEX bonus is decided by a
// coin when the profile is applied, so the row leaves both at 0.
const BehaviourRow BEHAVIOUR_TABLE[15] = {
    {.name = "Carrion-Eater",
     .instinctBonus = 2,
     .speedModifier = -3,
     .minimumSpeedRoll = 1,
     .attackValue = 11,
     .flightValue = 7,
     .sentence = "It will wait for all other threats to leave before it feeds on the dead."},
    {.name = "Chaser",
     .instinctBonus = 2,
     .packBonus = 2,
     .dexterityBonus = 4,
     .speedModifier = -2,
     .minimumSpeedRoll = 2,
     .attackValue = 2,
     .flightValue = 5,
     .athletics = 1,
     .sentence =
         "It kills its prey by attacking in a long pursuit, running it down until the tired "
         "victim can no longer defend itself."},
    {.name = "Eater",
     .packBonus = 2,
     .enduranceBonus = 4,
     .speedModifier = -3,
     .minimumSpeedRoll = 1,
     .attackValue = 5,
     .flightValue = 4,
     .sentence = "It will eat anything it encounters, living or dead alike."},
    {.name = "Filter",
     .enduranceBonus = 4,
     .speedModifier = -5,
     .attackValue = 10,
     .flightValue = 5,
     .sentence =
         "It passes its environment through its body and strains out whatever it can digest; "
         "it barely notices any intruders unless they are swept into its stream."},
    {.name = "Gatherer",
     .packBonus = 2,
     .speedModifier = -3,
     .minimumSpeedRoll = 1,
     .attackValue = 9,
     .flightValue = 7,
     .recon = 1,
     .sentence = "It will try to collect food and hoard it safely."},
    {.name = "Grazer",
     .instinctBonus = 2,
     .packBonus = 4,
     .speedModifier = -2,
     .minimumSpeedRoll = 2,
     .attackValue = 8,
     .flightValue = 6,
     .sentence = "It moves from food source to food source, feeding most of the day; when danger "
                 "appears it will tend to flee, not fight."},
    {.name = "Hijacker",
     .packBonus = 2,
     .strengthBonus = 2,
     .speedModifier = -4,
     .minimumSpeedRoll = 1,
     .attackValue = 7,
     .flightValue = 6,
     .sentence =
         "It will try to steal the kills of other creatures and drives smaller hunters away."},
    {.name = "Hunter",
     .instinctBonus = 2,
     .speedModifier = -4,
     .minimumSpeedRoll = 1,
     .attackValue = 6,
     .flightValue = 5,
     .survival = 1,
     .sentence =
         "It is an opportunistic predator that stalks whatever prey seems weakest; it attacks "
         "when the odds favour it and gives up if the quarry proves too dangerous."},
    {.name = "Intermitent",
     .packBonus = 4,
     .speedModifier = -4,
     .minimumSpeedRoll = 1,
     .attackValue = 10,
     .flightValue = 4,
     .sentence =
         "A plant eater that will not usually attack, though it may turn on anything getting "
         "close."},
    {.name = "Intimidator",
     .speedModifier = -4,
     .minimumSpeedRoll = 1,
     .attackValue = 11,
     .flightValue = 7,
     .sentence = "It tries to establish its claim on food or territory by noise, display and by "
                 "threats."},
    {.name = "Killer",
     .instinctBonus = 4,
     .packBonus = -2,
     .speedModifier = -3,
     .minimumSpeedRoll = 1,
     .attackValue = 8,
     .flightValue = 7,
     .melee = 4,
     .sentence = "It is possessed by a raw killing instinct and attacks anything it sees at once."},
    {.name = "Pouncer",
     .instinctBonus = 4,
     .dexterityBonus = 4,
     .speedModifier = -4,
     .minimumSpeedRoll = 1,
     .attackValue = 2,
     .flightValue = 12,
     .athletics = 1,
     .recon = 1,
     .sentence =
         "It will try to stalk and ambush its prey, leaping upon it from hiding the moment the "
         "victim is nearest."},
    {.name = "Reducer",
     .packBonus = 4,
     .speedModifier = -4,
     .minimumSpeedRoll = 1,
     .attackValue = 10,
     .flightValue = 7,
     .sentence = "It will act constantly on all available food, consuming the scraps that other "
                 "creatures abandoned."},
    {.name = "Siren",
     .packBonus = -4,
     .speedModifier = -4,
     .attackValue = 2,
     .flightValue = 4,
     .sentence =
         "It creates a lure to attract prey: a scent, a sound or a shape that promises food, "
         "shelter or a mate; whatever comes close enough to the lure is seized and then "
         "devoured at once."},
    {.name = "Trapper",
     .packBonus = -2,
     .speedModifier = -5,
     .attackValue = 2,
     .flightValue = 5,
     .sentence =
         "It will try to entrap its prey in a pit, a web or a snare it has made, then it waits "
         "close by until the trapped victim has stopped struggling."},
};

// The match is exact and case-sensitive over the 15 names. It returns nullptr when none matches,
// and applyBehaviourProfile then keeps the earlier profile.
const BehaviourRow* findBehaviour(const std::string& name) {
    for (const BehaviourRow& row : BEHAVIOUR_TABLE)
        if (name == row.name) return &row;
    return nullptr;
}

// The table is indexed by the size roll 1..20 at size - 1. Each row holds a weight, a comparison
// animal, and the STR, DEX and END dice that rollSize reads; flyers and swimmers draw their
// characteristics here too.
const SizeRow SIZE_TABLE[20] = {
    {1, "Weasel", {1, 0}, {0, 1}, {1, 0}},
    {3, "Fox", {2, 0}, {0, 1}, {2, 0}},
    {6, "Racoon", {0, 1}, {0, 2}, {0, 1}},
    {12, "Badger", {0, 1}, {0, 2}, {0, 1}},
    {25, "Beaver", {0, 2}, {0, 3}, {0, 2}},
    {50, "Leopard", {0, 2}, {0, 4}, {0, 2}},
    {100, "Black bear", {0, 3}, {0, 3}, {0, 3}},
    {200, "Tiger", {0, 2}, {0, 3}, {0, 3}},
    {400, "Polar bear", {0, 4}, {0, 4}, {0, 4}},
    {800, "Buffalo", {0, 4}, {0, 2}, {0, 4}},
    {1600, "Rhino", {0, 5}, {0, 2}, {0, 5}},
    {3200, "Elephant", {0, 5}, {0, 1}, {0, 5}},
    {5000, "Stegosaurus", {0, 6}, {0, 1}, {0, 6}},
    {10000, "Tyrannosaurus Rex", {0, 6}, {0, 1}, {0, 6}},
    {15000, "Triceratops", {0, 7}, {0, 1}, {0, 7}},
    {20000, "Spinosaurus", {0, 7}, {0, 1}, {0, 7}},
    {25000, "Megalodon", {0, 8}, {0, 1}, {0, 8}},
    {30000, "small Apatosurus", {0, 8}, {0, 1}, {0, 8}},
    {35000, "Humpback Whale", {0, 9}, {0, 1}, {0, 9}},
    {40000, "Sperm Whale", {0, 14}, {0, 1}, {0, 14}},
};

// This table is used only for flyers. Sizes 1 to 6 take their own row and any larger size takes
// the seventh; the weights here replace the land row's.
const FlyerSize FLYER_SIZES[7] = {
    {0.5f, "Falcon"},
    {1, "Raven"},
    {6, "Eagle"},
    {12, "Vulture"},
    {25, "small Pteranodon"},
    {50, "large Pteranodon"},
    {100, "Quetzalcoatlus"},
};

// The index matches SIZE_TABLE. Only the name changes for swimmers, while weight and
// characteristics stay the land row's.
const char* const SWIMMER_ANIMALS[20] = {
    "Trout",       "large Trout",       "small Salmon", "Salmon",         "Pike",
    "Cod",         "Bull shark",        "Dolphin",      "Swordfish",      "Tiger shark",
    "Manta Rey",   "Great white shark", "Minke whale",  "Orca",           "Beaked whale",
    "Whale shark", "Megalodon",         "Gray whale",   "Humpback Whale", "Sperm Whale",
};

// The bands are two wide under strict less-than, so 9 gives 3 and thick hide, and 16 or more gives
// 7. Each covering has a blank on both sides so it can be spliced between words.
ArmourRow armourFor(float roll) {
    if (roll < 4) return {0, " covered with skin "};
    if (roll < 6) return {1, " covered with a pelt "};
    if (roll < 8) return {2, " covered with a thick pelt "};
    if (roll < 10) return {3, " covered with thick hide "};
    if (roll < 12) return {4, " covered with tough hide "};
    if (roll < 14) return {5, " covered with tough hide and bone plates "};
    if (roll < 16) return {6, " armored with bone plates "};
    return {7, " armored with thick bone plates "};
}

// Flyers and swimmers replace the table's covering according to armour value. A swimmer reads
// scales for 0 to 2, thick skin for 3 to 5 and armored scales above 5. Walkers and amphibians keep
// the table text.
std::string coveringFor(const std::string& letter, float armour, std::string covering) {
    if (letter == "F")
        covering = armour < 2 ? " covered with feathers " : " covered with a thick skin ";
    if (letter == "S") {
        covering = armour < 3 ? " covered with scales " : " covered with a thick skin ";
        if (armour > 5) covering = " covered with armored scales ";
    }
    return covering;
}

WeaponRow weaponFor(float roll, bool swimmer) {
    // Rows below 6 are hooves and horns, which a swimmer has not: it bites instead, with
    // the row's reach.
    static const WeaponRow rows[20] = {
        {"Hooves", "Extended", 0},
        {"Hooves and Horns", "Extended", 0},
        {"Horns", "Extended", 0},
        {"Hooves and Teeth", "Both", 0},
        {"Horns and Teeth", "Both", 0},
        {"Thrasher", "Close", 0},
        {"Claws", "Extended", 0},
        {"Teeth", "Close", 0},
        {"Claws and Teeth", "Both", 0},
        {"Claws", "Extended", 1},
        {"Stinger", "Close", 0},
        {"Teeth", "Close", 1},
        {"Claws and Teeth", "Both", 1},
        {"Claws and Stinger", "Both", 1},
        {"Sharp Claws", "Extended", 2},
        {"Saberteeth", "Close", 2},
        {"Sharp Claws and Saberteeth", "Both", 2},
        {"Sharp Claws, Saberteeth and Stinger", "Both", 2},
        {"Razorclaws, Saberteeth and Stinger", "Both", 3},
        {"Shooter", "Throw", 0},
    };
    // Rolls below 2 use row 1 and rolls above 19 use row 20. Between them the roll is truncated,
    // so 7.5 picks row 7 and 13 picks Claws and Teeth.
    int row = 1;
    if (roll > 19)
        row = 20;
    else if (roll >= 2)
        row = static_cast<int>(roll);
    WeaponRow w = rows[row - 1];
    // Only the text changes; the range class and damage base stay the row's.
    if (swimmer && row < 6) w.text = "Teeth";
    return w;
}

RangeBands rangeBandsFor(const std::string& rangeClass) {
    // Any class not named here, Both included, falls to the last line, and NO_BAND fills the bands
    // a class does not list.
    if (rangeClass == "Close") return {0, -2, NO_BAND, NO_BAND};
    if (rangeClass == "Extended") return {-2, 0, NO_BAND, NO_BAND};
    if (rangeClass == "Throw") return {NO_BAND, 0, -2, -2};
    return {0, 0, NO_BAND, NO_BAND};  // "Both"
}

std::string speedWordFor(float speed) {
    // Each test overrides the last on strictly greater, so 8 stays A, 9 is A fast, 13 is very fast
    // and 17 is extremly fast. Speed is the roll plus 6, so a speed roll of 3 reads fast.
    std::string word = "A";
    if (speed > 8) word = "A fast";
    if (speed > 12) word = "A very fast";
    if (speed > 16) word = "An extremly fast";
    return word;
}

float dietArmourModifier(float dietNumber) {
    // Diet numbers come from rollBehaviour's 1..4 draw or from the 3 that chooseKindAndSize sets.
    // Diet 2 adds nothing to armour.
    if (dietNumber == 1) return 4;
    if (dietNumber == 4) return 2;
    if (dietNumber == 3) return -2;
    return 0;
}

float dietWeaponModifier(float dietNumber) {
    // Diet 4 adds nothing. Diet 1 gives 2d6 - 6, which lands on rows 1 to 6, and only a 12 reaches
    // Thrasher.
    if (dietNumber == 1) return -6;
    if (dietNumber == 2) return 4;
    if (dietNumber == 3) return 8;
    return 0;
}

}  // namespace zel
