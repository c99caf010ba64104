#pragma once
#include <array>
#include <string>

#include "program.h"

namespace zel {

void loadSkillSynonyms(Program& p);
void loadSkillCatalogue(Program& p);
void buildDiceOdds(Program& p);
void buildRankTitles(Program& p);

// The last catalogue row a loop may read: within the capacity, the catalogue's rows and
// the character's levels alike.
int lastCatalogueRow(const Program& p);

// The ways the generators and the records write Jack-of-all-Trades; the generators'
// entries match them exactly, a record's upper-cased names match them upper-cased.
inline constexpr std::array<const char*, 4> JACK_OF_ALL_TRADES_SPELLINGS = {
    "Jack-of-all-Trades", "JOT", "Jack-o-T", "Jack of all trades"};
// The spelling the finishing step gives every one of them.
inline constexpr const char* JACK_OF_ALL_TRADES = "Jack-of-all-Trades";

// Labels of the seven synonym groups, in loading order.
extern const char* const SYNONYM_GROUP_LABELS[7];

}  // namespace zel
