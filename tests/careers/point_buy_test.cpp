// Point buying: the cost table, the characteristic screens and the profile box, the skill
// purchases, the rank lists, and the whole road from the generation submenu to the sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "careers/careers.h"
#include "careers_fixture.h"
#include "console/format.h"
#include "description/description.h"

namespace zel {
namespace {

using testing::CareerBench;
using testing::Road;

// n spaces, used to pad expected rows out to the columns the screens line up on.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The box of the profile, as code page 437 bytes.
const std::string TOP = "\xDA" + [] {
    // Six columns, each of nine fill bytes followed by a joining byte, except the last, which gets
    // the closing corner. With the leading corner that makes 1 + 6 × 10 = 61 bytes, the same width
    // as HEADS.
    std::string s;
    for (int i = 0; i < 6; ++i) s += std::string(9, '\xC4') + (i < 5 ? "\xC2" : "\xBF");
    return s;
}();
// Built like TOP, but with crossing bytes between the columns and side joins at both ends.
const std::string RULE = "\xC3" + [] {
    std::string s;
    for (int i = 0; i < 6; ++i) s += std::string(9, '\xC4') + (i < 5 ? "\xC5" : "\xB4");
    return s;
}();
const std::string BOTTOM = "\xC0" + [] {
    std::string s;
    for (int i = 0; i < 6; ++i) s += std::string(9, '\xC4') + (i < 5 ? "\xC1" : "\xD9");
    return s;
}();
const std::string HEADS =
    "\xB3   STR   \xB3   DEX   \xB3   END   \xB3   INT   \xB3   EDU   \xB3   SOC   \xB3";
// Six bars, each followed by nine blanks, then the closing bar: a box row with nothing in it.
const std::string EMPTY_ROW = [] {
    std::string s;
    for (int i = 0; i < 6; ++i) s += "\xB3         ";
    return s + "\xB3";
}();
// One cell per value, closed by a bar.
std::string cells(const std::vector<std::string>& texts) {
    std::string s;
    // Each text is expected to be nine characters wide so that its bar falls under the bars of
    // HEADS. Nothing here checks the width.
    for (const std::string& t : texts) s += "\xB3" + t;
    return s + "\xB3";
}

// Values 1 to 15, each in a three-wide column. PLAIN_COSTS is characteristicCosts[1..15], the
// prices shown when the current value is 0.
const char* const VALUE_HEADS = "  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15";
const char* const PLAIN_COSTS = "  1  2  4  6  8 11 14 17 21 25 29 34 39 44 50";

// Every test starts from the rules data's cost table, with the profile set to 777777, which is why
// every points line below begins with that string.
struct PointBuying : CareerBench {
    PointBuy buy;
    PointBuying() {
        buy.costs = readPointBuyCosts(p());
        character().profile = "777777";
    }
};

// Skill levels 0 to 6 take seven prices, and characteristic values 0 to 15 take sixteen. Value 0
// costs nothing.
TEST_F(PointBuying, CostsComeFromTheRulesData) {
    const std::array<float, 7> skill = {3, 9, 18, 30, 45, 63, 84};
    const std::array<float, 16> characteristic = {0,  1,  2,  4,  6,  8,  11, 14,
                                                  17, 21, 25, 29, 34, 39, 44, 50};
    EXPECT_EQ(buy.costs.skillLevelCosts, skill);
    EXPECT_EQ(buy.costs.characteristicCosts, characteristic);
}

// 0 and 16 lie outside the offered values 1 to 15, and 7.5 is not whole, so each is asked for
// again. Then 7 is charged characteristicCosts[7] = 14, which leaves 250 − 14 = 236.
TEST_F(PointBuying, AValueOutsideTheCostTableIsAskedForAgain) {
    keys("0{Enter}16{Enter}7.5{Enter}7{Enter}");
    float value = -1;
    ASSERT_EQ(run([&] { value = buyCharacteristic(p(), buy, "Strength", 0); }), End::Returned);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(buy.pool, 236);
    const char* const answers[4] = {"0", "16", "7.5", "7"};
    for (int k = 0; k < 4; ++k) {
        // Each attempt redraws a five-row block (heads, blank, costs, blank, prompt), so attempt k
        // starts at row 5k + 1.
        const int top = 5 * k;
        EXPECT_EQ(text(top + 1), blanks(15) + VALUE_HEADS) << k;
        EXPECT_EQ(text(top + 2), "") << k;
        EXPECT_EQ(text(top + 3), " Strength" + blanks(6) + PLAIN_COSTS) << k;
        EXPECT_EQ(text(top + 4), "") << k;
        EXPECT_EQ(text(top + 5), std::string(" Value? ") + answers[k]) << k;
    }
}

// With the current value 3 (cost 4), each shown price is cost[v] − 4: value 1 shows 1 − 4 = −3 and
// value 15 shows 50 − 4 = 46. The pool is still charged the full cost[5] = 8, so 250 − 8 = 242.
TEST_F(PointBuying, CostsAreShownAboveTheCurrentValueButChargedInFull) {
    keys("5{Enter}");
    ASSERT_EQ(run([&] { buyCharacteristic(p(), buy, "Social", 3); }), End::Returned);
    EXPECT_EQ(text(3), " Social" + blanks(8) + " -3 -2  0  2  4  7 10 13 17 21 25 30 35 40 46");
    EXPECT_EQ(buy.pool, 242);
}

// Without the option the modifier row stays empty. With it, the row shows one modifier per
// characteristic.
TEST_F(PointBuying, ProfileBoxShowsValuesModifiersAndPool) {
    const struct {
        float secondEdition;
        std::string modifiers;
    } cases[] = {
        {0, EMPTY_ROW},
        {1, cells({"         ", "   +2    ", "   -2    ", "   -3    ", "   +3    ", "   +1    "})},
    };
    for (const auto& c : cases) {
        setValues(7, 12, 2, 0, 15, 9);
        p().state.options.secondEditionModifiers = c.secondEdition;
        buy.pool = 166;
        // Cleared so that the box starts at row 1 on every pass.
        p().console.clearScreen();
        showProfileBox(p(), buy);
        const std::vector<std::string> expected = {
            TOP,
            HEADS,
            RULE,
            EMPTY_ROW,
            cells({"    7    ", "   12    ", "    2    ", "    0    ", "   15    ", "    9    "}),
            EMPTY_ROW,
            RULE,
            EMPTY_ROW,
            c.modifiers,
            EMPTY_ROW,
            BOTTOM,
            "",
            " 7C20F9  166  points left!",
            "",
        };
        for (std::size_t r = 0; r < expected.size(); ++r)
            EXPECT_EQ(text(static_cast<int>(r) + 1), expected[r]) << "row " << r + 1;
        // The cursor is left on row 15, just below the fourteen expected rows, where the next
        // prompt starts.
        EXPECT_EQ(p().console.row(), 15);
        // The box also writes the profile string. Values 12 and 15 appear in it as the single
        // characters C and F.
        EXPECT_EQ(character().profile, "7C20F9");
    }
}

// Level 0 costs 3 and level 3 costs 30, so 250 − 33 = 217. Each purchase counts, so the count is 2
// even though only one skill was bought.
TEST_F(PointBuying, ASkillBoughtTwiceKeepsTheLastLevelAndIsChargedTwice) {
    const std::string admin = std::to_string(skillIndex("ADMIN"));
    // Level 0 first (Enter alone), a key that goes on buying, then level 3 and SPACE.
    keys("admin{Enter}" + admin + "{Enter}{Enter}x" + "adm{Enter}" + admin + "{Enter}3{Enter} ");
    ASSERT_EQ(run([&] { buySkills(p(), buy); }), End::Returned);
    EXPECT_EQ(levelOf("ADMIN"), 3);
    EXPECT_EQ(buy.pool, 250 - 3 - 30);
    EXPECT_EQ(character().careerSkillCount, 2);
    // The list after the first purchase, on the screen where the second search was typed.
    const std::string listed =
        formatUsing("####.", {static_cast<float>(skillIndex("ADMIN"))}) + "ADMIN";
    const auto& screens = platform->screens();
    // The first screen whose top row starts with the numbered ADMIN entry. Screen 0 holds the
    // first search, before any purchase, so 0 can serve as "not found".
    std::size_t second = 0;
    for (std::size_t s = 0; s < screens.size() && second == 0; ++s)
        if (screens[s][0].substr(0, listed.size()) == listed) second = s;
    ASSERT_NE(second, 0u);
    EXPECT_EQ(screens[second][0], listed + blanks(25) + " .1" + blanks(42));
    // The last screen: the purchase with its cost rows and the points line.
    const int last = p().console.row();
    EXPECT_EQ(text(last - 1), " SPACE to end the buying of skills.");
    EXPECT_EQ(text(last - 3), " 777777, 217  Points left.");
    EXPECT_EQ(text(last - 5), " Value? 3");
    EXPECT_EQ(text(last - 7), " ADMIN" + blanks(15) + "  3  9 18 30 45 63 84");
    EXPECT_EQ(text(last - 9), blanks(21) + "  0  1  2  3  4  5  6");
}

// The search "gun" is matched against the upper-case names. The run ends because the keys run out
// at the number prompt.
TEST_F(PointBuying, ASearchListsEveryCatalogueSkillBeginningWithIt) {
    keys("gun{Enter}");
    ASSERT_EQ(run([&] { buySkills(p(), buy); }), End::Ended);
    EXPECT_EQ(text(1), "");
    EXPECT_EQ(text(2), " 777777, 250  Points left.");
    EXPECT_EQ(text(3), "");
    EXPECT_EQ(text(4), " Choose a Skill you want to learn (partial name is OK) ? gun");
    EXPECT_EQ(text(5), "");
    int r = 6;
    const auto& rows = p().state.catalogue.rows;
    // Row 0 is skipped. Each match is listed with its row number, its name padded to twenty
    // characters, and its level, 0.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].name.rfind("GUN", 0) != 0) continue;
        const std::string number = formatUsing("###.", {static_cast<float>(i)});
        EXPECT_EQ(text(r++), number + rows[i].name +
                                 blanks(20 - static_cast<int>(rows[i].name.size())) + " 0");
    }
    // r starts at 6, so r > 8 means at least three skills were listed.
    EXPECT_GT(r, 8);  // several GUN skills
    EXPECT_EQ(text(r), "");
    EXPECT_EQ(text(r + 1), "?");
}

TEST_F(PointBuying, AnswersThatBuyNothingLeadBackWithoutACharge) {
    // An empty search, a search that finds nothing, the number 0, numbers that name no
    // catalogue skill; then a level outside the cost table, asked again; then SPACE.
    const std::string admin = std::to_string(skillIndex("ADMIN"));
    // 999 and 299 lie past the catalogue's 179 skills. Levels 9 and −1 lie outside the seven-entry
    // table, so only level 1 (cost 9) is charged.
    keys("{Enter}zzz{Enter}adm{Enter}0{Enter}adm{Enter}999{Enter}adm{Enter}299{Enter}adm{Enter}" +
         admin + "{Enter}9{Enter}-1{Enter}1{Enter} ");
    ASSERT_EQ(run([&] { buySkills(p(), buy); }), End::Returned);
    EXPECT_EQ(buy.pool, 250 - 9);
    EXPECT_EQ(character().careerSkillCount, 1);
    EXPECT_EQ(levelOf("ADMIN"), 1);
    const int last = p().console.row();
    // Re-asked levels follow one another on consecutive rows.
    EXPECT_EQ(text(last - 5), " Value? 1");
    EXPECT_EQ(text(last - 6), " Value? -1");
    EXPECT_EQ(text(last - 7), " Value? 9");
}

// The row after the last skill keeps only the catalogue's end marker: it is neither listed
// by a search nor sold by its number.
TEST_F(PointBuying, TheCatalogueEndMarkerIsNoSkill) {
    ASSERT_EQ(p().state.catalogue.count, 179);
    ASSERT_EQ(p().state.catalogue.rows.at(180).name, "END");
    // "180" is typed as a skill number and "end" as a search; both must buy and list nothing. The
    // keys then run out at the number prompt after "e".
    keys("gun{Enter}180{Enter}end{Enter}e{Enter}");
    ASSERT_EQ(run([&] { buySkills(p(), buy); }), End::Ended);
    EXPECT_EQ(buy.pool, 250);
    EXPECT_EQ(character().careerSkillCount, 0);
    EXPECT_EQ(character().skillLevels.at(180), 0);
    const auto& screens = platform->screens();
    ASSERT_GE(screens.size(), 4u);
    // Every recorded screen is checked, not only the last one.
    for (const auto& screen : screens)
        for (const std::string& row : screen) {
            EXPECT_NE(row.rfind(" END ", 0), 0u) << row;
            EXPECT_EQ(row.find("180.END"), std::string::npos) << row;
        }
    // After "e" the skills beginning with E are listed and the number is asked for.
    EXPECT_EQ(text(6), formatUsing("###.", {static_cast<float>(skillIndex("ELECTRONIC"))}) +
                           "ELECTRONIC" + blanks(10) + " 0");
    const int last = p().console.row();
    EXPECT_EQ(text(last), "?");
    EXPECT_EQ(text(last - 2).rfind("180.", 0), std::string::npos);
}

TEST_F(PointBuying, Ranks) {
    const struct {
        float pool;
        const char* keys;
        float rank, poolAfter;
        bool question;
    } cases[] = {
        {148, "N3{Enter}", 3, 133, true},
        {20, "Y0{Enter}", 11, -5, false},  // no question, but Y still buys
        {20, "N{Enter}", 0, 20, false},
        {25, "N1{Enter}", 1, 20, true},  // the commission is offered at 25 points exactly
        {24, "N1{Enter}", 1, 19, false},
        {25, "Y{Enter}", 11, 0, true},
        {100, "Y2{Enter}", 12, 70, true},  // the listed price of O2
        {100, "Y{Enter}", 11, 75, true},
        {100, "Y11{Enter}3{Enter}", 13, 65, true},
        {100, "N21{Enter}12{Enter}", 12, 40, true},  // any rank of the title table
    };
    for (const auto& c : cases) {
        character().rank = 0;
        buy.pool = c.pool;
        keys(c.keys);
        ASSERT_EQ(run([&] { buyRank(p(), buy); }), End::Returned) << c.keys;
        EXPECT_EQ(character().rank, c.rank) << c.keys;
        EXPECT_EQ(buy.pool, c.poolAfter) << c.keys;
        // The first recorded screen shows the pool before any charge. Its rows are compared with
        // trailing blanks trimmed.
        const auto& first = platform->screens().front();
        auto trimmed = [](std::string s) {
            while (!s.empty() && s.back() == ' ') s.pop_back();
            return s;
        };
        EXPECT_EQ(trimmed(first[0]), " 777777," + formatNumber(c.pool) + "  Points left.")
            << c.keys;
        EXPECT_EQ(trimmed(first[2]),
                  c.question ? " Do you want to buy a commission (25 points) (Y/N)?" : "")
            << c.keys;
    }
}

// Enlisted rank r costs 5r, and only ranks strictly cheaper than the pool are listed. With 50
// points, ranks 1–9 are listed (45 < 50, but 50 is not); with 51, rank 10 is listed too; with 26,
// ranks 1–5.
TEST_F(PointBuying, EnlistedRanksCheaperThanThePoolAreListed) {
    const struct {
        float pool;
        int listed;
    } cases[] = {{50, 9}, {51, 10}, {26, 5}};
    const char* const titles[10] = {"E1 Private",          "E2 Lance Corporal",
                                    "E3 Corporal",         "E4 Lance Sergeant",
                                    "E5 Sergeant",         "E6 Gunnery Sergeant",
                                    "E7 Leading Sergeant", "E8 First Sergeant",
                                    "E9 Sergeant Major",   ""};
    for (const auto& c : cases) {
        buy.pool = c.pool;
        keys("N1{Enter}");
        ASSERT_EQ(run([&] { buyRank(p(), buy); }), End::Returned);
        EXPECT_EQ(text(1), " 777777," + formatNumber(c.pool) + "  Points left.");
        for (int r = 1; r <= c.listed; ++r) {
            // The tenth entry has an empty title, so its row is 42 blanks followed by its price of
            // 50.
            const std::string title = titles[r - 1];
            EXPECT_EQ(text(r + 1), title + blanks(42 - static_cast<int>(title.size())) +
                                       formatNumber(static_cast<float>(5 * r)))
                << c.pool << " " << r;
        }
        EXPECT_EQ(text(c.listed + 2), " Rank ? 1") << c.pool;
    }
}

// Y charges the 25-point commission, leaving 15. O2 at 5 and O3 at 10 both cost less than that, so
// both are listed. The Enter then answers the rank prompt with nothing.
TEST_F(PointBuying, OfficerRanksCheaperThanThePoolAreListedAtTheirPrice) {
    buy.pool = 40;
    keys("Y{Enter}");
    ASSERT_EQ(run([&] { buyRank(p(), buy); }), End::Returned);
    EXPECT_EQ(text(1), " 777777, 15  Points left.");
    EXPECT_EQ(text(2), " O2 First Lieutenant" + blanks(21) + " 5 points.");
    EXPECT_EQ(text(3), " O3 Captain" + blanks(30) + " 10 points.");
    EXPECT_EQ(text(4), " Rank ?");
}

// --- The whole road -----------------------------------------------------------------------------

TEST(PointBuyRoad, FromTheSubmenuToTheRecordSheet) {
    // A scratch working directory holding the default options, into which the driver writes its
    // sheet.
    testing::TempWorkDir dir;
    dir.writeDefaultOptions();
    // The menu keys, then 7 for each of the six characteristics.
    std::string keys = "13";
    for (int i = 0; i < 6; ++i) keys += "7{Enter}";
    // GUN COMBAT at level 2, SPACE, no commission, rank 3, a key at the closing line.
    Road probe("");
    probe.go();
    const auto gunCombat = static_cast<std::size_t>(testing::skillRow(probe.state(), "GUN COMBAT"));
    ASSERT_NE(gunCombat, 0u);
    // SPACE ends the skill purchases, N declines the commission, 3 is the rank, and "a" answers
    // the closing line.
    keys += "gun{Enter}" + std::to_string(gunCombat) + "{Enter}2{Enter} N3{Enter}a";

    Road road(keys);
    ASSERT_EQ(road.go(), Road::End::Restarted);
    const Character& c = road.character();
    // Six characteristics at 14 each leave 250 − 84 = 166. GUN COMBAT at level 2 costs 18, leaving
    // 148, and rank 3 costs 15, leaving 133.
    EXPECT_EQ(c.title, " 133 Points left, ");
    EXPECT_EQ(c.rank, 3);
    EXPECT_EQ(c.careerSkillCount, 1);
    EXPECT_EQ(c.skillLevels.at(gunCombat), 2);
    EXPECT_EQ(road.run.program.state.menu.menuChoice, 9);
    // The sheet's file name is built from the title and the profile.
    EXPECT_FALSE(dir.read(sheetFileName(c.title, "777777")).empty());

    // The first characteristic starts on the cleared screen; the second below the box.
    EXPECT_EQ(road.text(2, 1), blanks(15) + VALUE_HEADS);
    EXPECT_EQ(road.text(2, 3), " Strength" + blanks(6) + PLAIN_COSTS);
    EXPECT_EQ(road.text(2, 5), " Value?");
    // Screens are indexed by when they were recorded. Screen 4 is the one taken before the first
    // key of the second value.
    const std::size_t dexterity = 4;  // before the first key of the second value
    EXPECT_EQ(road.text(dexterity, 1), TOP);
    EXPECT_EQ(road.text(dexterity, 5), cells({"    7    ", "    0    ", "    0    ", "    0    ",
                                              "    0    ", "    0    "}));
    // Only Strength has been bought so far: the profile reads 700000 and the pool is 250 − 14 =
    // 236.
    EXPECT_EQ(road.text(dexterity, 13), " 700000  236  points left!");
    // The next prompt block starts at row 15, under the fourteen rows of the box and its points
    // line.
    EXPECT_EQ(road.text(dexterity, 15), blanks(15) + VALUE_HEADS);
    EXPECT_EQ(road.text(dexterity, 17), " Dexterity" + blanks(5) + PLAIN_COSTS);
    EXPECT_EQ(road.text(dexterity, 19), " Value?");

    // The closing points line, read before the last key.
    const std::size_t closing = road.screens() - 2;
    // The points line is the row right after the rank answer. The lambda returns 0 when that
    // answer is not found in rows 1 to 25.
    const int line = [&] {
        for (int r = 1; r <= 25; ++r)
            if (road.text(closing, r) == " Rank ? 3") return r + 1;
        return 0;
    }();
    ASSERT_NE(line, 0);
    EXPECT_EQ(road.text(closing, line), " 777777, 133  Points left.");
}

}  // namespace
}  // namespace zel
