// The career half of the background and career packages: one of 17 careers with its
// package, then a service option, a pair of skills and one benefit, ending in the record
// sheet.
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
#include "core/text_ops.h"

namespace zel {

namespace {

// The answers are tested in chooseServiceOption: 3 leaves at Rank 4 and 1 raises one skill to 4.
// Any other answer, 2 or not, takes the raise-by-one road.
const char* const SERVICE_OPTIONS[3] = {
    " 1. Increase any skill at level 1 or above in the career package to level 4.",
    " 2. Increase any 3 skills listed, by one each, to a maximum of 2.",
    " 3. Leave the service at Rank 4 without gaining extra skills",
};

// The menu shows menuLine. The other two names go into skill entries 1 and 2, and chooseSkillPair
// upper-cases them and matches them exactly against catalogue row names.
struct SkillPair {
    const char* menuLine;
    const char* first;
    const char* second;
};

// Menu number n picks SKILL_PAIRS[n - 1], so the order must follow the numbers printed in
// menuLine.
const SkillPair SKILL_PAIRS[12] = {
    {"  1. Vacc Suit and Steward", "Vacc Suit", "Steward"},
    {"  2. Gunner (any) and Mechanic", "Gunner", "Mechanic"},
    {"  3. Pilot and Electronics (any)", "Pilot", "Electronic"},
    {"  4. Gun Combat (any) and Recon", "Gun Combat", "Recon"},
    {"  5. Melee (any) and Streetwise", "Melee", "Streetwise"},
    {"  6. Broker and Admin", "Broker", "Admin"},
    {"  7. Carouse and Deception", "Carouse", "Deception"},
    {"  8. Engineer (any) and Electronics (any)", "Engineer", "Electronics"},
    {"  9. Science (any) and Investigate", "Science", "Investigate"},
    {" 10. Drive (any) and Profession (any)", "Drive", "Profession"},
    {" 11. Survival and Navigation", "Survival", "Navigation"},
    {" 12. Medic and Admin", "Medic", "Admin"},
};

// In chooseBenefit, answers 2 and 6 change the credits and SOC; the other answers append text to
// the benefits.
const char* const BENEFIT_LINES[6] = {
    " 1. 1 Ship Share",          " 2. Cr100000 in cash", " 3. Combat implant",
    " 4. 1 Ally and 2 Contacts", " 5. TAS Membership",   " 6. SOC+1",
};

// Which of the menu's numbers an answer names: the whole numbers 1 to count; 0 for
// anything else.
int menuNumber(float answer, int count) {
    // A fractional or out-of-range answer gives 0. For example, 2.5 gives 0, 13 with a count of 12
    // gives 0, and 12 gives 12.
    if (answer != std::floor(answer) || answer < 1 || answer > static_cast<float>(count)) return 0;
    return static_cast<int>(answer);
}

// The prompt is printed without ending the line, so the answer is typed after it. `where` carries
// the caller's location into print.
float readNumber(Program& p, const std::string& prompt, std::source_location where = std::source_location::current()) {
    print(p, {Text(prompt)}, false, where);
    return p.console.inputValue(InputKind::Number, true).number;
}

// " NAME - 3 ": a catalogue skill with its whole level.
void printSkillLevel(Program& p, float index, float level, std::source_location where = std::source_location::current()) {
    // The level is printed as given. Callers pass it already rounded down, or the fixed 4.
    print(p, {Text(" "), Text(tableAt(p, p.state.catalogue.rows, index, where).name), Text(" -"),
              Number(level)},
          true, where);
}

// The skill an option-list answer names: 0 when it names no listed skill. Numbers
// beyond the list's 20 slots name none either.
float listedSkill(PackageRun& run, float answer) {
    // The answer is rounded to the nearest slot, so 2.4 reads slot 2. listSkill never writes slot
    // 0, so an answer of 0 reads the 0 it was set to.
    const double slot = std::nearbyint(static_cast<double>(answer));
    if (slot < 0 || slot > 20) return 0;
    return run.optionList[static_cast<std::size_t>(slot)];
}

// Adds a skill to the option list (slot count + 1) and prints its line.
void listSkill(Program& p, PackageRun& run, float index, std::source_location where = std::source_location::current()) {
    // The count goes up before the store, so the first listed skill lands in slot 1 and its
    // printed number matches its slot.
    run.listed += 1;
    tableAt(p, run.optionList, run.listed, where) = index;
    print(p,
          {Using("###. ", {run.listed}), Text(tableAt(p, p.state.catalogue.rows, index, where).name),
           Text(" -"), Number(roundDown(tableAt(p, p.state.character.skillLevels, index, where)))},
          true, where);
}

}  // namespace

// The order is needed. chooseCareer leaves the data cursor at the chosen package for
// takeCareerPackage to read. closeBenefits comes last so the rebuilt profile includes a SOC+1
// benefit.
void runCareerStep(Program& p, PackageRun& run) {
    chooseCareer(p, run);
    takeCareerPackage(p, run);
    chooseServiceOption(p, run);
    chooseSkillPair(p);
    chooseBenefit(p, run);
    closeBenefits(p, run);
}

void chooseCareer(Program& p, PackageRun& run) {
    Character& c = p.state.character;
    const float indent = p.state.menu.indent;
    restoreData(p, "CareerNames");
    // Fills slots 1 to 17 in order from the "CareerNames" data; slot 0 is not used.
    for (int n = 1; n <= 17; ++n) run.careerNames[static_cast<std::size_t>(n)] = readDataText(p);
    int career = 0;
    while (career == 0) {
        p.console.clearScreen();
        print(p, {Skip(indent), Text("C A R E E R")});
        print(p, {});
        for (int n = 1; n <= 17; ++n)
            print(p, {Skip(indent), Using("##.", {static_cast<float>(n)}),
                      Text(run.careerNames[static_cast<std::size_t>(n)])});
        print(p, {});
        print(p, {Skip(indent + 1), Text("? ")}, false);
        // The menu offers 1 to 17; any other answer names no career, so the menu is
        // shown again.
        career = menuNumber(p.console.inputValue(InputKind::Number, true).number, 17);
    }
    run.career = static_cast<float>(career);
    // The title is built from the homeworld phrase: a Human with the phrase "a Metropolis" gets
    // "Human - <career name> from a Metropolis".
    c.title = c.raceName + " - " + run.careerNames[static_cast<std::size_t>(career)] + " from " +
              run.phrase;
    // Leaves the data cursor at the career's package, where takeCareerPackage reads next.
    restoreData(p, "CareerPackage" + std::to_string(career));
}

void takeCareerPackage(Program& p, PackageRun& run) {
    Character& c = p.state.character;
    // Decoded again: a value the homeworld took below 1 or above 32 now reads as its digit.
    decodeProfile(p, p.state.character.profile);
    // The reads must follow the package's data layout: modifiers, then skills, then benefit text,
    // then credits.
    applyPackageModifiers(p);
    takePackageSkills(p, false);
    c.benefits = readDataText(p);
    run.credits = readDataNumber(p);
    // The homeworld benefit comes first, joined by ", ", and its credits are added to the
    // career's.
    if (!run.homeworldBenefit.empty()) c.benefits = run.homeworldBenefit + ", " + c.benefits;
    run.credits += run.homeworldCredits;
}

void chooseServiceOption(Program& p, PackageRun& run) {
    Character& c = p.state.character;
    SkillCatalogue& catalogue = p.state.catalogue;
    p.console.clearScreen();
    print(p, {Text(" "), Text(c.profile), Text(", "), Text(c.title)});
    while (true) {  // re-entry point A
        // The counter is reset each time the menu is shown, so a repeated menu gives three raises
        // again.
        run.raisesLeft = 3;
        print(p, {});
        for (float i = 1; i <= catalogue.capacity; ++i) {
            const float level = tableAt(p, c.skillLevels, i);
            if (isTrained(level)) printSkillLevel(p, i, roundDown(level));
        }
        print(p, {});
        for (const char* line : SERVICE_OPTIONS) print(p, {Text(line)});
        print(p, {});
        const float option = readNumber(p, " ");
        if (option == 3) {
            c.benefits += ", Rank 4";
            return;
        }
        print(p, {});
        // Any answer other than 1 or 3 goes to the three single raises and ends the step when they
        // end.
        if (option != 1) {
            raiseSkillsByOne(p, run);
            return;
        }
        run.listed = 0;
        for (float i = 1; i <= catalogue.capacity; ++i)
            if (roundDown(tableAt(p, c.skillLevels, i)) >= 1) listSkill(p, run, i);
        const float skill = listedSkill(run, readNumber(p, "? "));
        // An answer that names no listed skill shows the skill list and the options again below
        // the old screen, without clearing it.
        if (skill == 0) continue;
        // The level is set to 4 whatever it was, so a higher level is lowered.
        tableAt(p, c.skillLevels, skill) = 4;
        printSkillLevel(p, skill, 4);
        waitForKey(p);
        return;
    }
}

void raiseSkillsByOne(Program& p, PackageRun& run) {
    Character& c = p.state.character;
    SkillCatalogue& catalogue = p.state.catalogue;
    while (true) {  // re-entry point B
        // Clearing the list each pass keeps entries from a longer earlier list from being chosen.
        run.optionList.fill(0);
        if (run.raisesLeft == 0) return;
        p.console.clearScreen();
        print(p, {});
        print(p, {Number(run.raisesLeft), Text("times left. Increase 1 skill by 1.")});
        print(p, {});
        run.listed = 0;
        for (float i = 1; i <= catalogue.capacity; ++i) {
            const float level = tableAt(p, c.skillLevels, i);
            // Only trained skills with a whole level of at most 1 are listed. A skill at 1.5 is
            // listed and one at 2 is not, so a raised skill stops at 2.
            if (level >= 0.1f && roundDown(level) <= 1) listSkill(p, run, i);
        }
        print(p, {});
        if (run.listed == 0) {
            // With nothing left to raise, the remaining raises are dropped.
            run.raisesLeft = 0;
            return;
        }
        const float skill = listedSkill(run, readNumber(p, " "));
        // An unlisted answer shows the list again without spending a raise.
        if (skill == 0) continue;
        float& level = tableAt(p, c.skillLevels, skill);
        level += 1;
        printSkillLevel(p, skill, roundDown(level));
        waitForKey(p);
        run.raisesLeft -= 1;
    }
}

void chooseSkillPair(Program& p) {
    Character& c = p.state.character;
    SkillCatalogue& catalogue = p.state.catalogue;
    p.console.clearScreen();
    print(p, {Text(" Choose any of the skill pairs listed below, both at level 1.")});
    print(p, {});
    for (const SkillPair& pair : SKILL_PAIRS) print(p, {Text(pair.menuLine)});
    print(p, {});
    const int chosen = menuNumber(readNumber(p, "  "), 12);
    // An answer outside 1 to 12 leaves entries 1 and 2 as the career package set them, so those
    // two skills get the extra level instead.
    if (chosen != 0) {
        c.skillEntries[1].name = SKILL_PAIRS[chosen - 1].first;
        c.skillEntries[2].name = SKILL_PAIRS[chosen - 1].second;
    }
    for (int k = 1; k <= 2; ++k) {
        const std::string& name = c.skillEntries[static_cast<std::size_t>(k)].name;
        const std::string wanted = upperCase(name);
        bool found = false;
        for (float i = 1; i <= catalogue.capacity; ++i) {
            if (tableAt(p, catalogue.rows, i).name != wanted) continue;
            // Every catalogue row with that name gets +1, not only the first one.
            tableAt(p, c.skillLevels, i) += 1;
            found = true;
        }
        if (!found) {
            print(p, {Text(name + " not found!")});
            // A pair skill missing from the catalogue ends the run through endProgram.
            endProgram(p);
        }
    }
}

void chooseBenefit(Program& p, PackageRun& run) {
    Character& c = p.state.character;
    p.console.clearScreen();
    print(p, {Text(" BENEFITS")});
    print(p, {});
    for (const char* line : BENEFIT_LINES) print(p, {Text(line)});
    print(p, {});
    switch (menuNumber(readNumber(p, " "), 6)) {
        case 1:
            c.benefits += ", 1 Ship share";
            break;
        case 2:
            run.credits += 100000;
            break;
        case 3:
            c.benefits += ", Combat Implant";
            break;
        case 4:
            c.benefits += ", 1 Ally and 2 Contacts";
            break;
        case 5:
            c.benefits += ", TAS membership";
            break;
        case 6:
            // Only the value changes here; closeBenefits rebuilds the profile from it afterwards.
            c.characteristics[SOC].value += 1;
            break;
        default:
            break;
    }
}

void closeBenefits(Program& p, const PackageRun& run) {
    Character& c = p.state.character;
    encodeCharacterProfile(p);
    // The credits are appended last, after every text benefit.
    c.benefits += ", CR" + numberText(p, run.credits);
}

}  // namespace zel
