/*
 * Fills the program's lookup tables at start-up: seven synonym lists and the skill catalogue from
 * the rules data, and the two-dice odds and rank titles from constants. Each data loader first
 * moves the data cursor to its own start point, so it does not depend on where earlier reads left
 * the cursor. Lists and rows are filled from index 1. A list or the catalogue ends at an entry
 * reading END, and its count is the number of entries before that one.
 */
#include "skill_catalogue.h"

#include <algorithm>

#include "rules_data.h"
#include "console/format.h"

namespace zel {

const char* const SYNONYM_GROUP_LABELS[7] = {"Handgun", "Rifle",  "Gun Combat", "Blade Combat",
                                             "Driver",  "Flyer", "Melee"};

void loadSkillSynonyms(Program& p) {
    // These are in the same order as SYNONYM_GROUP_LABELS.
    static const char* const startPoints[7] = {"PistolSynonyms", "RifleSynonyms",
                                               "GunCombatSynonyms", "BladeSynonyms",
                                               "DriveSynonyms", "FlyerSynonyms",
                                               "MeleeSynonyms"};
    for (int g = 0; g < 7; ++g) {
        restoreData(p, startPoints[g]);
        auto& list = p.state.synonyms.lists[g];
        // At most 100 entries are read, and without END among them the group's count keeps its
        // previous value.
        for (int i = 1; i <= 100; ++i) {
            list[i] = upperCase(std::string(readDataText(p)));
            if (list[i] == "END") {
                p.state.synonyms.counts[g] = static_cast<float>(i - 1);
                break;
            }
        }
    }
}

int lastCatalogueRow(const Program& p) {
    const SkillCatalogue& catalogue = p.state.catalogue;
    return std::min({static_cast<int>(catalogue.capacity), static_cast<int>(catalogue.rows.size()) - 1,
                     static_cast<int>(p.state.character.skillLevels.size()) - 1});
}

void loadSkillCatalogue(Program& p) {
    SkillCatalogue& c = p.state.catalogue;
    restoreData(p, "SkillCatalogue");
    const int capacity = static_cast<int>(c.capacity);
    for (int i = 1; i <= capacity; ++i) {
        SkillDefinition& skill = c.rows[i];
        skill.name = upperCase(std::string(readDataText(p)));
        // Without END within the capacity, the count keeps its previous value.
        if (skill.name == "END") {
            c.count = static_cast<float>(i - 1);
            return;
        }
        skill.description = readDataText(p);
        // RAN is checked before MEL, so a name starting RANMEL gets both flags and loses both
        // prefixes.
        if (skill.name.rfind("RAN", 0) == 0) {
            skill.ranged = true;
            skill.name.erase(0, 3);
        }
        if (skill.name.rfind("MEL", 0) == 0) {
            skill.melee = true;
            skill.name.erase(0, 3);
        }
        skill.taskCount = readDataNumber(p);
        // The count is compared as read, never converted: the task table holds 10 tasks.
        for (int t = 1; t <= MAX_SKILL_TASKS && static_cast<float>(t) <= skill.taskCount; ++t) {
            SkillTask& task = c.tasks[i].write(t);
            // Each task is seven text items, read in this order.
            task.difficulty = readDataText(p);
            task.dice = readDataText(p);
            task.time = readDataText(p);
            task.characteristic1 = readDataText(p);
            task.characteristic2 = readDataText(p);
            task.title = readDataText(p);
            task.text = readDataText(p);
        }
    }
}

void buildDiceOdds(Program& p) {
    // The odds go to indices 1 to 13, with index n taking odds[n - 1].
    const float odds[13] = {100, 100, 97.22f, 91.67f, 83.33f, 72.22f, 58.33f,
                            41.67f, 27.78f, 16.67f, 8.33f, 2.78f, 0};
    for (int n = 1; n <= 13; ++n) p.state.diceOdds.twoDice[n] = odds[n - 1];
}

void buildRankTitles(Program& p) {
    static const char* const titles[21] = {"",
                                           "E1 Private",
                                           "E2 Lance Corporal",
                                           "E3 Corporal",
                                           "E4 Lance Sergeant",
                                           "E5 Sergeant",
                                           "E6 Gunnery Sergeant",
                                           "E7 Leading Sergeant",
                                           "E8 First Sergeant",
                                           "E9 Sergeant Major",
                                           "",
                                           "O1 Second Lieutenant",
                                           "O2 First Lieutenant",
                                           "O3 Captain",
                                           "O4 Major",
                                           "O5 Lieutenant Colonel",
                                           "O6 Colonel",
                                           "O7 Brigadier General",
                                           "O8 Major General",
                                           "O9 Lieutenant General",
                                           "10 General"};
    // Index 10 is copied too and stays empty, and index 0 is never written.
    for (int i = 1; i <= 20; ++i) p.state.rankTitles.title[i] = titles[i];
}

}  // namespace zel
