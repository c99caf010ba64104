// Point buying under the second-edition rules: a pool of 250 points spent on the six
// characteristics, on skills found by a partial name, and on a rank. The pool is shown
// everywhere but never enforced: every purchase is charged, so it may end below zero.
#include <cmath>
#include <string>

#include "careers.h"
#include "console/format.h"
#include "core/errors.h"
#include "core/key_wait.h"
#include "core/print.h"
#include "core/profile.h"
#include "core/rules_data.h"
#include "core/shared_routines.h"

namespace zel {

namespace {

const char* const CHARACTERISTIC_NAMES[6] = {"Strength",     "Dexterity", "Endurance",
                                             "Intelligence", "Education", "Social"};

// Whether a typed number is a whole number from lo to hi, i.e. names an entry of a table.
bool isWhole(float x, float lo, float hi) { return x == std::floor(x) && x >= lo && x <= hi; }

float readNumber(Program& p, std::initializer_list<PrintItem> prompt, std::source_location where = std::source_location::current()) {
    print(p, prompt, false, where);
    return p.console.inputValue(InputKind::Number, true).number;
}

// A rule of the profile box: six cells of nine lines between its corner and joint pieces.
std::string boxRule(char left, char joint, char right) {
    std::string line(1, left);
    for (int cell = 0; cell < 6; ++cell) {
        line += std::string(9, '\xC4');
        line += cell < 5 ? joint : right;
    }
    return line;
}

// A row of six equal cells between box bars.
std::string boxRow(const std::string& cell) {
    std::string line;
    for (int i = 0; i < 6; ++i) line += "\xB3" + cell;
    return line + "\xB3";
}

float nameLength(const std::string& name) { return static_cast<float>(name.size()); }

// Whether catalogue row n holds a skill. The rows after the loaded skills are empty but
// for the first of them, which keeps the catalogue's end marker: nothing to buy there.
bool holdsSkill(const SkillCatalogue& catalogue, float n) {
    if (!isWhole(n, 1, catalogue.count)) return false;
    if (n >= static_cast<float>(catalogue.rows.size())) return false;
    return !catalogue.rows[static_cast<std::size_t>(n)].name.empty();
}

// A catalogue skill by a typed number: 0 when the number names none.
float catalogueSkillAt(Program& p, float n) { return holdsSkill(p.state.catalogue, n) ? n : 0; }

}  // namespace

PointBuyCosts readPointBuyCosts(Program& p) {
    PointBuyCosts costs;
    restoreData(p, "PointBuyCosts");
    for (float& cost : costs.skillLevelCosts) cost = readDataNumber(p);
    for (std::size_t v = 1; v < costs.characteristicCosts.size(); ++v)
        costs.characteristicCosts[v] = readDataNumber(p);
    return costs;
}

void printPointsLine(Program& p, const PointBuy& buy, std::source_location where) {
    print(p, {Text(" "), Text(p.state.character.profile), Text(","), Number(buy.pool),
              Text(" Points left.")},
          true, where);
}

void runPointBuy(Program& p) {
    Character& c = p.state.character;
    PointBuy buy;
    buy.costs = readPointBuyCosts(p);
    p.console.clearScreen();
    for (int i = 0; i < 6; ++i) {
        c.characteristics[i].value =
            buyCharacteristic(p, buy, CHARACTERISTIC_NAMES[i], c.characteristics[i].value);
        showProfileBox(p, buy);
    }
    c.careerSkillCount = 0;
    buySkills(p, buy);
    buyRank(p, buy);
    c.title = numberText(p, buy.pool) + " Points left, ";
    printPointsLine(p, buy);
    waitForKey(p);
}

float buyCharacteristic(Program& p, PointBuy& buy, const std::string& name, float currentValue) {
    auto& costs = buy.costs.characteristicCosts;
    const float paid = tableAt(p, costs, currentValue);
    while (true) {
        std::vector<PrintItem> values{Skip(15)};
        for (float v = 1; v <= 15; ++v) values.push_back(Using("###", {v}));
        print(p, values);
        print(p, {});
        std::vector<PrintItem> prices{Text(" "), Text(name), Skip(14 - nameLength(name))};
        for (std::size_t v = 1; v <= 15; ++v) prices.push_back(Using("###", {costs[v] - paid}));
        print(p, prices);
        print(p, {});
        const float v = readNumber(p, {Text(" Value"), Text("? ")});
        // Only the values of the cost table can be bought; anything else (0 and Enter
        // included) shows the rows again.
        if (!isWhole(v, 1, 15)) continue;
        buy.pool -= costs[static_cast<std::size_t>(v)];
        return v;
    }
}

void showProfileBox(Program& p, const PointBuy& buy) {
    Character& c = p.state.character;
    p.console.clearScreen();
    encodeCharacterProfile(p);

    const std::string top = boxRule('\xDA', '\xC2', '\xBF');
    const std::string heads =
        "\xB3   STR   \xB3   DEX   \xB3   END   \xB3   INT   \xB3   EDU   "
        "\xB3   SOC   \xB3";
    const std::string rule = boxRule('\xC3', '\xC5', '\xB4');
    const std::string blank = boxRow("         ");
    const std::string bottom = boxRule('\xC0', '\xC1', '\xD9');
    const std::string values =
        "\xB3  ###    \xB3   ##    \xB3  ###    \xB3   ##    \xB3   ##    "
        "\xB3   ##    \xB3";

    print(p, {Text(top)});
    print(p, {Text(heads)});
    print(p, {Text(rule)});
    print(p, {Text(blank)});
    std::vector<float> six;
    for (const Characteristic& ch : c.characteristics) six.push_back(ch.value);
    print(p, {Using(values, six)});
    print(p, {Text(blank)});
    print(p, {Text(rule)});
    print(p, {Text(blank)});
    std::vector<PrintItem> modifiers;
    for (int i = 0; i < 6; ++i) {
        const float dm = computeCharacteristicModifier(p, c.characteristics[i].value);
        const bool last = i == 5;
        if (dm == 0)
            modifiers.push_back(Text(last ? "\xB3         \xB3" : "\xB3         "));
        else
            modifiers.push_back(Using(last ? "\xB3   +#    \xB3" : "\xB3   +#    ", {dm}));
    }
    print(p, modifiers);
    print(p, {Text(blank)});
    print(p, {Text(bottom)});
    print(p, {});
    print(p, {Text(" "), Text(c.profile), Text(" "), Number(buy.pool), Text(" points left!")});
    print(p, {});
}

void buySkills(Program& p, PointBuy& buy) {
    Character& c = p.state.character;
    SkillCatalogue& catalogue = p.state.catalogue;
    while (true) {
        p.console.clearScreen();
        for (float i = 1; i <= catalogue.capacity; ++i) {
            const float level = tableAt(p, c.skillLevels, i);
            if (!isTrained(level)) continue;
            const std::string& name = tableAt(p, catalogue.rows, i).name;
            print(p, {Using("####.", {i}), Text(name), Skip(30 - nameLength(name)), Number(level)});
        }
        print(p, {});
        printPointsLine(p, buy);
        print(p, {});
        print(p, {Text(" Choose a Skill you want to learn (partial name is OK) "), Text("? ")},
              false);
        const std::string search = upperCase(p.console.inputValue(InputKind::Text, true).text);
        if (search.empty()) continue;

        print(p, {});
        bool listed = false;
        for (float i = 1; i <= catalogue.capacity; ++i) {
            if (!holdsSkill(catalogue, i)) continue;
            const std::string& name = tableAt(p, catalogue.rows, i).name;
            if (name.size() < search.size() || name.compare(0, search.size(), search) != 0)
                continue;
            listed = true;
            print(p, {Using("###.", {i}), Text(name), Skip(20 - nameLength(name)),
                      Number(tableAt(p, c.skillLevels, i))});
        }
        print(p, {});
        if (!listed) continue;

        // The number need not be one of the listed skills, but it must name a skill:
        // an empty catalogue slot or a number beyond the catalogue has nothing to buy.
        const float n = catalogueSkillAt(p, readNumber(p, {Text("? ")}));
        if (n == 0) continue;
        const std::string& name = catalogue.rows[static_cast<std::size_t>(n)].name;
        std::vector<PrintItem> levels{Skip(21)};
        for (float l = 0; l <= 6; ++l) levels.push_back(Using("###", {l}));
        print(p, levels);
        print(p, {});
        std::vector<PrintItem> prices{Text(" "), Text(name), Skip(20 - nameLength(name))};
        for (float cost : buy.costs.skillLevelCosts) prices.push_back(Using("###", {cost}));
        print(p, prices);
        print(p, {});
        // Only the levels of the cost table can be bought; any other answer is asked again.
        float v = readNumber(p, {Text(" Value"), Text("? ")});
        while (!isWhole(v, 0, 6)) v = readNumber(p, {Text(" Value"), Text("? ")});

        buy.pool -= buy.costs.skillLevelCosts[static_cast<std::size_t>(v)];
        c.careerSkillCount += 1;
        // A trained level 0 is marked 0.1, so that it still counts as trained.
        c.skillLevels[static_cast<std::size_t>(n)] = v == 0 ? 0.1f : v;

        print(p, {});
        printPointsLine(p, buy);
        print(p, {});
        print(p, {Text(" SPACE to end the buying of skills.")});
        if (waitForKey(p) == " ") return;
    }
}

void buyRank(Program& p, PointBuy& buy) {
    Character& c = p.state.character;
    const auto& titles = p.state.rankTitles.title;
    p.console.clearScreen();
    printPointsLine(p, buy);
    if (buy.pool >= 25) {
        print(p, {});
        print(p, {Text(" Do you want to buy a commission (25 points) (Y/N)?")});
    }
    if (waitForKey(p) == "Y") {
        buy.pool -= 25;
        c.rank = 11;
        p.console.clearScreen();
        printPointsLine(p, buy);
        for (float r = 12; r <= 17; ++r) {
            if ((r - 11) * 5 >= buy.pool) continue;
            const std::string& title = titles[static_cast<std::size_t>(r)];
            print(p, {Text(" "), Text(title), Skip(40 - nameLength(title)), Number((r - 11) * 5),
                      Text("points.")});
        }
        // The grade typed (2 for "O2 First Lieutenant") is charged the price the list
        // shows for it; 0 and 1 keep the commission's O1. Grades beyond the rank titles
        // are asked for again.
        float x = readNumber(p, {Text(" Rank "), Text("? ")});
        while (!isWhole(x, 0, 10)) x = readNumber(p, {Text(" Rank "), Text("? ")});
        const float grade = x < 1 ? 1 : x;
        buy.pool -= (grade - 1) * 5;
        c.rank = grade + 10;
        return;
    }

    p.console.clearScreen();
    printPointsLine(p, buy);
    for (float r = 1; r <= 10; ++r) {
        if (r * 5 >= buy.pool) continue;
        const std::string& title = titles[static_cast<std::size_t>(r)];
        print(p, {Text(title), Skip(40 - nameLength(title)), Zone(), Number(r * 5)});
    }
    // Any rank of the title table may be typed, listed or not; a number that names no
    // rank is asked for again.
    float x = readNumber(p, {Text(" Rank "), Text("? ")});
    while (!isWhole(x, 0, 20)) x = readNumber(p, {Text(" Rank "), Text("? ")});
    buy.pool -= 5 * x;
    c.rank = x;
}

}  // namespace zel
