// The homeworld package, first half of the background and career packages: the homeworld
// menu, and the two routines that take any package (homeworld or career) into the
// character: its characteristic modifiers and its skills.
#include <cmath>
#include <string>

#include "careers.h"
#include "console/format.h"
#include "core/errors.h"
#include "core/print.h"
#include "core/profile.h"
#include "core/rules_data.h"
#include "core/shared_routines.h"
#include "core/text_ops.h"
#include "database/database.h"

namespace zel {

namespace {

struct Homeworld {
    const char* menuText;
    const char* phrase;
};

const Homeworld HOMEWORLDS[8] = {
    {" 1. Belter", "an Asteroid Belt"},           {" 2. Colonist", "a Colony World"},
    {" 3. Developed World", "a developed World"}, {" 4. Fringe", "the fringes of society"},
    {" 5. Low-Tech", "a low-Tech World"},         {" 6. Metropolis", "a Metropolis"},
    {" 7. Space Habitat", "a Space Habitat"},     {" 8. Water World", "a Water World"},
};

const char* const CHARACTERISTIC_CODES[6] = {"STR", "DEX", "END", "INT", "EDU", "SOC"};

bool inCatalogue(Program& p, const std::string& name) {
    SkillCatalogue& catalogue = p.state.catalogue;
    for (float i = 1; i <= catalogue.capacity; ++i)
        if (tableAt(p, catalogue.rows, i).name == name) return true;
    return false;
}

}  // namespace

void runHomeworldAndCareer(Program& p) {
    PackageRun run;
    chooseHomeworld(p, run);
    takeHomeworldPackage(p, run);
    runCareerStep(p, run);
}

void chooseHomeworld(Program& p, PackageRun& run) {
    const float indent = p.state.menu.indent;
    while (true) {
        p.console.clearScreen();
        print(p, {Skip(indent), Text(" H O M E W O R L D")});
        print(p, {});
        for (const Homeworld& world : HOMEWORLDS) {
            print(p, {Skip(indent), Text(world.menuText)});
            print(p, {});
        }
        print(p, {Skip(indent + 1), Text("? ")}, false);
        const float n = p.console.inputValue(InputKind::Number, true).number;
        // The menu offers 1 to 8; any other answer would leave no package to read, so
        // the menu is shown again.
        if (n != std::floor(n) || n < 1 || n > 8) continue;
        restoreData(p, "HomeworldPackage" + std::to_string(static_cast<int>(n)));
        run.phrase = HOMEWORLDS[static_cast<int>(n) - 1].phrase;
        return;
    }
}

void takeHomeworldPackage(Program& p, PackageRun& run) {
    decodeProfile(p, p.state.character.profile);
    applyPackageModifiers(p);
    takePackageSkills(p, true);
    run.homeworldBenefit = readDataText(p);
    run.homeworldCredits = readDataNumber(p);
}

void applyPackageModifiers(Program& p) {
    Character& c = p.state.character;
    const float n = readDataNumber(p);
    for (float k = 1; k <= n; ++k) {
        const std::string text(readDataText(p));
        const std::string code = takeLeft(text, 3);
        const float value = parseNumber(takeRight(text, 2));
        for (int i = 0; i < 6; ++i)
            if (code == CHARACTERISTIC_CODES[i]) c.characteristics[i].value += value;
        // The profile shows the values within its digits; the values themselves stay as
        // they are, however low or high.
        std::array<float, 6> copies{};
        for (std::size_t i = 0; i < copies.size(); ++i) copies[i] = c.characteristics[i].value;
        c.profile = encodeProfile(p, copies);
    }
}

void takePackageSkills(Program& p, bool withAthletics) {
    Character& c = p.state.character;
    const SkillNameUser user =
        withAthletics ? SkillNameUser::HomeworldPackage : SkillNameUser::CareerPackage;
    const float m = readDataNumber(p);
    for (float i = 1; i <= m; ++i) {
        SkillEntry& entry = tableAt(p, c.skillEntries, i);
        const SplitSkill split = splitSkillLevel(upperCase(std::string(readDataText(p))));
        entry.name = split.name;
        entry.level = split.level;
        normaliseSkillEntry(p, entry, user);
    }
    if (m < 1) return;
    // The package stands or falls with its first skill: when that one is missing from
    // the catalogue the program ends before any level is given; a later missing one is
    // only left out.
    if (!inCatalogue(p, c.skillEntries[1].name)) {
        print(p, {Text(c.skillEntries[1].name + " not found!")});
        endProgram(p);
    }
    matchCatalogueSkills(p, static_cast<int>(m), CatalogueLevelUse::Add);
}

}  // namespace zel
