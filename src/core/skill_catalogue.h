#pragma once
#include "program.h"

namespace zel {

void loadSkillSynonyms(Program& p);
void loadSkillCatalogue(Program& p);
void buildDiceOdds(Program& p);
void buildRankTitles(Program& p);

// The last catalogue row a loop may read: within the capacity, the catalogue's rows and
// the character's levels alike.
int lastCatalogueRow(const Program& p);

// Labels of the seven synonym groups, in loading order.
extern const char* const SYNONYM_GROUP_LABELS[7];

}  // namespace zel
