#include "rule_options.h"

#include "files.h"

namespace zel {

void normaliseRuleOptions(RuleOptions& o) {
    if (o.taskModifiersOff == 1 && o.secondEditionModifiers == 1) o.taskModifiersOff = 0;
    if (o.combatCardAdjustments == 1 && o.secondEditionModifiers == 1) o.combatCardAdjustments = 0;
    // Any value but 1 leaves task modifiers on (not only 0), and the adjusted combat card
    // never goes with them.
    if (o.combatCardAdjustments == 1 && o.taskModifiersOff != 1) o.taskModifiersOff = 1;
    if (o.characteristicTargets == 1) {
        o.combatCardAdjustments = 0;
        o.taskModifiersOff = 0;
        o.secondEditionModifiers = 0;
    }
}

void readRuleOptions(Program& p) {
    RuleOptions& o = p.state.options;
    float* fields[] = {&o.taskModifiersOff, &o.secondEditionModifiers, &o.combatCardAdjustments,
                       &o.characteristicTargets};
    openFile(p, "VERSION.TXT", FileMode::Input);
    for (float* field : fields) {
        // One record is one read: an error in its label skips its number too.
        const unsigned errors = p.errorCount;
        readFileText(p);
        if (p.errorCount != errors) continue;
        *field = readFileNumber(p);
    }
    closeFile(p, 1);
    normaliseRuleOptions(o);
}

}  // namespace zel
