// The common end of the fast NPC, point-buy and marine generators: the title gets its
// prefixes, the free skill entries become catalogue levels, and the profile is rebuilt
// from the final characteristic values, ready for the record sheet.
#include <string>

#include "console/format.h"
#include "core/errors.h"
#include "core/profile.h"
#include "core/shared_routines.h"
#include "core/skill_catalogue.h"
#include "generation.h"

namespace zel {

namespace {

// Exact comparison: the generators write their entries in these spellings.
bool isJackOfAllTrades(const std::string& name) {
    for (const char* spelling : JACK_OF_ALL_TRADES_SPELLINGS)
        if (name == spelling) return true;
    return false;
}

}  // namespace

void finishCharacter(Program& p) {
    Character& c = p.state.character;
    if (!c.raceName.empty()) c.title = c.raceName + ", " + c.title;
    if (inGeneratorMode(p.state.menu, GeneratorMode::FastNpc)) c.title = c.relation + ", " + c.title;

    float slots = 10;
    if (c.careerSkillCount > slots) slots = c.careerSkillCount;
    for (float i = 1; i <= slots; ++i) {
        SkillEntry& entry = tableAt(p, c.skillEntries, i);
        // Below 1 means trained at level 0; 0.2 is how the sheet recognises that.
        if (entry.level < 1) entry.level = 0.2f;
        if (isJackOfAllTrades(entry.name)) {
            entry.name = JACK_OF_ALL_TRADES;
            c.jackOfAllTrades = entry.level;
        }
        if (c.jackOfAllTrades > 3) c.jackOfAllTrades = 3;
        entry.name = upperCase(entry.name);
    }

    const float capacity = p.state.catalogue.capacity;
    for (float row = 1; row <= capacity; ++row) {
        const std::string& skillName = tableAt(p, p.state.catalogue.rows, row).name;
        for (float k = 1; k <= slots; ++k) {
            const SkillEntry& entry = tableAt(p, c.skillEntries, k);
            if (entry.name.empty() || entry.name != skillName) continue;
            tableAt(p, c.skillLevels, row) = entry.level;
        }
    }

    encodeCharacterProfile(p);
}

}  // namespace zel
