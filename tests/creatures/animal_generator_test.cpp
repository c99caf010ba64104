/*
 * Tests the creature tools reached from the utilities menu: the terrain and behaviour tables read
 * from the rules data, the menu and question screens, the behaviour profiles, the statistic
 * tables, and whole statistic rolls of the animal generator and the Ruzezivodazu. A copy of the
 * program's random generator lets a test search for the seed whose next draws give the dice it
 * needs, put that seed in state.seed, and check through seedAfter how many draws a routine spent.
 * The Creatures fixture builds each program from the state of a fully started run, on a headless
 * platform that replays the keys the test gives. Animal adds a Grazer whose profile is already
 * applied. Each begin call replaces the fixture's platform and program, so a reference from an
 * earlier call must not be used after the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/rules_data.h"
#include "creatures/creatures.h"
#include "scenario.h"

namespace zel {
namespace {

// The program's random generator, so that a test can choose the seed whose next draws
// give the dice it needs.
float nextDraw(std::uint32_t& seed) {
    // A linear congruential step: the seed becomes (seed × 16598013 + 12820163) mod 2^24. The
    // product is taken in 64 bits so it cannot wrap before the modulus. The new seed is written
    // back through the reference, so repeated calls chain draws.
    seed = static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * 16598013u + 12820163u) %
                                      16777216u);
    // The draw is the new seed over 2^24, so it lies in [0, 1) and each seed yields exactly one
    // next draw; the tests compare values derived from these draws exactly.
    return static_cast<float>(static_cast<double>(seed) / 16777216.0);
}
// Takes the seed by value, so the caller's seed stays put, and returns the first count draws;
// tests use it to recompute the dice a routine should have rolled.
std::vector<float> drawsFrom(std::uint32_t seed, int count) {
    std::vector<float> draws;
    for (int i = 0; i < count; ++i) draws.push_back(nextDraw(seed));
    return draws;
}
// Tries seeds 0, 1, 2 … in turn and returns the smallest one whose first count draws satisfy
// wanted, so a test gets the same seed on every run. A rare condition can walk through most of the
// 2^24 seeds. The predicate sees only count draws and must not index past them.
std::uint32_t seedWhere(int count, const std::function<bool(const std::vector<float>&)>& wanted) {
    for (std::uint32_t seed = 0; seed < 16777216u; ++seed)
        if (wanted(drawsFrom(seed, count))) return seed;
    // A non-fatal failure: the test goes on with seed 0, so its later expectations run and fail
    // rather than being skipped.
    ADD_FAILURE() << "no seed gives the wanted draws";
    return 0;
}
// The seed after `count` draws.
std::uint32_t seedAfter(std::uint32_t seed, int count) {
    // Advances a copy of the seed. A test compares the result with state.seed after a routine to
    // prove that exactly count draws were spent, e.g. seedAfter(seed, 5) for one point draw and
    // four skill draws.
    for (int i = 0; i < count; ++i) nextDraw(seed);
    return seed;
}
// Turns a draw into a face from 1 to 6 as floor(6 × draw) + 1; e.g. 0.706 gives floor(4.236) + 1 =
// 5, the first die in the NumberAppearingByPack note.
int die(float draw) { return static_cast<int>(std::floor(6 * draw)) + 1; }

// Builds an 80-column row with text starting at the 1-based column, so column 23 puts it at index
// 22. Column must be at least 1, and the row stays 80 wide only while column − 1 + text length is
// at most 80.
std::string rowWith(int column, const std::string& text) {
    std::string row(80, ' ');
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}
// The whole-screen comparisons expect each empty row as 80 spaces, not as an empty string.
const std::string BLANK_ROW(80, ' ');

// A started program (tables loaded) on a platform with its own keys, entered the way
// main-menu item 3 enters the creature tools.
struct Creatures : ::testing::Test {
    // A temporary working directory for each test, holding the options the constructor writes.
    testing::TempWorkDir dir;
    // Held by pointer so that begin can replace it. Declared before p, so the program is destroyed
    // before the platform it was built on.
    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Program> p;

    // Writes the options before any program is made, so they are present when begin or a test's
    // run starts one.
    Creatures() { dir.writeDefaultOptions(); }

    // Runs a keyless start to completion so that start-up fills the tables, then makes a new
    // platform that replays keys and a program on that platform. It copies the started state in
    // and clears the screen, so rows read from 1 begin blank. parseKeyScript's result is
    // dereferenced, so keys must be a script it accepts.
    Program& begin(const std::string& keys) {
        testing::Run start("");
        start.go();
        platform = std::make_unique<HeadlessPlatform>(*parseKeyScript(keys));
        p = std::make_unique<Program>(*platform);
        p->state = start.program.state;
        // The starting indent is 22; the Ruzezivodazu run in RuzezivodazuQuestions ends with 16.
        p->state.menu.indent = 22;
        p->state.menu.creatureMode = true;
        p->console.clearScreen();
        return *p;
    }
    // Runs a routine that ends by restarting (or runs out of keys).
    template <class F>
    void untilRestart(F routine) {
        // runStep returns when the routine restarts or the scripted keys run out, leaving the
        // program's state and the platform's screens for the test to inspect.
        testing::runStep(*p, routine);
    }
    // Rows are numbered from 1, and the text comes from the console's current page.
    std::string row(int r) { return p->console.rowText(r); }
    // Returns each row from 1 to 25, top to bottom, whose text contains the given text anywhere.
    std::vector<int> rowsContaining(const std::string& text) {
        std::vector<int> rows;
        for (int r = 1; r <= 25; ++r)
            if (row(r).find(text) != std::string::npos) rows.push_back(r);
        return rows;
    }
};

// --- Rules data ---

TEST_F(Creatures, TerrainTableFromTheRulesData) {
    // Each movement-cell string holds six three-character cells, one per die face: Clear's "W  W
    // W  W  W+2F-6" gives W+2 on a 5 and F-6 on a 6, as MovementCellOfTheDie checks.
    Program& pr = begin("");
    loadTerrainTable(pr);
    struct Row {
        const char* name;
        float type, size;
        const char* cells;
    } rows[] = {
        {"Clear", 3, 0, "W  W  W  W  W+2F-6"},
        {"Plain or Prairie", 4, 0, "W  W  W  W+2W+4F-6"},
        {"Desert (hot or cold)", 3, -3, "W  W  W  W  F-4F-6"},
        {"Hills, Foothills", 0, 0, "W  W  W  W+2F-4F-6"},
        {"Mountain, Alpine", 0, 0, "W  W  W  F-2F-4F-6"},
        {"Forest", -4, -4, "W  W  W  W  F-4F-6"},
        {"Woods", -2, -1, "W  W  W  W  W  F-6"},
        {"Jungle", -4, -3, "W  W  W  W  W+2F-6"},
        {"Rainforest", -2, -2, "W  W  W  W+2W+4F-6"},
        {"Rough, Broken", -3, -3, "W  W  W  W+2F-4F-6"},
        {"Swamp, Marsh", -2, 4, "S-6A+2W  W  F-4F-6"},
        {"Beach, Shore", 3, 2, "S+1A+2W  W  F-4F-6"},
        {"River, Riverbank", 1, 1, "S-4A  W  W  W  F-6"},
        {"Ocean shallows", 4, 1, "S+4S+2S  S  F-4F-6"},
        {"Open ocean", 4, -4, "S+6S+4S+2S  F-4F-6"},
        {"Deep ocean", 4, 2, "S+8S+6S+4S+2S  S-2"},
        {"Marsh, Wetland", 0, -1, "S-6A+2W  W  F-4F-6"},
        {"Sea Cavern", -2, 0, "S+8S+6S+4S+2S  S-2"},
        {"Sargasso, Seaweed", -4, -2, "S+4S+2S  S  F-4F-6"},
        {"Ruins, Old City", -3, 0, "W  W  W  W  W+2F-6"},
        {"Cavern", -4, 1, "W  W  W  W  W+2F-6"},
        {"Crevasse, Abyss", -1, -3, "W  W  W  W  W+2F-6"},
        {"Crater Hollow", 0, -1, "W  W  W  W  W+2F-6"},
    };
    // Index 0 plus the 23 terrains: the table is 1-based, and its row 0 stays empty.
    ASSERT_EQ(pr.state.terrains.rows.size(), 24u);
    for (int i = 1; i <= 23; ++i) {
        const TerrainRow& t = pr.state.terrains.rows[static_cast<std::size_t>(i)];
        const Row& want = rows[i - 1];
        std::string padded = want.name;
        // Names are stored padded with spaces to 20 characters; "Desert (hot or cold)" is exactly
        // 20 long, so nothing is cut.
        padded.resize(20, ' ');
        EXPECT_EQ(t.name, padded) << i;
        EXPECT_EQ(t.typeModifier, want.type) << i;
        EXPECT_EQ(t.sizeModifier, want.size) << i;
        EXPECT_EQ(t.movementCells, want.cells) << i;
    }
    EXPECT_EQ(pr.state.terrains.rows[0].name, "");
    // Loading the table raises no dialog.
    EXPECT_TRUE(platform->dialogs().empty());
}

// The order array lists row numbers sorted by first letter only and keeps table order within a
// letter. Clear, row 1, precedes Cavern, row 21, and Crevasse precedes Crater Hollow.
TEST_F(Creatures, TerrainListOrderByFirstLetterOnly) {
    Program& pr = begin("");
    loadTerrainTable(pr);
    const char* list[] = {"Beach, Shore",
                          "Clear",
                          "Cavern",
                          "Crevasse, Abyss",
                          "Crater Hollow",
                          "Desert (hot or cold)",
                          "Deep ocean",
                          "Forest",
                          "Hills, Foothills",
                          "Jungle",
                          "Mountain, Alpine",
                          "Marsh, Wetland",
                          "Ocean shallows",
                          "Open ocean",
                          "Plain or Prairie",
                          "Rainforest",
                          "Rough, Broken",
                          "River, Riverbank",
                          "Ruins, Old City",
                          "Swamp, Marsh",
                          "Sea Cavern",
                          "Sargasso, Seaweed",
                          "Woods"};
    for (int n = 1; n <= 23; ++n) {
        // order holds row numbers as floats and is itself indexed from 1, so entry n is converted
        // to a row index. Trailing padding is then dropped before the name is compared with the
        // plain names.
        const float row = pr.state.terrains.order[static_cast<std::size_t>(n)];
        std::string name = pr.state.terrains.rows[static_cast<std::size_t>(row)].name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        EXPECT_EQ(name, list[n - 1]) << n;
    }
}

// restoreData moves the data cursor to a label. Each readDataText then yields the next entry as
// its number right-aligned in two characters, a space and the name, e.g. " 7 Grazer". Lists 1 to 4
// serve the diets H, O, C and S in BehaviourRollOnTheDietList.
TEST_F(Creatures, BehaviourListsInTheRulesData) {
    Program& pr = begin("");
    const char* lists[4][13] = {
        {"Filter", "Filter", "Intermitent", "Intermitent", "Intermitent", "Intermitent", "Grazer",
         "Grazer", "Grazer", "Grazer", "Grazer", "Grazer", "Grazer"},
        {"Gatherer", "Eater", "Gatherer", "Eater", "Gatherer", "Hunter", "Hunter", "Hunter",
         "Gatherer", "Eater", "Hunter", "Gatherer", "Gatherer"},
        {"Pouncer", "Siren", "Pouncer", "Killer", "Trapper", "Pouncer", "Chaser", "Chaser",
         "Chaser", "Killer", "Chaser", "Siren", "Chaser"},
        {"Carrion-Eater", "Reducer", "Hijacker", "Carrion-Eater", "Intimidator", "Reducer",
         "Carrion-Eater", "Reducer", "Hijacker", "Intimidator", "Reducer", "Hijacker",
         "Intimidator"},
    };
    for (int l = 0; l < 4; ++l) {
        restoreData(pr, "BehaviourTable" + std::to_string(l + 1));
        for (int n = 1; n <= 13; ++n) {
            const std::string number = n < 10 ? " " + std::to_string(n) : std::to_string(n);
            EXPECT_EQ(readDataText(pr), number + " " + lists[l][n - 1]) << l << " " << n;
        }
    }
}

// --- Utilities menu and the generator's questions ---

TEST_F(Creatures, UtilitiesMenuRows) {
    // Key 3 opens the utilities menu, and the run then ends for lack of keys with status 0. The
    // full 25-row screen is compared, so any extra text, even on an otherwise blank row, fails.
    zel::testing::Run run("3");
    EXPECT_EQ(run.go(), 0);
    const auto& screen = run.lastScreen();
    for (int r = 1; r <= 25; ++r) {
        std::string expected = BLANK_ROW;
        if (r == 1) expected = rowWith(23, "Z E L  R P G  U t i l i t i e s");
        if (r == 6) expected = rowWith(23, "   1. Animal Generator");
        if (r == 8) expected = rowWith(23, "   2. Ruzezivodazu");
        EXPECT_EQ(screen[static_cast<std::size_t>(r - 1)], expected) << "row " << r;
    }
}

// "0", a letter, an arrow and "q" all leave the utilities menu for the main menu. The main menu's
// title row is the same as the utilities title, and its row 4 names character generation.
// lastScreen indexes are 0-based, so [3] is row 4.
TEST_F(Creatures, UtilitiesMenuKeys) {
    const std::string mainTitle = rowWith(23, "Z E L  R P G  U t i l i t i e s");
    for (const char* keys : {"30", "3x", "3{Up}", "3q"}) {
        zel::testing::Run run(keys);
        run.go();
        EXPECT_EQ(run.lastScreen()[0], mainTitle) << keys;
        EXPECT_EQ(run.lastScreen()[3], rowWith(23, "   1. Character Generation")) << keys;
    }
    // The animal generator asks for the world size; the Ruzezivodazu for the movement.
    for (const char* keys : {"31", "35", "39"}) {
        zel::testing::Run run(keys);
        run.go();
        // [9] and [11] are rows 10 and 12: the generator's title in column 19 and the world-size
        // question in column 17.
        EXPECT_EQ(run.lastScreen()[9], rowWith(19, "Z E L  R P G  Animal Generator")) << keys;
        EXPECT_EQ(run.lastScreen()[11], rowWith(17, "World Size, (S)mall, (M)edium, (L)arge"))
            << keys;
    }
    // The Ruzezivodazu shows the same title but skips the world size, leaving rows 11 and 12
    // blank, and asks for the movement on row 13 from column 20.
    zel::testing::Run ruz("32");
    ruz.go();
    EXPECT_EQ(ruz.lastScreen()[9], rowWith(19, "Z E L  R P G  Animal Generator"));
    EXPECT_EQ(ruz.lastScreen()[10], BLANK_ROW);
    EXPECT_EQ(ruz.lastScreen()[11], BLANK_ROW);
    EXPECT_EQ(ruz.lastScreen()[12], rowWith(20, " (W)alking, (S)wimming or (F)lying"));
}

// showUtilitiesMenu stores the choice as a float mode and returns true. Key 1 becomes 3 and key 2
// becomes 7, the modes the Animal fixture and ProfileDigitsAndPack use; 5 and 8 keep their own
// number. A false return chooses nothing.
TEST_F(Creatures, MenuKeysBecomeGeneratorModes) {
    const std::pair<const char*, float> cases[] = {{"1", 3}, {"2", 7}, {"5", 5}, {"8", 8}};
    for (const auto& [key, mode] : cases) {
        Program& pr = begin(key);
        EXPECT_TRUE(showUtilitiesMenu(pr)) << key;
        EXPECT_EQ(pr.state.menu.menuChoice, mode) << key;
        EXPECT_TRUE(pr.state.menu.creatureMode) << key;
    }
    // "0" and every key that is no digit choose no generator.
    for (const char* key : {"0", "x"}) EXPECT_FALSE(showUtilitiesMenu(begin(key))) << key;
}

// The list's top row is searched for because its position depends on what was printed and scrolled
// before it. ASSERT_LT keeps every expected row inside the screen.
TEST_F(Creatures, TerrainListScreen) {
    zel::testing::Run run("31M");
    run.go();
    const auto& screen = run.lastScreen();
    // Each third name ends in column 80, so its zone step already breaks the line and
    // the line end after it leaves an empty row.
    const char* expected[] = {
        " 1. Beach, Shore             2. Clear                    3. Cavern              ",
        "",
        " 4. Crevasse, Abyss          5. Crater Hollow            6. Desert (hot or cold)",
        "",
        " 7. Deep ocean               8. Forest                   9. Hills, Foothills    ",
        "",
        "10. Jungle                  11. Mountain, Alpine        12. Marsh, Wetland      ",
        "",
        "13. Ocean shallows          14. Open ocean              15. Plain or Prairie    ",
        "",
        "16. Rainforest              17. Rough, Broken           18. River, Riverbank    ",
        "",
        "19. Ruins, Old City         20. Swamp, Marsh            21. Sea Cavern          ",
        "",
        "22. Sargasso, Seaweed       23. Woods                                           ",
        "",
        "",  // the entry line: one blank, then the typed number
    };
    // The loop's rfind at position 0 can only match at the start of a row, so it is a starts-with
    // test.
    std::size_t first = 0;
    while (first < screen.size() && screen[first].rfind(" 1. Beach", 0) != 0) ++first;
    ASSERT_LT(first + std::size(expected), screen.size());
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // An empty literal stands for a whole blank row of 80 spaces.
        const std::string want = *expected[i] ? expected[i] : BLANK_ROW;
        EXPECT_EQ(screen[first + i], want) << i;
    }
    // Directly above the list there is one blank row, and above that the world-size question.
    EXPECT_EQ(screen[first - 1], BLANK_ROW);
    EXPECT_EQ(screen[first - 2], rowWith(17, "World Size, (S)mall, (M)edium, (L)arge"));
}

// Key 1 enters the generator and the case's key answers the world size. "2{Enter}" types list
// number 2, "H" is left for a later question, and then the keys run out.
TEST_F(Creatures, WorldSizeKeys) {
    struct Case {
        const char* key;
        float modifier;
        const char* text;
    } cases[] = {{"S", 1, "Small World"},
                 {"s", 1, "Small World"},
                 {"L", -1, "Large World"},
                 {"M", 0, "Medium sized World"},
                 {"7", 0, "Medium sized World"}};
    // Lower and upper case S are the same. Any key other than S or L, such as "7", gives the
    // medium world with modifier 0; small adds 1 and large subtracts 1.
    for (const Case& c : cases) {
        Program& pr = begin(std::string("1") + c.key + "2{Enter}H");
        untilRestart([&] {
            if (showUtilitiesMenu(pr)) runAnimalGenerator(pr);
        });
        EXPECT_EQ(pr.state.animal.worldModifier, c.modifier) << c.key;
        EXPECT_EQ(pr.state.animal.worldText, c.text) << c.key;
        EXPECT_EQ(pr.state.animal.terrainName, "Clear") << c.key;  // list number 2
    }
}

// The typed value is a position in the first-letter list, not a table row: 1 is Beach, Shore (row
// 12) and 23 is Woods (row 7). A fraction such as 22.6 still picks entry 23.
TEST_F(Creatures, TypedTerrainNumbers) {
    struct Case {
        float typed;
        const char* name;
        float type, size;
    } cases[] = {
        {2, "Clear", 3, 0},    {1, "Beach, Shore", 3, 2}, {20, "Swamp, Marsh", -2, 4},
        {23, "Woods", -2, -1}, {22.6f, "Woods", -2, -1},  {6, "Desert (hot or cold)", 3, -3},
    };
    for (const Case& c : cases) {
        Program& pr = begin("");
        loadTerrainTable(pr);
        const std::uint32_t seed = pr.state.seed;
        chooseTerrain(pr, c.typed);
        EXPECT_EQ(pr.state.animal.terrainName, c.name) << c.typed;
        EXPECT_EQ(pr.state.animal.typeModifier, c.type) << c.typed;
        EXPECT_EQ(pr.state.animal.sizeModifier, c.size) << c.typed;
        EXPECT_EQ(pr.state.seed, seed) << c.typed;  // nothing drawn
    }
}

TEST_F(Creatures, TerrainNumbersOffTheListDrawOne) {
    // A draw just below 5/23 picks list entry 5, "Crater Hollow".
    const std::uint32_t seed =
        seedWhere(1, [](const std::vector<float>& d) { return std::floor(23 * d[0]) == 4; });
    for (float typed : {0.0f, 24.0f, 23.4f, 100.0f, -3.0f, 0.4f, 0.5f}) {
        Program& pr = begin("");
        loadTerrainTable(pr);
        pr.state.seed = seed;
        chooseTerrain(pr, typed);
        EXPECT_EQ(pr.state.animal.terrainName, "Crater Hollow") << typed;
        EXPECT_EQ(pr.state.seed, seedAfter(seed, 1)) << typed;
        EXPECT_TRUE(platform->dialogs().empty()) << typed;
    }
}

// chooseTerrain with a list number spends no draw, so the seed set afterwards makes
// rollMovementCell's die come from the first draw. Die d picks the d-th three-character cell: its
// first character is the letter and the rest the modifier, with blank meaning 0. E.g. Deep ocean,
// entry 7, on a 6 gives "S-2", letter S and modifier −2.
TEST_F(Creatures, MovementCellOfTheDie) {
    struct Case {
        float listNumber;
        int die;
        const char* cell;
        const char* letter;
        float modifier;
    } cases[] = {
        {20, 1, "S-6", "S", -6},                                                 // Swamp, Marsh
        {20, 2, "A+2", "A", 2},  {20, 3, "W  ", "W", 0}, {2, 5, "W+2", "W", 2},  // Clear
        {2, 6, "F-6", "F", -6},  {7, 5, "S  ", "S", 0},                          // Deep ocean
        {7, 6, "S-2", "S", -2},
    };
    for (const Case& c : cases) {
        Program& pr = begin("");
        loadTerrainTable(pr);
        chooseTerrain(pr, c.listNumber);
        // The seed is searched per case, so the die face is fixed whatever the terrain.
        pr.state.seed =
            seedWhere(1, [&](const std::vector<float>& d) { return die(d[0]) == c.die; });
        // A leftover word that rollMovementCell must clear.
        pr.state.animal.movementWord = "left over";
        rollMovementCell(pr);
        const AnimalState& a = pr.state.animal;
        EXPECT_EQ(a.movementDie, c.die) << c.cell;
        EXPECT_EQ(a.movementCell, c.cell) << c.cell;
        EXPECT_EQ(a.movementLetter, c.letter) << c.cell;
        EXPECT_EQ(a.movementModifier, c.modifier) << c.cell;
        EXPECT_EQ(a.movementWord, "") << c.cell;
    }
}

// A known letter sets its word and returns true; an unknown or empty letter returns false and
// leaves the word empty.
TEST_F(Creatures, MovementWords) {
    struct Case {
        const char* letter;
        bool known;
        const char* word;
        float sizeModifier;
    } cases[] = {{"W", true, "walking", 4},
                 {"S", true, "swimming", 4},
                 {"F", true, "flying", 0},  // flyers lose the terrain's size modifier
                 {"A", true, "amphibious", 4},
                 {"X", false, "", 4},
                 {"", false, "", 4}};
    for (const Case& c : cases) {
        Program& pr = begin("");
        pr.state.animal.movementLetter = c.letter;
        pr.state.animal.sizeModifier = 4;
        EXPECT_EQ(nameMovement(pr), c.known) << c.letter;
        EXPECT_EQ(pr.state.animal.movementWord, c.word) << c.letter;
        EXPECT_EQ(pr.state.animal.sizeModifier, c.sizeModifier) << c.letter;
    }
}

// rollBehaviour spends three draws. The first gives the diet number floor(4 × draw) + 1, the next
// two add floor(6 × draw) each, and the roll is their sum + 2 + typeModifier, held within 1 to 13.
// E.g. a Herbivore with type 3 and dice values summing to 2 rolls 7, entry 7 of list 1, Grazer.
// The diet key picks the list (H 1, O 2, C 3, S 4) and is replaced by its word.
TEST_F(Creatures, BehaviourRollOnTheDietList) {
    struct Case {
        const char* dietKey;
        float typeModifier;
        int diceSum;  // of the two floor(6 x draw) values
        float roll;
        const char* entry;
        const char* dietWord;
    } cases[] = {
        {"O", 4, 10, 13, "13 Gatherer", "Omnivore"},  // Ocean shallows: 16 is cut to 13
        {"C", -4, 0, 1, " 1 Pouncer", "Carnivore"},   // Forest: -2 is raised to 1
        {"H", 3, 2, 7, " 7 Grazer", "Herbivore"},
        {"H", 3, 5, 10, "10 Grazer", "Herbivore"},
        {"S", 0, 3, 5, " 5 Intimidator", "Scavenger"},
        {"S", -2, 10, 10, "10 Intimidator", "Scavenger"},
    };
    for (const Case& c : cases) {
        Program& pr = begin("");
        // Only draws 2 and 3 are constrained. The first draw is free, and the diet number is
        // recomputed from it below.
        const std::uint32_t seed = seedWhere(3, [&](const std::vector<float>& d) {
            return std::floor(6 * d[1]) + std::floor(6 * d[2]) == c.diceSum;
        });
        pr.state.seed = seed;
        pr.state.animal.dietWord = c.dietKey;
        pr.state.animal.typeModifier = c.typeModifier;
        rollBehaviour(pr);
        const AnimalState& a = pr.state.animal;
        EXPECT_EQ(a.behaviourRoll, c.roll) << c.entry;
        EXPECT_EQ(a.behaviour, c.entry) << c.entry;
        EXPECT_EQ(a.dietWord, c.dietWord) << c.entry;
        // The diet number is the first draw, whatever the diet key.
        EXPECT_EQ(a.dietNumber, std::floor(4 * drawsFrom(seed, 1)[0]) + 1) << c.entry;
    }
}

TEST_F(Creatures, DietQuestionAndBehaviourLine) {
    // A digit and an arrow are read again without a new prompt; "h" counts as "H".
    Program& pr = begin("5{Up}h");
    // Dice values summing to 2 with type 3 give behaviour roll 7, Grazer, as in
    // BehaviourRollOnTheDietList.
    pr.state.seed = seedWhere(3, [](const std::vector<float>& d) {
        return std::floor(6 * d[1]) + std::floor(6 * d[2]) == 2;
    });
    AnimalState& a = pr.state.animal;
    a.terrainName = "Clear";
    a.typeModifier = 3;
    a.movementLetter = "W";
    a.movementWord = "walking";
    a.movementModifier = 2;  // cell "W+2" of die 5
    askDietAndBehaviour(pr);
    // The prompt starts with the terrain and the movement word. The stored behaviour and diet then
    // lose the roll number and the key.
    EXPECT_EQ(row(1),
              rowWith(1, " Clear, walking (H)erbivore, (O)mnivore, (C)arnivore, (S)cavenger"));
    EXPECT_EQ(row(2), BLANK_ROW);
    // One blank printed, one leading the entry.
    EXPECT_EQ(row(3), rowWith(1, " Clear  7 Grazer, Size DM 2"));
    // Three keys give three captured screens, all alike, so neither the digit nor the arrow
    // printed anything.
    ASSERT_EQ(platform->screens().size(), 3u);
    EXPECT_EQ(platform->screens()[1], platform->screens()[0]);
    EXPECT_EQ(platform->screens()[2], platform->screens()[0]);
    EXPECT_EQ(a.behaviour, "Grazer");
    EXPECT_EQ(a.dietWord, "Herbivore");
    EXPECT_EQ(a.movementWord, "");  // walkers are not called walking in the texts

    // A second begin replaces the platform and program, so row() now reads this program's page,
    // and pr is not used again.
    Program& ten = begin("H");
    ten.state.seed = seedWhere(3, [](const std::vector<float>& d) {
        return std::floor(6 * d[1]) + std::floor(6 * d[2]) == 5;
    });
    ten.state.animal.terrainName = "Clear";
    ten.state.animal.typeModifier = 3;
    ten.state.animal.movementLetter = "S";
    ten.state.animal.movementWord = "swimming";
    ten.state.animal.sizeModifier = -4;
    askDietAndBehaviour(ten);
    // Dice values summing to 5 with type 3 give roll 10. The size DM prints −4 with no blank
    // before the sign, where the positive 2 above had one.
    EXPECT_EQ(row(3), rowWith(1, " Clear 10 Grazer, Size DM-4"));
    EXPECT_EQ(ten.state.animal.movementWord, "swimming");
}

TEST_F(Creatures, RuzezivodazuQuestions) {
    // "x" at the movement question asks again, three columns further left; "A" is taken
    // although the question does not offer it; "z" at the kind question asks again.
    Program& pr = begin("2xAzKGX");
    // Key 2 chooses the Ruzezivodazu; after the movement and kind answers, G answers the size
    // question and X the speed question, then the keys run out.
    untilRestart([&] {
        if (showUtilitiesMenu(pr)) runAnimalGenerator(pr);
    });
    const auto& screens = platform->screens();
    ASSERT_GE(screens.size(), 7u);
    // Before the fourth key: both movement questions.
    const auto& moving = screens[3];
    // screens[k] is the screen captured before key k + 1 is read. The re-asked movement question
    // sits on row 16, three rows below the first.
    EXPECT_EQ(moving[12], rowWith(20, " (W)alking, (S)wimming or (F)lying"));
    EXPECT_EQ(moving[13], BLANK_ROW);
    EXPECT_EQ(moving[14], BLANK_ROW);
    EXPECT_EQ(moving[15], rowWith(17, " (W)alking, (S)wimming or (F)lying"));
    EXPECT_EQ(moving[16], BLANK_ROW);
    EXPECT_EQ(moving[17], rowWith(17, " (C)haser, (K)iller, (P)ouncer"));
    const auto& sizing = screens[5];
    EXPECT_EQ(sizing[19], rowWith(17, " (C)haser, (K)iller, (P)ouncer"));
    EXPECT_EQ(sizing[21], rowWith(17, " (S)mall, (M)edium, (L)arge, (X)tra Large, (G)odzilla"));
    // The speed question's line end on row 24 scrolls the screen by one row.
    const auto& speeding = screens[6];
    EXPECT_EQ(speeding[20], rowWith(17, " (S)mall, (M)edium, (L)arge, (X)tra Large, (G)odzilla"));
    EXPECT_EQ(speeding[21], BLANK_ROW);
    EXPECT_EQ(speeding[22], rowWith(17, " (S)low, (M)edium, (F)ast, (V)ery fast, (X)tremly fast"));
    EXPECT_EQ(speeding[23], BLANK_ROW);

    // Mode 7 and indent 16 are where the run ends. The Killer is a Carnivore with diet number 3,
    // and G gives size modifier 20. The speed is the Killer's −3 plus the X key's +6. The world,
    // the terrain and the movement and type modifiers end empty or zero, and the pack is 1.
    const AnimalState& a = pr.state.animal;
    const BehaviourProfile& b = pr.state.behaviour;
    EXPECT_EQ(pr.state.menu.menuChoice, 7);
    EXPECT_EQ(pr.state.menu.indent, 16);
    EXPECT_EQ(a.movementWord, "amphibious");
    EXPECT_EQ(a.behaviour, "Killer");
    EXPECT_EQ(pr.state.character.title, "Killer");
    EXPECT_EQ(a.dietWord, "Carnivore");
    EXPECT_EQ(a.dietNumber, 3);
    EXPECT_EQ(a.sizeModifier, 20);
    EXPECT_EQ(b.speedModifier, -3 + 6);
    EXPECT_EQ(a.worldText, "");
    EXPECT_EQ(a.terrainName, "");
    EXPECT_EQ(a.movementModifier, 0);
    EXPECT_EQ(a.typeModifier, 0);
    EXPECT_EQ(pr.state.character.pack, 1);
}

// Each speed modifier is the Chaser's −2 plus the key's change: S −2, M 0, F +2, V +4, X +6. A "7"
// at either question counts as medium.
TEST_F(Creatures, RuzezivodazuSizeAndSpeedKeys) {
    struct Case {
        const char* size;
        float sizeModifier;
        const char* speed;
        float speedModifier;  // the Chaser's -2 and the key's change
    } cases[] = {{"S", -2, "S", -4}, {"M", 0, "M", -2}, {"L", 2, "F", 0},
                 {"X", 6, "V", 2},   {"G", 20, "X", 4}, {"7", 0, "7", -2}};
    for (const Case& c : cases) {
        Program& pr = begin(std::string("2WC") + c.size + c.speed);
        untilRestart([&] {
            if (showUtilitiesMenu(pr)) runAnimalGenerator(pr);
        });
        EXPECT_EQ(pr.state.animal.sizeModifier, c.sizeModifier) << c.size;
        EXPECT_EQ(pr.state.behaviour.speedModifier, c.speedModifier) << c.speed;
    }
    // A Ruzezivodazu flyer keeps the size key's modifier.
    Program& pr = begin("2FPL ");
    // F flies, P is a Pouncer, L is large and the blank speed key changes nothing. The speed is
    // therefore the Pouncer's −4 plus the +2 and minimum 2 a flyer gets in SpeedRulesOfMovement.
    untilRestart([&] {
        if (showUtilitiesMenu(pr)) runAnimalGenerator(pr);
    });
    EXPECT_EQ(pr.state.animal.sizeModifier, 2);
    EXPECT_EQ(pr.state.behaviour.minimumSpeedRoll, 2);
    EXPECT_EQ(pr.state.behaviour.speedModifier, -4 + 2);
}

// --- Behaviour profile ---

TEST_F(Creatures, BehaviourProfiles) {
    // Each row lists one behaviour's thirteen profile values in the order of the got array below,
    // compared as exact floats.
    struct Row {
        const char* name;
        float ins, pac, str, dex, end, spd, min, att, flt, athletics, recon, survival, melee;
    } rows[] = {
        {"Carrion-Eater", 2, 0, 0, 0, 0, -3, 1, 11, 7, 0, 0, 0, 0},
        {"Chaser", 2, 2, 0, 4, 0, -2, 2, 2, 5, 1, 0, 0, 0},
        {"Eater", 0, 2, 0, 0, 4, -3, 1, 5, 4, 0, 0, 0, 0},
        {"Filter", 0, 0, 0, 0, 4, -5, 0, 10, 5, 0, 0, 0, 0},
        {"Gatherer", 0, 2, 0, 0, 0, -3, 1, 9, 7, 0, 1, 0, 0},
        {"Grazer", 2, 4, 0, 0, 0, -2, 2, 8, 6, 0, 0, 0, 0},
        {"Hijacker", 0, 2, 2, 0, 0, -4, 1, 7, 6, 0, 0, 0, 0},
        {"Hunter", 2, 0, 0, 0, 0, -4, 1, 6, 5, 0, 0, 1, 0},
        {"Intermitent", 0, 4, 0, 0, 0, -4, 1, 10, 4, 0, 0, 0, 0},
        {"Intimidator", 0, 0, 0, 0, 0, -4, 1, 11, 7, 0, 0, 0, 0},
        {"Killer", 4, -2, 0, 0, 0, -3, 1, 8, 7, 0, 0, 0, 4},
        {"Pouncer", 4, 0, 0, 4, 0, -4, 1, 2, 12, 1, 1, 0, 0},
        {"Reducer", 0, 4, 0, 0, 0, -4, 1, 10, 7, 0, 0, 0, 0},
        {"Siren", 0, -4, 0, 0, 0, -4, 0, 2, 4, 0, 0, 0, 0},
        {"Trapper", 0, -2, 0, 0, 0, -5, 0, 2, 5, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        const BehaviourRow* b = findBehaviour(r.name);
        ASSERT_NE(b, nullptr) << r.name;
        const float got[] = {b->instinctBonus,
                             b->packBonus,
                             b->strengthBonus,
                             b->dexterityBonus,
                             b->enduranceBonus,
                             b->speedModifier,
                             b->minimumSpeedRoll,
                             b->attackValue,
                             b->flightValue,
                             b->athletics,
                             b->recon,
                             b->survival,
                             b->melee};
        const float want[] = {r.ins, r.pac, r.str,       r.dex,   r.end,      r.spd,  r.min,
                              r.att, r.flt, r.athletics, r.recon, r.survival, r.melee};
        for (int k = 0; k < 13; ++k) EXPECT_EQ(got[k], want[k]) << r.name << " column " << k;
    }
    // findBehaviour matches the bare name exactly: a trailing space or the roll prefix from the
    // data list finds nothing, so the name must be passed without them.
    EXPECT_EQ(findBehaviour("Grazer "), nullptr);
    EXPECT_EQ(findBehaviour(" 7 Grazer"), nullptr);
}

// Only each sentence's opening words, its length in characters and its closing full stop are
// pinned, not the whole text.
TEST_F(Creatures, BehaviourSentences) {
    struct Sentence {
        const char* name;
        const char* begins;
        std::size_t length;
    } sentences[] = {
        {"Carrion-Eater", "It will wait for all other threats", 72},
        {"Chaser", "It kills its prey by attacking", 117},
        {"Eater", "It will eat anything it encounters", 57},
        {"Filter", "It passes its environment through its body", 153},
        {"Gatherer", "It will try to collect", 48},
        {"Grazer", "It moves from food source", 119},
        {"Hijacker", "It will try to steal", 82},
        {"Hunter", "It is an opportunistic predator", 156},
        {"Intermitent", "A plant eater that will not", 89},
        {"Intimidator", "It tries to establish its claim", 86},
        {"Killer", "It is possessed by a raw killing instinct", 79},
        {"Pouncer", "It will try to stalk and ambush its prey", 103},
        {"Reducer", "It will act constantly on all available food", 98},
        {"Siren", "It creates a lure to attract prey", 178},
        {"Trapper", "It will try to entrap its prey", 142},
    };
    for (const Sentence& s : sentences) {
        const std::string text = findBehaviour(s.name)->sentence;
        EXPECT_EQ(text.rfind(s.begins, 0), 0u) << s.name;
        EXPECT_EQ(text.size(), s.length) << s.name;
        EXPECT_EQ(text.back(), '.') << s.name;
    }
}

// Expected values are the profile row changed by the movement. A flyer gains 2 and has minimum 2
// (Grazer −2 to 0, Trapper −5 to −3). A swimmer loses 2 (Hunter −4 to −6, Filter −5 to −7).
// Walkers and amphibians keep the profile's speed, and the Hunter's minimum 1 becomes 0.5 for W, A
// and S.
TEST_F(Creatures, SpeedRulesOfMovement) {
    struct Case {
        const char* behaviour;
        const char* letter;
        float speedModifier, minimumSpeedRoll;
    } cases[] = {
        {"Grazer", "F", 0, 2},     {"Grazer", "W", -2, 2},    {"Hunter", "W", -4, 0.5f},
        {"Hunter", "A", -4, 0.5f}, {"Hunter", "S", -6, 0.5f}, {"Filter", "S", -7, 0.5f},
        {"Siren", "W", -4, 0},     {"Trapper", "F", -3, 2},
    };
    for (const Case& c : cases) {
        Program& pr = begin("");
        pr.state.animal.behaviour = c.behaviour;
        pr.state.animal.movementLetter = c.letter;
        const std::uint32_t seed = pr.state.seed;
        applyBehaviourProfile(pr);
        EXPECT_EQ(pr.state.behaviour.speedModifier, c.speedModifier) << c.behaviour << c.letter;
        EXPECT_EQ(pr.state.behaviour.minimumSpeedRoll, c.minimumSpeedRoll)
            << c.behaviour << c.letter;
        // The behaviour's name becomes the character's title, and its sentence becomes the
        // animal's description.
        EXPECT_EQ(pr.state.character.title, c.behaviour);
        EXPECT_EQ(pr.state.animal.description, findBehaviour(c.behaviour)->sentence);
        EXPECT_EQ(pr.state.seed, seedAfter(seed, 1)) << "every animal spends the Killer's draw";
    }
}

// The Killer's profile gives neither STR nor DEX, so the coin alone decides: a first draw below
// 0.5 adds 4 to STR, otherwise 4 goes to DEX.
TEST_F(Creatures, KillerCoin) {
    for (bool strength : {true, false}) {
        Program& pr = begin("");
        pr.state.seed =
            seedWhere(1, [&](const std::vector<float>& d) { return (d[0] < 0.5f) == strength; });
        pr.state.animal.behaviour = "Killer";
        pr.state.animal.movementLetter = "W";
        applyBehaviourProfile(pr);
        EXPECT_EQ(pr.state.behaviour.strengthBonus, strength ? 4 : 0);
        EXPECT_EQ(pr.state.behaviour.dexterityBonus, strength ? 0 : 4);
    }
    // Another behaviour gets nothing from the same draw.
    Program& pr = begin("");
    // The Hijacker's STR +2 comes from its profile row; the low draw adds nothing to it.
    pr.state.seed = seedWhere(1, [](const std::vector<float>& d) { return d[0] < 0.5f; });
    pr.state.animal.behaviour = "Hijacker";
    applyBehaviourProfile(pr);
    EXPECT_EQ(pr.state.behaviour.strengthBonus, 2);
    EXPECT_EQ(pr.state.behaviour.dexterityBonus, 0);
}

// --- Statistics ---

TEST_F(Creatures, ArmourTable) {
    // The tested rolls map 3 or less to armour 0, 4 to 5 to 1, 6 to 2, 9 to 3, 10 to 4, 13 to 5,
    // 14 to 15 to 6 and 16 or more to 7. The cases −9 and 40 show that both ends are open. The
    // leading and trailing spaces are part of each expected text.
    const std::pair<float, ArmourRow> cases[] = {
        {-9, {0, " covered with skin "}},
        {3, {0, " covered with skin "}},
        {4, {1, " covered with a pelt "}},
        {5, {1, " covered with a pelt "}},
        {6, {2, " covered with a thick pelt "}},
        {9, {3, " covered with thick hide "}},
        {10, {4, " covered with tough hide "}},
        {13, {5, " covered with tough hide and bone plates "}},
        {14, {6, " armored with bone plates "}},
        {15, {6, " armored with bone plates "}},
        {16, {7, " armored with thick bone plates "}},
        {40, {7, " armored with thick bone plates "}},
    };
    for (const auto& [roll, want] : cases) {
        const ArmourRow got = armourFor(roll);
        EXPECT_EQ(got.armour, want.armour) << roll;
        EXPECT_STREQ(got.covering, want.covering) << roll;
    }
}

// Flyers and swimmers replace the table's covering according to their armour. Flyers have feathers
// at 0 to 1 and a thick skin from 2. Swimmers have scales up to 2, a thick skin at 3 to 5 and
// armored scales from 6. Walkers and amphibians get back the text passed in.
TEST_F(Creatures, CoveringOfFlyersAndSwimmers) {
    struct Case {
        const char* letter;
        float armour;
        const char* covering;
    } cases[] = {
        {"F", 0, " covered with feathers "},
        {"F", 1, " covered with feathers "},
        {"F", 2, " covered with a thick skin "},
        {"F", 7, " covered with a thick skin "},
        {"S", 2, " covered with scales "},
        {"S", 3, " covered with a thick skin "},
        {"S", 5, " covered with a thick skin "},
        {"S", 6, " covered with armored scales "},
        {"W", 2, " table text "},
        {"A", 0, " table text "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coveringFor(c.letter, c.armour, " table text "), c.covering)
            << c.letter << c.armour;
}

// Swimmers read some rows differently: teeth at 1 and 4 and a thrasher at 6. The rolls checked
// from 20 up give the Shooter with the Throw class for either kind.
TEST_F(Creatures, NaturalWeaponTable) {
    struct Case {
        float roll;
        bool swimmer;
        const char* text;
        const char* rangeClass;
        float base;
    } cases[] = {
        {-5, false, "Hooves", "Extended", 0},
        {1, false, "Hooves", "Extended", 0},
        {1, true, "Teeth", "Extended", 0},
        {2, false, "Hooves and Horns", "Extended", 0},
        {4, true, "Teeth", "Both", 0},
        {5, false, "Horns and Teeth", "Both", 0},
        {6, true, "Thrasher", "Close", 0},
        {10, false, "Claws", "Extended", 1},
        {12, false, "Teeth", "Close", 1},
        {14, false, "Claws and Stinger", "Both", 1},
        {17, false, "Sharp Claws and Saberteeth", "Both", 2},
        {18, false, "Sharp Claws, Saberteeth and Stinger", "Both", 2},
        {19, false, "Razorclaws, Saberteeth and Stinger", "Both", 3},
        {20, false, "Shooter", "Throw", 0},
        {28, true, "Shooter", "Throw", 0},
    };
    for (const Case& c : cases) {
        const WeaponRow w = weaponFor(c.roll, c.swimmer);
        EXPECT_STREQ(w.text, c.text) << c.roll;
        EXPECT_STREQ(w.rangeClass, c.rangeClass) << c.roll;
        EXPECT_EQ(w.damageBase, c.base) << c.roll;
    }
}

// For diet number 4 the cases put "Teeth and " in front of each weapon text that does not end in
// teeth. Saberteeth therefore stays as it is, while a list with Saberteeth in the middle gets the
// prefix. Diet 3 leaves the text unchanged.
TEST_F(Creatures, ScavengersBite) {
    struct Case {
        float dietNumber;
        const char* weapon;
        const char* result;
    } cases[] = {
        {4, "Claws", "Teeth and Claws"},
        {4, "Hooves and Horns", "Teeth and Hooves and Horns"},
        {4, "Claws and Teeth", "Claws and Teeth"},
        {4, "Teeth", "Teeth"},
        {4, "Saberteeth", "Saberteeth"},
        {4, "Sharp Claws, Saberteeth and Stinger", "Teeth and Sharp Claws, Saberteeth and Stinger"},
        {3, "Claws", "Claws"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(weaponForDiet(c.dietNumber, c.weapon), c.result) << c.weapon;
}

// Bands a class cannot use are NO_BAND; in AnimalState they appear as −99, as
// ArmourAndWeaponFollowTheDietNumber expects for an extended weapon.
TEST_F(Creatures, RangeBandsAndDietModifiers) {
    struct Case {
        const char* rangeClass;
        RangeBands bands;
    } cases[] = {{"Close", {0, -2, NO_BAND, NO_BAND}},
                 {"Extended", {-2, 0, NO_BAND, NO_BAND}},
                 {"Throw", {NO_BAND, 0, -2, -2}},
                 {"Both", {0, 0, NO_BAND, NO_BAND}}};
    for (const Case& c : cases) {
        const RangeBands b = rangeBandsFor(c.rangeClass);
        EXPECT_EQ(b.close, c.bands.close) << c.rangeClass;
        EXPECT_EQ(b.extended, c.bands.extended) << c.rangeClass;
        EXPECT_EQ(b.shortRange, c.bands.shortRange) << c.rangeClass;
        EXPECT_EQ(b.medium, c.bands.medium) << c.rangeClass;
    }
    // Diet numbers 1 to 4 give armour modifiers 4, 0, −2 and 2 and weapon modifiers −6, 4, 8 and
    // 0, indexed by d − 1.
    const float armour[] = {4, 0, -2, 2}, weapon[] = {-6, 4, 8, 0};
    for (int d = 1; d <= 4; ++d) {
        EXPECT_EQ(dietArmourModifier(static_cast<float>(d)), armour[d - 1]) << d;
        EXPECT_EQ(dietWeaponModifier(static_cast<float>(d)), weapon[d - 1]) << d;
    }
}

// The tested speeds place the steps after 8, 12 and 16, and the fastest word changes the article
// to "An".
TEST_F(Creatures, SpeedWords) {
    const std::pair<float, const char*> cases[] = {{6, "A"},
                                                   {8, "A"},
                                                   {9, "A fast"},
                                                   {12, "A fast"},
                                                   {13, "A very fast"},
                                                   {16, "A very fast"},
                                                   {17, "An extremly fast"}};
    for (const auto& [speed, word] : cases) EXPECT_EQ(speedWordFor(speed), word) << speed;
}

// animalDamage takes the whole tens of STR plus the base as dice and floor(tenths × 3.5) as pips;
// with no die it uses one die and takes 3.5 off the pips. E.g. STR 33 with base 3 gives 3 + 3 = 6
// dice and floor(0.3 × 3.5) = 1 pip.
TEST_F(Creatures, DamageFromStrength) {
    struct Case {
        float strength, base, dice, pips;
    } cases[] = {
        {25, 0, 2, 1},                       // floor(0.5 x 3.5)
        {25, 2, 4, 1},    {5, 0, 1, -2.5f},  // no whole die: one die less 3.5
        {3, 0, 1, -2.5f}, {9, 0, 1, -0.5f},  // 0.9 x 3.5 = 3.15
        {10, 0, 1, 0},    {17, 1, 2, 2},     // 0.7 x 3.5 = 2.45
        {33, 3, 6, 1},
    };
    for (const Case& c : cases) {
        const AnimalDamage d = animalDamage(c.strength, c.base);
        EXPECT_EQ(d.dice, c.dice) << c.strength << "/" << c.base;
        EXPECT_FLOAT_EQ(d.pips, c.pips) << c.strength << "/" << c.base;
    }
}

// From seed 327680 the draws are 0.706, 0.533, 0.580, 0.290, 0.302: 1D3 gives 3, the dice
// 5, 4, 4, 2, 2, so 1D6 = 5, 2D6 = 9, 3D6 = 13, 4D6 = 15 and 5D6 = 17.
TEST_F(Creatures, NumberAppearingByPack) {
    // The tested packs map 0 to a single animal with no draw, 1 to 2 to 1D3, 3 to 5 to 1D6, 6 to
    // 2D6, 9 to 3D6, 12 to 14 to 4D6, and 15 or more to 5D6, with each die spending one draw.
    struct Case {
        float pack;
        int draws;
        float appearing;
    } cases[] = {{0, 0, 1},  {1, 1, 3},   {2, 1, 3},   {3, 1, 5},   {5, 1, 5},  {6, 2, 9},
                 {9, 3, 13}, {12, 4, 15}, {14, 4, 15}, {15, 5, 17}, {22, 5, 17}};
    for (const Case& c : cases) {
        Program& pr = begin("");
        // Each case starts again from 327680, so the dice in the note above are always the first
        // draws.
        pr.state.seed = 327680;
        const float n = rollNumberAppearing(pr, c.pack);
        EXPECT_EQ(pr.state.seed, seedAfter(327680, c.draws)) << c.pack;
        EXPECT_EQ(n, c.appearing) << c.pack;
    }
}

// With INS 0 the skill points are floor(0 × draw) = 0, yet Athletics still gets level 0.2 and is
// the single entry.
TEST_F(Creatures, SkillsWithoutPointsStillTrainAthletics) {
    Program& pr = begin("");
    pr.state.character.instinct = 0;
    const std::uint32_t seed = pr.state.seed;
    rollAnimalSkills(pr);
    const Character& ch = pr.state.character;
    EXPECT_EQ(pr.state.seed, seedAfter(seed, 5));  // the point draw and one pass of four
    EXPECT_EQ(ch.skillEntryCount, 1);
    EXPECT_EQ(ch.skillEntries[1].name, "ATHLETICS (DEXTERITY)");
    EXPECT_FLOAT_EQ(ch.skillEntries[1].level, 0.2f);
    EXPECT_FLOAT_EQ(testing::skillLevelOf(pr.state, "ATHLETICS (DEXTERITY)"), 0.2f);
    // Counts catalogue rows from row 1 with a level above zero; Athletics alone is expected.
    float trained = 0;
    for (std::size_t i = 1; i < pr.state.catalogue.rows.size(); ++i)
        trained += ch.skillLevels[i] > 0 ? 1 : 0;
    EXPECT_EQ(trained, 1);
    // Rolling the animal's skills also sets the full-sheet flag.
    EXPECT_TRUE(pr.state.menu.fullSheet);
}

TEST_F(Creatures, SkillPointsRaiseTheBehavioursSkills) {
    Program& pr = begin("");
    BehaviourProfile& b = pr.state.behaviour;
    b.athletics = 1;  // a Pouncer
    b.recon = 1;
    pr.state.character.instinct = 12;
    const std::uint32_t seed = pr.state.seed;
    // The points are floor(INS × first draw), here floor(12 × draw), computed from the same seed
    // before the call.
    const float points = std::floor(12 * drawsFrom(seed, 1)[0]);
    rollAnimalSkills(pr);
    // Every point goes to the behaviour's skills: their total is the Pouncer's 2 plus the points,
    // and none remain.
    EXPECT_EQ(b.athletics + b.recon + b.survival + b.melee, 2 + points);
    EXPECT_EQ(pr.state.animal.skillPoints, 0);
    const Character& ch = pr.state.character;
    // Entries in their fixed order, each only when trained (Athletics always).
    std::vector<std::pair<std::string, float>> want = {{"ATHLETICS (DEXTERITY)", b.athletics},
                                                       {"RECON", b.recon}};
    // Survival and Melee join the entries only when points reached them, and they follow Athletics
    // and Recon.
    if (b.survival > 0) want.push_back({"SURVIVAL", b.survival});
    if (b.melee > 0) want.push_back({"MELEE (NATURAL)", b.melee});
    ASSERT_EQ(ch.skillEntryCount, static_cast<float>(want.size()));
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(ch.skillEntries[k + 1].name, want[k].first);
        EXPECT_EQ(ch.skillEntries[k + 1].level, want[k].second);
        EXPECT_EQ(testing::skillLevelOf(pr.state, want[k].first), want[k].second) << want[k].first;
    }
}

// grazer() sets mode 3, diet number 2 and a Grazer profile before a test overrides the seed.
// Applying the profile spends one draw, so a seed set afterwards starts with the statistics' first
// draw.
struct Animal : Creatures {
    // A walking Grazer of a medium world, ready for its statistics.
    Program& grazer(const char* letter = "W") {
        Program& pr = begin("");
        pr.state.menu.menuChoice = 3;
        pr.state.animal.behaviour = "Grazer";
        pr.state.animal.movementLetter = letter;
        pr.state.animal.dietNumber = 2;
        applyBehaviourProfile(pr);
        return pr;
    }
};

// From seed 327680: the speed draw; the size dice (cut to 7 whatever they show); STR, DEX
// and END 3D6 each from the dice 2+2+5, 1+5+5 and 5+1+3; the weight draw 0.8626, so
// floor(100 + 5 x 0.3626) = 101; INS, INT; PAC 6+1+4 = 11, so 3D6 appearing, 6+3+4; then
// the armour draws 0.767 and 0.054: 4 + 0 - 5 + 7 - 2 (a flyer) = 4, armour 1, feathers.
TEST_F(Animal, FlyerSizeIsCutToSeven) {
    Program& pr = grazer("F");
    pr.state.animal.sizeModifier = 10;  // 12 at least
    // Set after grazer() so that the profile's draw does not shift the draws listed above.
    pr.state.seed = 327680;
    rollAnimalStatistics(pr);
    const AnimalState& a = pr.state.animal;
    const auto& c = pr.state.character.characteristics;
    EXPECT_EQ(a.sizeRoll, 7);
    EXPECT_EQ(a.sizeName, "Quetzalcoatlus");
    EXPECT_EQ(a.weight, 101);
    EXPECT_EQ(c[STR].value, 9);
    EXPECT_EQ(c[DEX].value, 11);
    EXPECT_EQ(c[END].value, 9);
    EXPECT_EQ(pr.state.character.pack, 11);
    EXPECT_EQ(a.numberAppearing, 13);
    EXPECT_EQ(a.armourRoll, 4);
    EXPECT_EQ(pr.state.combat.armour, 1);
    EXPECT_EQ(a.armourText, " covered with feathers ");
}

// The seed is chosen so that the dice of draws 2 and 3 sum to 3, the size with no modifier set.
// Draw 1 is the speed, and draws 4 to 8 give the characteristics and the weight.
TEST_F(Animal, SwimmerOfSizeThreeRollsInTableOrder) {
    Program& pr = grazer("S");
    const std::uint32_t seed =
        seedWhere(3, [](const std::vector<float>& d) { return die(d[1]) + die(d[2]) == 3; });
    pr.state.seed = seed;
    rollAnimalStatistics(pr);
    const AnimalState& a = pr.state.animal;
    const auto& c = pr.state.character.characteristics;
    // Eight draws: speed, two size dice, STR, two DEX dice, END and weight.
    const std::vector<float> d = drawsFrom(seed, 8);
    EXPECT_EQ(a.sizeRoll, 3);
    EXPECT_EQ(a.sizeName, "small Salmon");
    // After the speed and size draws: STR 1D6, DEX 2D6, END 1D6, then the weight's draw.
    EXPECT_EQ(c[STR].value, die(d[3]));
    EXPECT_EQ(c[DEX].value, die(d[4]) + die(d[5]));
    EXPECT_EQ(c[END].value, die(d[6]));
    // Size 3 weighs 6, spread by 0.3 about the draw's middle; e.g. draw 0.9 gives floor(6 + 0.3 ×
    // 0.4) = floor(6.12) = 6.
    EXPECT_EQ(a.weight, std::floor(6.0 + 0.3 * (static_cast<double>(d[7]) - 0.5)));
    // The speed: a swimming Grazer has speed modifier -4 and minimum 0.5.
    float roll = std::nearbyint(6 * d[0] + 1 - 4);
    // Raised to the minimum 0.5: e.g. a speed draw of 0.1 gives nearbyint(0.6 + 1 − 4) = −2, so
    // 0.5, and the combat speed becomes floor(6.5) = 6.
    if (roll < 0.5f) roll = 0.5f;
    EXPECT_EQ(a.speedRoll, roll);
    EXPECT_EQ(pr.state.combat.speed, std::floor(roll + 6));
    EXPECT_EQ(a.speedWord, "A");
}

TEST_F(Animal, SizeRollsBeyondTheTable) {
    // A −20 size modifier drives the roll below the table, which then takes its first row; the
    // walking and the flying first rows differ in name.
    Program& small = grazer();
    small.state.animal.sizeModifier = -20;
    rollAnimalStatistics(small);
    EXPECT_EQ(small.state.animal.sizeRoll, 1);
    EXPECT_EQ(small.state.animal.sizeName, "Weasel");
    EXPECT_EQ(small.state.animal.weight, 1);
    EXPECT_EQ(small.state.character.characteristics[STR].value, 1);
    EXPECT_EQ(small.state.character.characteristics[END].value, 1);

    Program& falcon = grazer("F");
    falcon.state.animal.sizeModifier = -20;
    rollAnimalStatistics(falcon);
    EXPECT_EQ(falcon.state.animal.sizeName, "Falcon");
    EXPECT_EQ(falcon.state.animal.weight, 1);  // 0.5 kg always ends as 1

    // The size, movement and world modifiers push the roll past the table's end, which then takes
    // row 20.
    Program& big = grazer();
    big.state.animal.sizeModifier = 12;
    big.state.animal.movementModifier = 10;
    big.state.animal.worldModifier = 1;  // 25 at least
    // STR is 14D6 after the speed and size draws; take a seed where it reaches 33.
    const std::uint32_t seed = seedWhere(17, [](const std::vector<float>& d) {
        int sum = 0;
        for (int i = 3; i < 17; ++i) sum += die(d[static_cast<std::size_t>(i)]);
        return sum >= 40;
    });
    // Draws 4 to 17 are the fourteen STR dice, after one speed draw and two size draws.
    big.state.seed = seed;
    rollAnimalStatistics(big);
    const auto& c = big.state.character.characteristics;
    const std::vector<float> d = drawsFrom(seed, 17);
    float strength = 0;
    for (int i = 3; i < 17; ++i)
        strength += static_cast<float>(die(d[static_cast<std::size_t>(i)]));
    EXPECT_EQ(big.state.animal.sizeRoll, 20);
    EXPECT_EQ(big.state.animal.sizeName, "Sperm Whale");
    // The seed is 0: fourteen dice of 57, DEX the die 4, and the weight draw 0.1478 gives
    // floor(40000 + 2000 x (0.1478 - 0.5)) = 39295.
    EXPECT_EQ(seed, 0u);
    EXPECT_EQ(strength, 57);
    EXPECT_EQ(big.state.animal.weight, 39295);
    // Characteristics of 33 or more are "Z" in the profile and keep their value.
    EXPECT_EQ(c[STR].value, strength);
    EXPECT_EQ(big.state.character.profile[0], 'Z');
    EXPECT_EQ(c[DEX].value, 4);
}

// A walking Filter has speed modifier −5 and minimum 0. Any first draw with 6 × draw + 1 − 5 below
// −0.5 therefore rounds to a negative roll, which is raised to 0, and the combat speed is floor(0
// + 6) = 6.
TEST_F(Animal, FilterWithANegativeRollHasTheMinimumSpeed) {
    Program& pr = begin("");
    pr.state.menu.menuChoice = 3;
    pr.state.animal.behaviour = "Filter";
    pr.state.animal.movementLetter = "W";
    applyBehaviourProfile(pr);
    pr.state.seed =
        seedWhere(1, [](const std::vector<float>& d) { return 6 * d[0] + 1 - 5 < -0.5f; });
    rollAnimalStatistics(pr);
    EXPECT_EQ(pr.state.animal.speedRoll, 0);
    EXPECT_EQ(pr.state.combat.speed, 6);
    EXPECT_EQ(pr.state.animal.speedWord, "A");
}

// From seed 327680 a walking Grazer rolls size 4 + 4 = 8 (a Tiger: STR 2D6, DEX and END
// 3D6): STR 2+2, DEX 5+1+5, END 5+5+1; after the weight draw INS 6+5+2, INT 0 (the draw
// 0.374), PAC 6+6+4. The Ruzezivodazu's animal rolls the same, but its PAC is 1, so its
// number appearing is 1D3 of the draw 0.056.
TEST_F(Animal, ProfileDigitsAndPack) {
    // The profile writes each value as one character, digits first and then letters from A for 10.
    // STR 4, DEX 11 (B), END 11 (B), INT 0, INS 13 (D) and PAC 16 (G) give "4BB0DG".
    Program& pr = grazer();
    pr.state.seed = 327680;
    rollAnimalStatistics(pr);
    const Character& ch = pr.state.character;
    const auto& c = ch.characteristics;
    EXPECT_EQ(pr.state.animal.sizeRoll, 8);
    EXPECT_EQ(pr.state.animal.weight, 199);
    EXPECT_EQ(c[STR].value, 4);
    EXPECT_EQ(c[DEX].value, 11);
    EXPECT_EQ(c[END].value, 11);
    EXPECT_EQ(c[INT].value, 0);
    EXPECT_EQ(ch.instinct, 13);
    EXPECT_EQ(ch.pack, 16);
    EXPECT_EQ(ch.profile, "4BB0DG");
    EXPECT_EQ(c[EDU].value, 0);
    EXPECT_EQ(c[SOC].value, 0);

    // The Ruzezivodazu's animals come alone or in threes at most.
    Program& ruz = grazer();
    // Mode 7 rolls from the same draws, but the pack ends as 1, shown as the profile's last
    // character; 1D3 of 0.056 gives floor(0.168) + 1 = 1.
    ruz.state.menu.menuChoice = 7;
    ruz.state.seed = 327680;
    rollAnimalStatistics(ruz);
    EXPECT_EQ(ruz.state.character.pack, 1);
    EXPECT_EQ(ruz.state.character.profile, "4BB0D1");
    EXPECT_EQ(ruz.state.animal.numberAppearing, 1);
}

TEST_F(Animal, ArmourAndWeaponFollowTheDietNumber) {
    // Herbivore number 1: armour +4 and weapon -6. From seed 327680 the walking Grazer rolls
    // as in the test above (size 8, PAC 16, so five dice appearing); then the armour draws
    // 0.054 and 0.593 give 0 + 3 - 5 + 8 + 4 = 10, tough hide, armour 4; the weapon dice
    // 3 + 2 less 6 give -1: hooves, at extended range.
    Program& pr = grazer();
    // Diet number 1 replaces the Grazer's 2, and the draws through the pack match
    // ProfileDigitsAndPack.
    pr.state.animal.dietNumber = 1;
    pr.state.seed = 327680;
    rollAnimalStatistics(pr);
    const AnimalState& a = pr.state.animal;
    EXPECT_EQ(a.sizeRoll, 8);
    EXPECT_EQ(a.armourRoll, 10);
    EXPECT_EQ(a.armourText, " covered with tough hide ");
    EXPECT_EQ(pr.state.combat.armour, 4);
    EXPECT_EQ(a.weaponRoll, -1);
    EXPECT_EQ(a.weaponText, "Hooves");
    EXPECT_EQ(a.rangeClass, "Extended");
    // An extended-range weapon fights at close range with −2 and at extended range with 0, while
    // short and medium hold −99.
    EXPECT_EQ(a.closeModifier, -2);
    EXPECT_EQ(a.extendedModifier, 0);
    EXPECT_EQ(a.shortModifier, -99);
    EXPECT_EQ(a.mediumModifier, -99);
    // STR 4: no whole die, so one die and floor(0.4 x 3.5) - 3.5 pips.
    EXPECT_EQ(a.damageDice, 1);
    EXPECT_EQ(a.damagePips, -2.5f);
}

}  // namespace
}  // namespace zel
