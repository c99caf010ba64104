// Where the generation front end hands a character to the career generators.
#include "careers/careers.h"
#include "generation.h"

namespace zel {

void handOverToPointBuy(Program& p) { runPointBuy(p); }
void handOverToMarineCareer(Program& p) { runMarineCareer(p); }
void handOverToCareerPackages(Program& p) { runHomeworldAndCareer(p); }

}  // namespace zel
