/*
 * Turns free-text skill items into catalogue names and hands their levels to the character.
 * normaliseSkillEntry is the path that every source shares, and skillNameSteps chooses its
 * optional steps. normaliseRecordEntry wraps that path with the Medic and Jack-of-all-Trades
 * handling of records. Once all entries are normalised, dropDuplicateEntries empties the weaker
 * copies, and matchCatalogueSkills writes the levels into Character.skillLevels: set for a record
 * through applyRecordEntries, added for a package. Entries and catalogue rows are indexed from 1.
 */
#include "skill_names.h"

#include <algorithm>

#include "console/format.h"
#include "core/print.h"
#include "core/skill_catalogue.h"
#include "core/text_ops.h"

namespace zel {

std::string synonymGroupSkillName(int group) {
    // Every other label is itself a catalogue name. The Driver label would leave its
    // entries ("ATV-2" in a record, "Drive (wheel) 1" in a package) without any skill, so
    // they go to the plain driving skill.
    if (std::string(SYNONYM_GROUP_LABELS[group]) == "Driver") return "DRIVE";
    return upperCase(SYNONYM_GROUP_LABELS[group]);
}

SplitSkill splitSkillLevel(const std::string& text) {
    SplitSkill result;
    // Only the last character is the level: "Vacc Suit 1" reads "1", and the name loses two
    // characters, the digit and its separator. A text under two characters gets an empty name.
    result.level = parseNumber(takeRight(text, 1));
    if (result.level == 0) result.level = 0.2f;
    result.name = text.size() < 2 ? std::string() : text.substr(0, text.size() - 2);
    return result;
}

void applySynonymGroups(Program& p, SkillEntry& entry) {
    entry.group.clear();
    int matched = -1;
    for (int g = 0; g < 7; ++g) {
        const auto& list = p.state.synonyms.lists[g];
        const int count = std::clamp(static_cast<int>(p.state.synonyms.counts[g]), 0, 100);
        // There is no early exit: when keywords of two groups both match, the later group's label
        // and skill name win.
        for (int k = 1; k <= count; ++k) {
            const std::string keyword = upperCase(list[k]);
            // A prefix test: "GUN COMBAT (SLUG)" falls under "GUN COMBAT".
            if (entry.name.size() >= keyword.size() &&
                entry.name.compare(0, keyword.size(), keyword) == 0) {
                entry.group = SYNONYM_GROUP_LABELS[g];
                matched = g;
            }
        }
    }
    // The name is replaced only after every test, so each prefix test sees the original name.
    if (matched >= 0) entry.name = synonymGroupSkillName(matched);
}

void resolveAthletics(Program& p, SkillEntry& entry) {
    if (entry.name != "ATHLETICS") return;
    const float str = p.state.character.characteristics[STR].value;
    const float dex = p.state.character.characteristics[DEX].value;
    const float end = p.state.character.characteristics[END].value;
    // Ties go to Strength, then Dexterity.
    if (str >= end && str >= dex)
        entry.name = "Athletics (Strength)";
    else if (dex >= end && dex >= str)
        entry.name = "Athletics (Dexterity)";
    else if (end >= str && end >= dex)
        entry.name = "Athletics (Endurance)";
}

SkillNameSteps skillNameSteps(SkillNameUser user) {
    SkillNameSteps steps;
    switch (user) {
        case SkillNameUser::RecordLoader:
            steps.echoGroupName = false;
            steps.athletics = true;
            steps.levelUse = CatalogueLevelUse::Set;
            break;
        case SkillNameUser::HomeworldPackage:
            steps.echoGroupName = true;
            steps.athletics = true;
            steps.levelUse = CatalogueLevelUse::Add;
            break;
        case SkillNameUser::CareerPackage:
            steps.echoGroupName = true;
            steps.athletics = false;
            steps.levelUse = CatalogueLevelUse::Add;
            break;
    }
    return steps;
}

void normaliseSkillEntry(Program& p, SkillEntry& entry, SkillNameUser user) {
    const SkillNameSteps steps = skillNameSteps(user);
    // Upper case comes first because the keywords are upper-cased before the prefix test, and
    // resolveAthletics looks for exactly "ATHLETICS".
    entry.name = upperCase(entry.name);
    applySynonymGroups(p, entry);
    if (steps.echoGroupName && !entry.group.empty()) printScreen(p, {Text(entry.name)});
    if (steps.athletics) resolveAthletics(p, entry);
    // Upper case again, because resolveAthletics writes mixed case such as "Athletics (Strength)".
    entry.name = upperCase(entry.name);
}

std::vector<bool> matchCatalogueSkills(Program& p, int count, CatalogueLevelUse use) {
    Character& c = p.state.character;
    const SkillCatalogue& catalogue = p.state.catalogue;
    count = std::clamp(count, 0, static_cast<int>(c.skillEntries.size()) - 1);
    const int last = lastCatalogueRow(p);
    std::vector<bool> matched(static_cast<std::size_t>(count) + 1, false);
    for (int k = 1; k <= count; ++k) {
        const SkillEntry& entry = c.skillEntries[k];
        // An emptied entry (a dropped duplicate) names no skill; the nameless catalogue
        // rows behind the end marker must not pick up its level.
        if (entry.name.empty()) continue;
        // Every row of the same name receives the level. Under Set, a later entry of that name
        // overwrites an earlier one; under Add, the levels accumulate.
        for (int i = 1; i <= last; ++i) {
            if (catalogue.rows[i].name != entry.name) continue;
            if (use == CatalogueLevelUse::Set)
                c.skillLevels[i] = entry.level;
            else
                c.skillLevels[i] += entry.level;
            matched[k] = true;
        }
    }
    return matched;
}

bool isJackOfAllTradesName(const std::string& name) {
    for (const char* spelling : JACK_OF_ALL_TRADES_SPELLINGS)
        if (name == upperCase(spelling)) return true;
    return false;
}

void normaliseRecordEntry(Program& p, SkillEntry& entry) {
    Character& c = p.state.character;
    entry.name = upperCase(entry.name);
    // "MEDICAL", "MEDIC (FIRST AID)" and the like all mean the one skill that first aid
    // is rolled with.
    if (takeLeft(entry.name, 5) == "MEDIC" && isTrained(entry.level)) {
        c.medicLevel = entry.level;
        entry.name = "Medic";
    }
    normaliseSkillEntry(p, entry, SkillNameUser::RecordLoader);
    if (isJackOfAllTradesName(entry.name)) entry.name = "JOT";
    if (entry.name == "JOT") {
        c.jackOfAllTrades = entry.level;
        // A record item "JOT 4" keeps level 4 in its entry but sets jackOfAllTrades to 3.
        if (c.jackOfAllTrades > 3) c.jackOfAllTrades = 3;
    }
    entry.name = upperCase(entry.name);
}

void dropDuplicateEntries(Program& p, int count) {
    auto& entries = p.state.character.skillEntries;
    count = std::clamp(count, 0, static_cast<int>(entries.size()) - 1);
    // Every ordered pair is compared: with slot 1 PILOT 2 and slot 3 PILOT 2, the pass i=1, j=3
    // empties slot 3, because 2 is not greater than 2.
    for (int i = 1; i <= count; ++i)
        for (int j = 1; j <= count; ++j) {
            if (i == j) continue;
            if (entries[i].name == entries[j].name && !(entries[j].level > entries[i].level)) {
                // matchCatalogueSkills skips the empty name, and the level -1 fails the above-0
                // test in applyRecordEntries.
                entries[j].name.clear();
                entries[j].level = -1;
            }
        }
}

void applyRecordEntries(Program& p, int count) {
    Character& c = p.state.character;
    count = std::clamp(count, 0, static_cast<int>(c.skillEntries.size()) - 1);
    matchCatalogueSkills(p, count, CatalogueLevelUse::Set);
    for (int k = 1; k <= count; ++k) {
        const SkillEntry& entry = c.skillEntries[k];
        if (!(entry.level > 0)) continue;
        // Entries are read in slot order, so of several ARMOR items the last one with a level
        // above 0 sets the armour.
        const std::string head = takeLeft(upperCase(entry.name), 5);
        if (head == "ARMOR") p.state.combat.armour = entry.level;
        if (head == "MEDIC") c.medicLevel = entry.level;
        if (head == "SPEED") p.state.combat.speed = entry.level;
    }
}

}  // namespace zel
