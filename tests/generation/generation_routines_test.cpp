// Unit tests of the generation routines: racial modifiers, the profile roll, the relation
// rolls, the NPC packages, the finishing step, physique, the motivation card and the
// relationship scales.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/run_control.h"
#include "core/random.h"
#include "generation/generation.h"
#include "scenario.h"

namespace zel {
namespace {

// A program on the scripted platform, not started: the routines are called directly.
using Harness = zel::testing::Run;

// The seed that makes the next drawRandom land in the middle of the generator's step
// nearest to r (the generator: seed = seed * 16598013 + 12820163 modulo 2^24).
std::uint32_t seedBeforeDraw(double r) {
    // The generator is inverted here: undoing seed' = a * seed + c means subtracting c and
    // multiplying by the inverse of a modulo 2^24, which exists because a is odd.
    const std::uint64_t modulus = 1u << 24;
    const std::uint64_t a = 16598013, c = 12820163;
    // Starting from a itself works because an odd number squared is 1 modulo 8, so the guess is
    // right in its low 3 bits. Each step doubles the correct bits (3, 6, 12, 24, 48), so five
    // steps cover all 24.
    std::uint64_t inverse = a;  // Newton's iteration for the inverse of an odd number
    for (int i = 0; i < 5; ++i)
        inverse = (inverse * ((2 + modulus * modulus - a * inverse % modulus) % modulus)) % modulus;
    // This is the state the draw should leave behind: r scaled to 24 bits and rounded down. For
    // example, r = 0.25 gives 4194304.
    const std::uint64_t target = static_cast<std::uint64_t>(std::floor(r * modulus));
    // Adding modulus before subtracting c keeps the value non-negative. Multiplying by the inverse
    // then yields the seed that steps to target.
    return static_cast<std::uint32_t>(((target + modulus - c) % modulus) * inverse % modulus);
}

// Copies the characteristic values in their stored order, so two whole profiles can be compared
// with a single EXPECT_EQ.
std::vector<float> valuesOf(const Character& c) {
    std::vector<float> v;
    for (const Characteristic& ch : c.characteristics) v.push_back(ch.value);
    return v;
}

// Writes only the values of the first six characteristics and leaves modifiers alone. values must
// hold at least six entries.
void setValues(Character& c, const std::vector<float>& values) {
    for (int i = 0; i < 6; ++i) c.characteristics[i].value = values[i];
}

// The tolerance of 2^-23 allows two steps of the 24-bit state on either side of r.
TEST(SeedBeforeDraw, MakesTheNextDrawTheWantedOne) {
    Harness run("");
    for (double r : {0.0, 0.25, 0.5, 0.999}) {
        run.program.state.seed = seedBeforeDraw(r);
        EXPECT_NEAR(drawRandom(run.program), r, 1.0 / (1 << 23)) << r;
    }
}

// --- Racial modifiers and the profile roll ---------------------------------------------

TEST(ApplyRacialModifiers, EncodesTheSumsWithAFloorForStrengthAndEndurance) {
    // Each case gives the characteristic values, the racial modifiers and the expected profile. In
    // the second case STR 0-3 and END 0-5 both encode as 1, while INT 2-2 and SOC 3-9 give 0. In
    // the fourth case 30 encodes as W and 32 as Y, while 33, 36 and 38 all become Z. In the last
    // case 8.5 rounds to 8 and 9.5 to A.
    const struct {
        std::vector<float> values, modifiers;
        const char* profile;
    } cases[] = {
        {{7, 7, 7, 7, 7, 7}, {8, 2, 8, 0, 0, -2}, "F9F775"},
        {{0, 2, 0, 1, 0, 3}, {-3, -2, -5, -2, 0, -9}, "101000"},
        {{2, 7, 2, 7, 7, 7}, {-4.5f, 4, -5, 0, 0, 0}, "1B1777"},
        {{30, 30, 30, 30, 30, 30}, {6, 2, 8, 2, 3, 0}, "ZYZYZW"},
        {{7, 7, 7, 7, 7, 7}, {1.5f, 2.5f, 0, 0, 0, 0}, "8A7777"},  // ties go to the even digit
    };
    // Each case runs in a fresh harness, so no seed or state carries over between cases.
    for (const auto& c : cases) {
        Harness run("");
        Character& ch = run.program.state.character;
        setValues(ch, c.values);
        for (int i = 0; i < 6; ++i) ch.characteristics[i].modifier = c.modifiers[i];
        // A profile that cannot come from any encoding shows that the call rewrites the profile
        // rather than leaving it alone.
        ch.profile = "stale";
        applyRacialModifiers(run.program);
        EXPECT_EQ(ch.profile, c.profile);
        // The modifiers only shape the profile string. The values themselves stay unchanged and
        // every modifier is cleared to 0.
        EXPECT_EQ(valuesOf(ch), c.values);
        for (const Characteristic& x : ch.characteristics) EXPECT_EQ(x.modifier, 0);
    }
}

// The 2000 rolls of six values should produce exactly the whole numbers 2 to 12. A fraction, a 1
// or a 13 would mean the dice are not rounded one at a time; two dice rounded once over their sum
// can reach 13.
TEST(RollProfile, EveryCharacteristicIsTwoSeparatelyRoundedDice) {
    Harness run("");
    // Only the keys of this map are checked; the counts are gathered but never compared.
    std::map<float, int> seen;
    for (int i = 0; i < 2000; ++i) {
        rollProfile(run.program);
        for (float v : valuesOf(run.program.state.character)) ++seen[v];
    }
    std::set<float> keys;
    for (const auto& [v, n] : seen) keys.insert(v);
    EXPECT_EQ(keys, (std::set<float>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// A first draw near 1 fixes the first die at 6. Any second die then gives at least 7, so STR must
// be built from the first two draws.
TEST(RollProfile, StrengthTakesTheFirstTwoDraws) {
    Harness run("");
    run.program.state.seed = seedBeforeDraw(0.99);  // the first die shows 6
    rollProfile(run.program);
    EXPECT_GE(run.program.state.character.characteristics[STR].value, 7);
}

// --- Relation ------------------------------------------------------------------------

TEST(ChooseRelation, EachRelationRollsItsOwnRanges) {
    // Each case holds the relation key typed, the relation name expected, and the full set of
    // affinity and enmity values that repeated rolls must produce.
    const struct {
        char key;
        const char* relation;
        std::set<float> affinity, enmity;
    } cases[] = {
        {'A', "Ally", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {0}},
        {'C', "Contact", {2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5}},
        {'R', "Rival", {1, 2, 3, 4, 5, 6}, {3, 4, 5, 6, 7, 8}},
        {'E', "Enemy", {0}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    };
    for (const auto& c : cases) {
        const int rolls = 1500;
        // The script holds one key per call, so every chooseRelation call reads exactly one key.
        Harness run(std::string(rolls, c.key));
        std::set<float> affinity, enmity;
        for (int i = 0; i < rolls; ++i) {
            chooseRelation(run.program);
            affinity.insert(run.program.state.character.affinity);
            enmity.insert(run.program.state.character.enmity);
        }
        // Only the relation of the last call is checked; every call reads the same key.
        EXPECT_EQ(run.program.state.character.relation, c.relation);
        EXPECT_EQ(affinity, c.affinity) << c.key;
        EXPECT_EQ(enmity, c.enmity) << c.key;
    }
}

// The harness holds C for the first call and R for the second.
TEST(ChooseRelation, TheFirstDrawIsTheAffinity) {
    Harness run("CR");
    Program& p = run.program;
    // A draw near 1 gives 7, the top of the Contact affinity range {2..7}. A draw near 0 gives 1,
    // the bottom of the Rival range {1..6}. In both cases the affinity follows the first draw.
    p.state.seed = seedBeforeDraw(0.999);
    chooseRelation(p);
    EXPECT_EQ(p.state.character.affinity, 7);
    p.state.seed = seedBeforeDraw(0.001);
    chooseRelation(p);
    EXPECT_EQ(p.state.character.affinity, 1);
}

// The digit 1, the Up key and the unknown letter z are each skipped, and the lower-case e then
// selects Enemy. All four keys are consumed by a single call.
TEST(ChooseRelation, ALowerCaseKeyCountsAndOtherKeysAskAgain) {
    Harness run("1{Up}ze");
    chooseRelation(run.program);
    EXPECT_EQ(run.program.state.character.relation, "Enemy");
    EXPECT_EQ(run.platform.keysLeft(), 0u);
}

// --- NPC packages -------------------------------------------------------------------

struct PackageCase {
    // The kind key passed to applyNpcPackage; per the table, N gives a civilian and any other key
    // a soldier.
    const char* kind;
    // The experience key stored on the character before the call: G, A, X or E in the table.
    const char* experience;
    const char* title;
    // The expected skill names, in order, for the slots starting at slot 1.
    std::vector<std::string> skills;
    // The levels a slot shows across repeated applications. A single value means the level is
    // fixed, and several values mean it is drawn.
    std::vector<std::set<float>> levels;  // every level each slot can take
    std::vector<float> raises;            // added to STR, DEX, END, INT, EDU, SOC
};

// One row per kind and experience pair. The 0.1 levels are what the package stores for the lowest
// grade; the finishing step later turns them into 0.2.
const PackageCase PACKAGES[] = {
    {"N",
     "G",
     "Civilian, Green",
     {"Drive (Wheel)", "Carouse"},
     {{0.1f}, {0.1f}},
     {0, 0, 0, 0, 0, 0}},
    {"N",
     "A",
     "Civilian, Average",
     {"Drive (Wheel)", "Carouse", "Trade"},
     {{0.1f}, {0.1f}, {1}},
     {0, 0, 0, 1, 0, 0}},
    {"N",
     "X",
     "Civilian, Experienced",
     {"Drive (Wheel)", "Carouse", "Trade", "Admin"},
     {{1}, {1}, {1}, {1, 2}},
     {0, 0, 0, 2, 1, 0}},
    {"N",
     "E",
     "Civilian, Elite",
     {"Drive (Wheel)", "Carouse", "Trade", "Investigate", "Admin"},
     {{2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3, 4}},
     {0, 0, 0, 3, 2, 1}},
    {"C",
     "G",
     "Soldier, Green",
     {"Gun Combat", "Melee", "Drive (Wheel)"},
     {{0.1f}, {0.1f}, {0.1f}},
     {0, 0, 0, 0, 0, 0}},
    {"C",
     "A",
     "Soldier, Average",
     {"Gun Combat", "Melee", "Drive (Wheel)", "Recon"},
     {{1}, {0.1f}, {0.1f}, {0.1f}},
     {0, 1, 0, 0, 0, 0}},
    {"C",
     "X",
     "Soldier, Experienced",
     {"Gun Combat", "Melee", "Drive (Wheel)", "Heavy Weapons"},
     {{2, 3}, {1, 2}, {1, 2}, {1, 2}},
     {0, 2, 1, 0, 0, 0}},
    {"C",
     "E",
     "Soldier, Elite",
     {"Gun Combat", "Melee", "Drive (Wheel)", "Heavy Weapons", "Tactics", "Leader", "Medic"},
     {{2, 3, 4, 5},
      {1, 2, 3, 4},
      {1, 2, 3, 4},
      {1, 2, 3, 4},
      {1, 2, 3, 4},
      {1, 2, 3, 4},
      {1, 2, 3}},
     {1, 3, 2, 0, 0, 0}},
    // Every kind key but "N" makes a combatant.
    {"Z",
     "G",
     "Soldier, Green",
     {"Gun Combat", "Melee", "Drive (Wheel)"},
     {{0.1f}, {0.1f}, {0.1f}},
     {0, 0, 0, 0, 0, 0}},
};

// Every package is applied 400 times. The collected levels must equal the table's sets exactly,
// which catches levels out of range as well as levels never reached.
TEST(ApplyNpcPackage, FillsTitleSkillsAndRaises) {
    for (const PackageCase& c : PACKAGES) {
        const std::string label = std::string(c.kind) + c.experience;
        Harness run("");
        Character& ch = run.program.state.character;
        std::vector<std::set<float>> levels(c.skills.size());
        for (int i = 0; i < 400; ++i) {
            // The character is reset each time so that the raises are measured from a clean 7 and
            // slots from earlier calls cannot linger.
            ch = Character{};
            setValues(ch, {7, 7, 7, 7, 7, 7});
            ch.experienceKey = c.experience;
            applyNpcPackage(run.program, c.kind);
            ASSERT_EQ(ch.title, c.title) << label;
            for (std::size_t s = 0; s < c.skills.size(); ++s) {
                // Package skills start at slot 1; slot 0 is not checked.
                ASSERT_EQ(ch.skillEntries[s + 1].name, c.skills[s]) << label;
                levels[s].insert(ch.skillEntries[s + 1].level);
            }
            // The slot after the last package skill must stay empty, so a package never writes
            // more slots than its list.
            ASSERT_EQ(ch.skillEntries[c.skills.size() + 1].name, "") << label;
            for (int k = 0; k < 6; ++k)
                ASSERT_EQ(ch.characteristics[k].value, 7 + c.raises[k]) << label << k;
        }
        for (std::size_t s = 0; s < c.skills.size(); ++s)
            EXPECT_EQ(levels[s], c.levels[s]) << label << " " << c.skills[s];
    }
}

// Slots 3 to 6 of the elite soldier share Melee's range {1..4}. If the slots took one common draw,
// their levels would always match slot 2. The loop stops at the first difference; the character is
// not reset between calls, because each call overwrites these slots.
TEST(ApplyNpcPackage, EverySkillOfAnEliteSoldierHasADrawOfItsOwn) {
    Harness run("");
    Character& ch = run.program.state.character;
    bool differ = false;
    for (int i = 0; i < 50 && !differ; ++i) {
        ch.experienceKey = "E";
        applyNpcPackage(run.program, "C");
        for (int s = 3; s <= 6; ++s)
            differ = differ || ch.skillEntries[s].level != ch.skillEntries[2].level;
    }
    EXPECT_TRUE(differ);
}

// Gun Combat of the elite soldier spans {2..5}. A draw near 1 lands on its top level of 5, which
// the next level check confirms, but only if Gun Combat takes the very first draw.
TEST(ApplyNpcPackage, DrawsInSlotOrder) {
    Harness run("");
    Character& ch = run.program.state.character;
    ch.experienceKey = "E";
    run.program.state.seed = seedBeforeDraw(0.999);  // nearest of 3r is 3
    applyNpcPackage(run.program, "C");
    EXPECT_EQ(ch.skillEntries[1].level, 5);  // Gun Combat takes the first draw
}

// --- The finishing step -------------------------------------------------------------

// A catalogue with a few named rows, as start-up leaves it for the finishing step.
struct FinishFixture {
    // run must be declared first: members are initialised in declaration order, and the references
    // p and c below point into it.
    Harness run{""};
    Program& p = run.program;
    Character& c = p.state.character;

    // There are 301 rows, so index 300, equal to the capacity, is valid. The ZERO-G row there
    // shows that the name search reaches the last row. Row names are upper case, while entries are
    // written in mixed case.
    FinishFixture() {
        p.state.catalogue.capacity = 300;
        p.state.catalogue.rows.assign(301, SkillDefinition{});
        c.skillLevels.assign(301, 0);
        p.state.catalogue.rows[3].name = "GUN COMBAT";
        p.state.catalogue.rows[7].name = "JACK-OF-ALL-TRADES";
        p.state.catalogue.rows[10].name = "MEDIC";
        p.state.catalogue.rows[12].name = "ADMIN";
        p.state.catalogue.rows[300].name = "ZERO-G";
        setValues(c, {7, 7, 7, 7, 7, 7});
    }
    // Sets one skill slot to the given name and level, with no lookup.
    void entry(int slot, const std::string& name, float level) {
        c.skillEntries[slot].name = name;
        c.skillEntries[slot].level = level;
    }
};

// Each case gives the menu mode, the relation, the race, the stored title and the resulting title.
// Mode 6 adds the relation while mode 5 does not, and empty parts are left out. With an empty
// title the race still keeps its trailing ", ".
TEST(CompleteCharacter, PrefixesTheTitle) {
    const struct {
        float mode;
        const char* relation;
        const char* race;
        const char* title;
        const char* result;
    } cases[] = {
        {6, "Ally", "Human", "Soldier, Green", "Ally, Human, Soldier, Green"},
        {5, "Ally", "Human", "Soldier, Green", "Human, Soldier, Green"},
        {9, "", "Human", "Soldier, Green", "Human, Soldier, Green"},
        {6, "Rival", "", "Civilian, Green", "Rival, Civilian, Green"},
        {8, "", "Aslan", "", "Aslan, "},
        {9, "", "", "Marine", "Marine"},
    };
    // A new fixture per case, because finishCharacter rewrites the title in place.
    for (const auto& k : cases) {
        FinishFixture f;
        f.p.state.menu.menuChoice = k.mode;
        f.c.relation = k.relation;
        f.c.raceName = k.race;
        f.c.title = k.title;
        finishCharacter(f.p);
        EXPECT_EQ(f.c.title, k.result);
    }
}

// Four spellings become JACK-OF-ALL-TRADES. A level of 5 is capped at 3 for jackOfAllTrades, but
// catalogue row 7 keeps 5. Level 0.1 becomes 0.2 in both places. jot and Jack of All Trades are
// only upper-cased, and both levels stay 0.
TEST(CompleteCharacter, UnifiesJackOfAllTradesAndCapsItsLevelAtThree) {
    const struct {
        const char* name;
        float level;
        const char* entryName;
        float jack, catalogueLevel;
    } cases[] = {
        {"Jack-o-T", 2, "JACK-OF-ALL-TRADES", 2, 2},
        {"JOT", 5, "JACK-OF-ALL-TRADES", 3, 5},
        {"Jack of all trades", 0.1f, "JACK-OF-ALL-TRADES", 0.2f, 0.2f},
        {"Jack-of-all-Trades", 1, "JACK-OF-ALL-TRADES", 1, 1},
        {"jot", 1, "JOT", 0, 0},  // the spellings are compared case for case
        {"Jack of All Trades", 2, "JACK OF ALL TRADES", 0, 0},
    };
    // Slot 4 is used, so the slot position does not matter as long as it lies within the slots the
    // step handles.
    for (const auto& k : cases) {
        FinishFixture f;
        f.entry(4, k.name, k.level);
        finishCharacter(f.p);
        EXPECT_EQ(f.c.skillEntries[4].name, k.entryName) << k.name;
        EXPECT_EQ(f.c.jackOfAllTrades, k.jack) << k.name;
        EXPECT_EQ(f.c.skillLevels[7], k.catalogueLevel) << k.name;
    }
}

// Entry names match catalogue rows regardless of case. When two entries name the same row, the
// last one written decides its level. A name without a row is only upper-cased. The sum at the end
// is 0.2 + 3 + 4 + 2 = 9.2, which proves that no other row gained a level.
TEST(CompleteCharacter, CopiesEntryLevelsIntoTheCatalogueByName) {
    FinishFixture f;
    f.c.skillLevels[10] = 4;  // a row no entry names keeps its level
    f.entry(1, "Gun Combat", 0.1f);
    f.entry(2, "Admin", 1);
    f.entry(5, "Admin", 3);  // the later slot wins, levels are not added
    f.entry(6, "Zero-G", 2);
    f.entry(7, "Basket Weaving", 2);
    finishCharacter(f.p);
    EXPECT_EQ(f.c.skillLevels[3], 0.2f);
    EXPECT_EQ(f.c.skillLevels[12], 3);
    EXPECT_EQ(f.c.skillLevels[10], 4);
    EXPECT_EQ(f.c.skillLevels[300], 2);
    EXPECT_EQ(f.c.skillEntries[7].name, "BASKET WEAVING");
    float total = 0;
    for (float l : f.c.skillLevels) total += l;
    EXPECT_FLOAT_EQ(total, 0.2f + 3 + 4 + 2);
    // Empty slots up to the tenth are marked level 0 too; they name no skill.
    EXPECT_EQ(f.c.skillEntries[10].level, 0.2f);
    EXPECT_EQ(f.c.skillEntries[11].level, 0);
}

// With a count of 0, slot 12 is untouched: its name keeps its case and MEDIC row 10 stays 0. With
// 12, slot 12 is handled, so its name is upper-cased and row 10 takes its level of 2.
TEST(CompleteCharacter, HandlesAsManySlotsAsTheCareerCounted) {
    for (float count : {0.0f, 12.0f}) {
        FinishFixture f;
        f.c.careerSkillCount = count;
        f.entry(12, "Medic", 2);
        finishCharacter(f.p);
        EXPECT_EQ(f.c.skillLevels[10], count == 12 ? 2 : 0) << count;
        EXPECT_EQ(f.c.skillEntries[12].name, count == 12 ? "MEDIC" : "Medic") << count;
    }
}

// EDU 9.5 rounds to 10 (A) and SOC 8.5 to 8, ties going to the even number. The rounded numbers
// are also written back into the values.
TEST(CompleteCharacter, RebuildsTheProfileFromTheValues) {
    FinishFixture f;
    setValues(f.c, {7, 10, 9, 12, 9.5f, 8.5f});
    f.c.profile = "777777";
    finishCharacter(f.p);
    EXPECT_EQ(f.c.profile, "7A9CA8");
    EXPECT_EQ(valuesOf(f.c), (std::vector<float>{7, 10, 9, 12, 10, 8}));
}

// --- Physique -----------------------------------------------------------------------

TEST(ComputePhysique, WeighsTheBodyByRaceSexAndCharacteristics) {
    // A marker for cases whose body value is not compared.
    const float unchecked = -1;
    // The case fields are the race, the pronoun, the Perry Rhodan flag (1 enables it) and the base
    // mass preset as the race row leaves it. Then come STR, DEX and END, followed by the expected
    // base mass, weight, body, load and lift.
    const struct {
        const char* race;
        const char* pronoun;
        float perryRhodan, rowMass;
        float str, dex, end;
        float baseMass, weight, body, load, lift;
    } cases[] = {
        {"Human", "He", 0, 0, 7, 7, 7, 80, 80, 7.921471f, 42, 168},
        {"Aslan", "He", 0, 0, 10, 10, 10, 100, 100, 9.801586f, 60, 240},
        {"Human", "He", 0, 0, 2, 12, 7, 80, 72, unchecked, 27, 108},
        {"Human", "He", 0, 0, 12, 2, 7, 80, 120, unchecked, 57, 228},
        {"Human", "She", 0, 0, 7, 7, 7, 65, 65, unchecked, 42, 168},
        {"Vargr Urzaeng", "She", 0, 0, 7, 7, 7, 65, 65, unchecked, 42, 168},
        {"Vargr Kokasha", "He", 0, 0, 7, 7, 7, 80, 80, unchecked, 42, 168},
        {"Vargr", "She", 0, 0, 7, 7, 7, 55, 55, unchecked, 42, 168},
        {"Vargr", "He", 0, 0, 7, 7, 7, 65, 65, unchecked, 42, 168},
        {"Darrian", "She", 0, 0, 7, 7, 7, 73, 73, unchecked, 42, 168},
        {"Darrian", "He", 0, 0, 7, 7, 7, 78, 78, unchecked, 42, 168},
        {"K'Kree", "She", 0, 0, 7, 7, 7, 550, 550, unchecked, 42, 168},
        {"Virushi", "She", 0, 0, 7, 7, 7, 1000, 1000, unchecked, 42, 168},
        {"Ithklur", "He", 0, 0, 7, 7, 7, 200, 200, unchecked, 42, 168},
        {"", "she", 0, 0, 7, 7, 7, 80, 80, unchecked, 42, 168},  // only "She" marks a woman
        {"Human", "He", 0, 0, 7, 7, 0, 80, 80, 0, 21, 84},
        // In the Perry Rhodan mode the race row's mass stands for both sexes.
        {"Haluter", "She", 1, 2000, 7, 7, 7, 2000, 2000, unchecked, 42, 168},
        {"Aslan", "He", 1, 0, 0, 7, 7, 0, 0.2f, unchecked, 21, 84},
    };
    // In every case load is 3 * (STR + END) and lift is 4 * load. For example, 7 and 7 give 42 and
    // 168, and 12 and 7 give 57 and 228.
    for (const auto& k : cases) {
        Harness run("");
        Program& p = run.program;
        p.state.character.raceName = k.race;
        p.state.character.pronoun = k.pronoun;
        p.state.menu.perryRhodanMode = k.perryRhodan == 1;
        p.state.physique.baseMass = k.rowMass;
        setValues(p.state.character, {k.str, k.dex, k.end, 7, 7, 7});
        computePhysique(p);
        const Physique& ph = p.state.physique;
        const std::string label = std::string(k.race) + " " + k.pronoun;
        // The base mass is compared exactly because it is copied from a table. Weight and body are
        // computed, so they are compared within float tolerance.
        EXPECT_EQ(ph.baseMass, k.baseMass) << label;
        EXPECT_FLOAT_EQ(ph.weight, k.weight) << label;
        if (k.body != unchecked) {
            EXPECT_FLOAT_EQ(ph.body, k.body) << label;
        }
        EXPECT_EQ(ph.load, k.load) << label;
        EXPECT_EQ(ph.lift, k.lift) << label;
    }
}

// --- Motivation card -----------------------------------------------------------------

// Makes the next card the given number of the deck (1 to 54).
void nextCardIs(Program& p, int number) { p.state.seed = seedBeforeDraw((number - 0.5) / 54); }

// Each case gives a card number, the start of the text, a phrase from the card sentence and the
// expected raises. Cards 1 to 13 raise STR, 14 to 26 and 40 to 52 raise INT, 27 to 39 raise SOC,
// and the two jokers raise nothing.
TEST(DrawMotivationCard, LabelsTextsAndRaisesByCard) {
    const struct {
        int number;
        const char* start;  // label and the beginning of the suit sentence
        const char* card;   // the beginning of the card sentence
        std::vector<float> raises;
    } cases[] = {
        {1,
         "ACE OF CLUBS: The club suit indicates that violence plays a part",
         "The NPC is a natural military leader",
         {1, 0, 0, 0, 0, 0}},
        {13, "KING OF CLUBS: The club suit", "The NPC is a sadistic brute", {1, 0, 0, 0, 0, 0}},
        {14,
         "ACE OF DIAMONDS: The diamonds suit indicate that the NPC has a concern",
         "He is generous to a fault",
         {0, 0, 0, 1, 0, 0}},
        {21, "EIGHT OF DIAMONDS: The diamonds suit", "Easy to bribe", {0, 0, 0, 1, 0, 0}},
        {27,
         "ACE OF HEARTS: The hearts suit indicates that social interactions",
         "He sees justice as the greatest virtue",
         {0, 0, 0, 0, 0, 1}},
        {38,
         "QUEEN OF HEARTS: The hearts suit",
         "He will let nothing stand in the way",
         {0, 0, 0, 0, 0, 1}},
        {42,
         "THREE OF SPADES: The spades suit",
         "Someone who is mildly curious",
         {0, 0, 0, 1, 0, 0}},
        {50, "JACK OF SPADES: The spades suit", "He is pompous and arrogant", {0, 0, 0, 1, 0, 0}},
        {52,
         "KING OF SPADES: The spades suit indicates that the NPC is motivated primarily by "
         "curiosity",
         "Rather than searching for the truth",
         {0, 0, 0, 1, 0, 0}},
        {53,
         "ACE OF JOKERS: Jokers indicate that the NPC's sanity is in question. ",
         "Minor (Replacement) Joker: The NPC is a harmless",
         {0, 0, 0, 0, 0, 0}},
        {54,
         "TWO OF JOKERS: Jokers indicate that the NPC's sanity is in question. ",
         "Major Joker: The NPC may actually appear to be completely normal",
         {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& k : cases) {
        Harness run("");
        Program& p = run.program;
        setValues(p.state.character, {7, 7, 7, 7, 7, 7});
        nextCardIs(p, k.number);
        // The returned text must also be stored as the character's motivation.
        const std::string text = drawMotivationCard(p);
        EXPECT_EQ(p.state.character.motivation, text) << k.number;
        // rfind(prefix, 0) == 0 is a starts-with test: the search can only match at position 0.
        EXPECT_EQ(text.rfind(k.start, 0), 0u) << k.number << ": " << text;
        const std::size_t card = text.find(k.card);
        ASSERT_NE(card, std::string::npos) << k.number << ": " << text;
        // The suit sentence and the card sentence are joined by one blank.
        EXPECT_EQ(text[card - 1], ' ') << k.number;  // the suit sentence ends in a blank
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(p.state.character.characteristics[i].value, 7 + k.raises[i]) << k.number;
    }
}

// The text after the suit sentence, which ends at the first ". " after the label.
std::string cardOf(Program& p, int number) {
    // Everything after the first ". " is returned. The joker labels end their suit sentence with
    // ". " as well, so the same cut holds for them.
    nextCardIs(p, number);
    const std::string text = drawMotivationCard(p);
    return text.substr(text.find(". ") + 2);
}

// Within each suit, cards 2 to 4, 5 to 7 and 8 to 10 share one text. Card 31 (the five of hearts)
// and card 44 (the five of spades) share one text across suits. The ace and each court card have
// texts of their own.
TEST(DrawMotivationCard, ValuesShareTheTextOfTheirBand) {
    Harness run("");
    Program& p = run.program;
    const std::vector<std::vector<int>> bands = {
        {2, 3, 4},    {5, 6, 7},    {8, 9, 10},    // clubs
        {15, 16, 17}, {18, 19, 20}, {21, 22, 23},  // diamonds
        {28, 29, 30}, {31, 32, 33}, {34, 35, 36},  // hearts
        {41, 42, 43}, {44, 45, 46}, {47, 48, 49},  // spades
        {31, 44},                                  // hearts and spades 5 to 7
    };
    for (const auto& band : bands)
        for (int number : band) EXPECT_EQ(cardOf(p, number), cardOf(p, band[0])) << number;
    EXPECT_NE(cardOf(p, 1), cardOf(p, 2));
    EXPECT_NE(cardOf(p, 11), cardOf(p, 12));
    EXPECT_NE(cardOf(p, 12), cardOf(p, 13));
    EXPECT_EQ(cardOf(p, 29), "Amiable and cooperative.");
}

// Only cards 41 to 43, the two to four of spades, end without a full stop; every other card ends
// with one.
TEST(DrawMotivationCard, EveryTextEndsWithAFullStopButMildCuriosity) {
    Harness run("");
    for (int number = 1; number <= 54; ++number) {
        nextCardIs(run.program, number);
        const std::string text = drawMotivationCard(run.program);
        const bool mildCuriosity = number >= 41 && number <= 43;
        EXPECT_EQ(text.back() == '.', !mildCuriosity) << number << ": " << text;
    }
}

// --- Relationship scales -------------------------------------------------------------

TEST(RollRelationScales, AffinityAndEnmityLevels) {
    const struct {
        float affinity, enmity;
        const char* affinityStart;
        const char* enmityStart;
    } cases[] = {
        {0, 0, "0 No positive affinity towards the player.", "0 No Enmity towards the player."},
        {2, 2, "0 No positive affinity towards the player.", "0 No Enmity towards the player."},
        {3, 3, "1 Vaguely well inclined.", "-1 Mistrustful."},
        {4, 4, "1 Vaguely well inclined.", "-1 Mistrustful."},
        {5, 6, "2 Positively inclined.", "-2 Negatively inclined."},
        {7, 8, "3 Very positively inclined.", "-3 Very negatively inclined."},
        {9, 10, "4 Loyal friend.", "-4 Hatred."},
        {11, 11, "5 Love.", "-5 Bitter hatred."},
        {12, 13, "6 Fanatical.", "-6 Blinded by hate."},
        {13, 12, "6 Fanatical.", "-6 Blinded by hate."},
    };
    // No seed is set, because these two texts depend only on the stored affinity and enmity.
    for (const auto& k : cases) {
        Harness run("");
        Character& c = run.program.state.character;
        c.affinity = k.affinity;
        c.enmity = k.enmity;
        rollRelationScales(run.program);
        EXPECT_EQ(c.affinityText.rfind(k.affinityStart, 0), 0u)
            << k.affinity << ": " << c.affinityText;
        EXPECT_EQ(c.enmityText.rfind(k.enmityStart, 0), 0u) << k.enmity << ": " << c.enmityText;
    }
}

// A seed whose first two draws give the dice total `power` and whose next two give
// `influence` (two dice rounded once over their sum, 2 to 13).
std::uint32_t seedForTotals(int power, int influence) {
    // A scratch harness does the search, so the program under test keeps its own state.
    Harness scratch("");
    Program& p = scratch.program;
    // All 2^24 seeds are tried in order and the first match is returned. A single search may draw
    // millions of values before it finds one.
    for (std::uint32_t seed = 0; seed < (1u << 24); ++seed) {
        p.state.seed = seed;
        float d[4];
        for (float& x : d) x = drawRandom(p);
        // Each total is two draws scaled by 6, added, rounded down once and raised by 2. Since
        // every draw is below 1, the sum stays below 12, so the total runs from 2 to 13.
        if (std::floor(6 * d[0] + 6 * d[1]) + 2 == power &&
            std::floor(6 * d[2] + 6 * d[3]) + 2 == influence)
            return seed;
    }
    // The search records a test failure instead of aborting, and returns 0 so the caller can go
    // on.
    ADD_FAILURE() << "no seed for " << power << " and " << influence;
    return 0;
}

// Each case gives the experience key, the dice totals for power and influence and the expected
// text starts. Totals 7 and 8 rise one level from no key to A, and one more to X.
TEST(RollRelationScales, PowerAndInfluenceAddTheExperienceBonus) {
    const struct {
        const char* experience;
        int power, influence;  // dice totals
        const char* powerStart;
        const char* influenceStart;
    } cases[] = {
        {"E", 2, 3, "0 Powerless.", "1 Little Influence."},
        {"E", 3, 2, "1 Weak.", "0 No Influence."},
        {"E", 9, 13, "6 Major Player.", "6 Kingmaker."},
        {"G", 5, 6, "0 Powerless.", "1 Little Influence."},
        {"", 7, 8, "1 Weak.", "2 Some Influence."},
        {"A", 7, 8, "2 Useful.", "3 Influential."},
        {"X", 7, 8, "3 Moderately Powerful.", "4 Highly Influential."},
        {"X", 9, 10, "5 Very Powerful.", "6 Kingmaker."},
        {"G", 10, 11, "4 Powerful.", "5 Extremely Influential."},
    };
    for (const auto& k : cases) {
        Harness run("");
        Character& c = run.program.state.character;
        c.experienceKey = k.experience;
        run.program.state.seed = seedForTotals(k.power, k.influence);
        rollRelationScales(run.program);
        EXPECT_EQ(c.powerText.rfind(k.powerStart, 0), 0u)
            << k.experience << k.power << ": " << c.powerText;
        EXPECT_EQ(c.influenceText.rfind(k.influenceStart, 0), 0u)
            << k.experience << k.influence << ": " << c.influenceText;
    }
}

// Influence level 0 carries only one descriptive sentence after its label, while the other levels
// may carry two.
TEST(RollRelationScales, TheLowestInfluenceIsOneSentence) {
    Harness run("");
    run.program.state.seed = seedForTotals(7, 2);
    rollRelationScales(run.program);
    EXPECT_EQ(run.program.state.character.influenceText,
              "0 No Influence. Has virtually no influence over anyone.");
}

// --- Shape of the card and scale prose --------------------------------------------------

// The sentences of a text: each ends at a full stop, a question or an exclamation mark that
// is followed by a blank or ends the text; what is left after the last one counts as a
// sentence without its full stop.
std::vector<std::string> sentencesOf(const std::string& text) {
    // A terminator counts only when a blank or the end of the text follows it. The point in 1.5
    // therefore stays inside its sentence.
    std::vector<std::string> sentences;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool end = (text[i] == '.' || text[i] == '!' || text[i] == '?') &&
                         (i + 1 == text.size() || text[i + 1] == ' ');
        if (!end) continue;
        sentences.push_back(text.substr(start, i + 1 - start));
        // Skipping two characters drops the blank after the terminator, so the next sentence
        // starts at its first letter.
        start = i + 2;
    }
    // Text left after the last terminator becomes a final sentence without a full stop. Empty text
    // gives no sentences.
    if (start < text.size()) sentences.push_back(text.substr(start));
    return sentences;
}

TEST(ProseShape, SentenceSplitting) {
    const struct {
        const char* text;
        std::vector<std::string> sentences;
    } cases[] = {
        {"One. Two.", {"One.", "Two."}},
        {"One; still one. Two", {"One; still one.", "Two"}},
        {"A 1.5 m wall. NPC's own.", {"A 1.5 m wall.", "NPC's own."}},
        {"Three. Of. Them.", {"Three.", "Of.", "Them."}},
    };
    for (const auto& k : cases) EXPECT_EQ(sentencesOf(k.text), k.sentences) << k.text;
}

// A complete sentence starts with a capital letter and ends with a full stop.
bool complete(const std::string& sentence) {
    // The cast to unsigned char keeps std::isupper defined for characters outside ASCII. An empty
    // sentence is never complete.
    return !sentence.empty() && std::isupper(static_cast<unsigned char>(sentence.front())) &&
           sentence.back() == '.';
}

// The text after the label is split into the suit sentence and then one or two card sentences, and
// each must be complete.
TEST(ProseShape, EveryCardIsOneOrTwoCompleteSentences) {
    Harness run("");
    for (int number = 1; number <= 54; ++number) {
        nextCardIs(run.program, number);
        const std::string text = drawMotivationCard(run.program);
        const std::size_t label = text.find(": ");
        ASSERT_NE(label, std::string::npos) << number;
        const std::vector<std::string> all = sentencesOf(text.substr(label + 2));
        // The suit sentence comes first and is one sentence of its own.
        ASSERT_GE(all.size(), 2u) << number << ": " << text;
        EXPECT_TRUE(complete(all[0])) << number << ": " << all[0];
        const std::vector<std::string> card(all.begin() + 1, all.end());
        EXPECT_LE(card.size(), 2u) << number << ": " << text;
        const bool mildCuriosity = number >= 41 && number <= 43;  // ends without a full stop
        for (std::size_t i = 0; i < card.size(); ++i) {
            const bool last = i + 1 == card.size();
            // For the mild-curiosity cards the missing full stop is added before the check. The
            // conditional yields a temporary string in both branches, and binding it to a const
            // reference keeps it alive for the loop body.
            const std::string& sentence = mildCuriosity && last ? card[i] + "." : card[i];
            EXPECT_TRUE(complete(sentence)) << number << ": " << card[i];
        }
    }
}

// relations holds one affinity and enmity value per level from 0 to 6. totals holds the dice
// totals that reach the same levels with the character's default experience key.
TEST(ProseShape, EveryScaleTextIsALabelAndOneOrTwoSentences) {
    // Affinity and enmity values, and dice totals for power and influence, of levels 0 to 6.
    const float relations[7] = {0, 3, 5, 7, 9, 11, 12};
    const int totals[7] = {2, 6, 8, 9, 10, 11, 12};
    for (int level = 0; level <= 6; ++level) {
        Harness run("");
        Character& c = run.program.state.character;
        c.affinity = relations[level];
        c.enmity = relations[level];
        run.program.state.seed = seedForTotals(totals[level], totals[level]);
        rollRelationScales(run.program);
        const std::string prefix[2] = {std::to_string(level), std::to_string(-level)};
        for (const std::string* text :
             {&c.affinityText, &c.enmityText, &c.powerText, &c.influenceText}) {
            // Enmity levels carry a minus sign. For level 0, -level is still the integer 0, so the
            // prefix reads 0.
            const std::string& number = text == &c.enmityText ? prefix[1] : prefix[0];
            ASSERT_EQ(text->rfind(number + " ", 0), 0u) << *text;
            // After the number and the blank, the short label counts as the first sentence. A text
            // has two sentences when one descriptive sentence follows the label, and three when
            // two follow it.
            const std::vector<std::string> all = sentencesOf(text->substr(number.size() + 1));
            // The short label is the first sentence; one or two descriptive ones follow.
            EXPECT_TRUE(all.size() == 2 || all.size() == 3) << all.size() << ": " << *text;
            for (const std::string& sentence : all)
                EXPECT_TRUE(complete(sentence)) << *text << "\n  " << sentence;
        }
    }
}

}  // namespace
}  // namespace zel
