/*
 * Pairs catalogue rows 1 to lastCatalogueRow with the character's levels at the same index. Each
 * row flagged ranged or melee replaces that kind's best in the combat profile when its level is
 * higher and isTrained accepts it. The stored name is cut by takeLeft to skillNameWidth.
 */
#include "combat_skills.h"

#include "skill_catalogue.h"
#include "text_ops.h"

namespace zel {

void findBestCombatSkills(Program& p) {
    CombatProfile& profile = p.state.combat;
    const SkillCatalogue& catalogue = p.state.catalogue;
    const int last = lastCatalogueRow(p);
    for (int i = 1; i <= last; ++i) {
        const SkillDefinition& skill = catalogue.rows[static_cast<std::size_t>(i)];
        const float level = p.state.character.skillLevels[static_cast<std::size_t>(i)];
        if (skill.ranged && level > profile.bestRangedLevel && isTrained(level)) {
            profile.bestRangedLevel = level;
            profile.bestRangedSkill = takeLeft(skill.name, profile.skillNameWidth);
        }
        if (skill.melee && level > profile.bestMeleeLevel && isTrained(level)) {
            profile.bestMeleeLevel = level;
            profile.bestMeleeSkill = takeLeft(skill.name, profile.skillNameWidth);
        }
    }
}

}  // namespace zel
