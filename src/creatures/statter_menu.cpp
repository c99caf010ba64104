// The STATTER menu: the creature statter or the displacement-ton calculator.
#include "core/key_wait.h"
#include "core/print.h"
#include "creatures.h"

namespace zel {

float showStatterMenu(Program& p) {
    const float indent = p.state.menu.indent;
    p.console.clearScreen();
    print(p, {Skip(indent), Text("Z E L  R P G  -  S T A T T E R")});
    print(p, {});
    print(p, {});
    print(p, {Skip(indent), Text("1. Creature Statter")});
    print(p, {});
    print(p, {});
    print(p, {Skip(indent), Text("2. DTON Calculator")});
    return parseNumber(waitForKey(p));
}

}  // namespace zel
