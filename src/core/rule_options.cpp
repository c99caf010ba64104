#include "rule_options.h"

#include "file_statements.h"

namespace zel {

void normaliseRuleOptions(RuleOptions& o) {
    if (optionOn(o.taskModifiersOff) && optionOn(o.secondEditionModifiers)) o.taskModifiersOff = 0;
    if (optionOn(o.combatCardAdjustments) && optionOn(o.secondEditionModifiers))
        o.combatCardAdjustments = 0;
    // Any value but 1 leaves task modifiers on (not only 0), and the adjusted combat card
    // never goes with them.
    if (optionOn(o.combatCardAdjustments) && !optionOn(o.taskModifiersOff)) o.taskModifiersOff = 1;
    if (optionOn(o.characteristicTargets)) {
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
        // Only whether the label could be read matters, not its text.
        if (!tryReadFileText(p)) continue;
        // A number that fails to read makes the option 0, as an empty one does.
        *field = readFileNumber(p);
    }
    closeFile(p, 1);
    normaliseRuleOptions(o);
}

}  // namespace zel
