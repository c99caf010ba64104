// The character in three other rule systems: GURPS, RuneQuest and TNE/DC/T2K, each a
// block of converted characteristics followed by the system's skill list.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/print.h"
#include "core/skill_catalogue.h"
#include "core/text_ops.h"
#include "skills.h"

namespace zel {

// The steps rise in order, so the text ends as that of the last step whose threshold b exceeds; b
// of 5 or less keeps "-1D8". For example, b = 20 passes 5, 10 and 15 but not 20 and gives "-1D2",
// b = 23 gives "" (no modifier), and b = 46 gives "+1D10".
std::string runeQuestDamageModifier(float b) {
    static const struct {
        float above;
        const char* text;
    } steps[] = {{5, "-1D6"},  {10, "-1D4"}, {15, "-1D2"}, {20, ""},     {25, "+1D2"},
                 {30, "+1D4"}, {35, "+1D6"}, {40, "+1D8"}, {45, "+1D10"}};
    std::string text = "-1D8";
    for (const auto& step : steps)
        if (b > step.above) text = step.text;
    return text;
}

namespace {

// GURPS thrust and swing damage below ST 11, where the rules' progression has not yet
// settled into its regular steps.
struct WeakDamage {
    float thrustDice, thrustAdds, swingDice, swingAdds;
};
// Indexed by ST - 5, so row 0 is ST 5 and row 5 is ST 10.
constexpr std::array<WeakDamage, 6> WEAK_DAMAGE = {{
    {1, -5, 1, -5},  // ST 5
    {1, -4, 1, -4},  // ST 6
    {1, -3, 1, -3},  // ST 7
    {1, -3, 1, -2},  // ST 8
    {1, -2, 1, -1},  // ST 9
    {1, -2, 1, 0},   // ST 10
}};

void deriveGurpsDamage(Program& p, ConversionStats& s) {
    // Below ST 5 the dice and adds keep whatever ConversionStats starts them at.
    if (s.st < 5) return;  // no damage at all
    if (s.st <= 10) {
        // s.st comes from roundDown, so ST 5 to 10 picks a whole row index from 0 to 5.
        const WeakDamage& d = WEAK_DAMAGE[static_cast<std::size_t>(s.st - 5)];
        s.thrustDice = d.thrustDice;
        s.thrustAdds = d.thrustAdds;
        s.swingDice = d.swingDice;
        s.swingAdds = d.swingAdds;
        return;
    }
    // From ST 11 on, thrust gains a die every 8 points and swing every 4, the adds
    // climbing from -1 to +2 in between.
    const float tx = s.st - 11;
    // Thrust counts from ST 11. At ST 17, tx = 6 and td = 1, so the adds are 4 * 0.75 - 1 = 2,
    // giving 1D+2. At ST 19, tx = 8 and td = 2, so the adds are -1, giving 2D-1.
    const float td = 1 + roundDown(tx / 8);
    const float tAdds = 4 * (tx / 8 - td + 1) - 1;
    s.thrustDice = static_cast<float>(roundToShort(p, td));
    // tx / 8 moves in eighths, so the thrust adds move in halves. At ST 12 they are -0.5, which
    // rounds down to -1.
    s.thrustAdds = roundDown(tAdds);
    // Swing counts from ST 9, and its adds move in whole steps. At ST 11, sx = 2 and sd = 1, so
    // the adds are 1, giving 1D+1. At ST 13 it gives 2D-1.
    const float sx = s.st - 9;
    const float sd = 1 + roundDown(sx / 4);
    const float sAdds = 4 * (sx / 4 - sd + 1) - 1;
    s.swingDice = static_cast<float>(roundToShort(p, sd));
    s.swingAdds = static_cast<float>(roundToShort(p, sAdds));
}

// The values only the TNE/DC/T2K block shows; they also leave the load and the best melee
// level in the shared state.
void deriveTneValues(Program& p, ConversionStats& s) {
    // Written into the shared physique, where printTneBlock reads it back. This function must
    // therefore run before that block is printed.
    p.state.physique.load = 3 * (s.tneStr + s.tneEnd);
    s.throwRange = 4 * s.tneStr;
    CombatProfile& combat = p.state.combat;
    combat.bestMeleeLevel = 0;
    const SkillCatalogue& catalogue = p.state.catalogue;
    const auto& levels = p.state.character.skillLevels;
    // A negative last row is clamped to 0, so the loop runs over no rows. Catalogue rows start at
    // 1.
    const std::size_t last = static_cast<std::size_t>(std::max(lastCatalogueRow(p), 0));
    for (std::size_t i = 1; i <= last; ++i) {
        if (!catalogue.rows[i].melee) continue;
        // The best starts at 0, so only a trained level above 0 can become the best melee level.
        if (levels[i] > combat.bestMeleeLevel && isTrained(levels[i])) combat.bestMeleeLevel = levels[i];
    }
    // Product and quotient in single precision, the rounding allowance added in double:
    // a level-0 melee skill with STR 7 just reaches 1.
    const float quotient = combat.bestMeleeLevel * s.tneStr / 5;
    // Adding 0.9 before the floor rounds up any fraction above 0.1. A best level of 2 with TNE STR
    // 6 gives 2.4, which becomes 3. A level of 1 with TNE STR 5 stays 1.
    s.unarmedDamage = static_cast<float>(std::floor(static_cast<double>(quotient) + 0.9));
}

void printGurpsBlock(Program& p, const ConversionStats& s) {
    print(p, {});
    print(p, {});
    print(p, {Text("G U R P S  Conversion")});
    print(p, {});
    print(p, {Using("ST:## DX:## IQ:## HT:##", {s.st, s.dx, s.iq, s.ht})});
    print(p, {Using("Thrust##D+#  Swing##D+#",
                    {s.thrustDice, s.thrustAdds, s.swingDice, s.swingAdds})});
    // Speed and dodge come from the combat profile that deriveConversionStats has just filled.
    print(p, {Using("Speed###.##  Dodge ####", {p.state.combat.speed, p.state.combat.dodge})});
    print(p, {});
}

void printRuneQuestBlock(Program& p, const ConversionStats& s) {
    const CombatProfile& c = p.state.combat;
    print(p, {});
    print(p, {});
    print(p, {Text("R U N E Q U E S T  Conversion")});
    print(p, {});
    // RuneQuest's CON is shown as the GURPS HT value, and SIZ is the one derived from STR.
    print(p, {Using("STR## DEX## CON## SIZ## INT##", {s.st, s.dx, s.ht, s.siz, s.iq})});
    print(p, {Using("Action ##  Heal ##  Strike ##", {s.action, s.heal, s.strike})});
    // With SIZ + ST above 20 and up to 25, the modifier is empty and this line is left out.
    if (!s.damageModifier.empty()) print(p, {Text("Damage Modifier "), Text(s.damageModifier)});
    print(p, {});
    print(p, {});
    print(p, {Using("Head      ##   ", {c.headHits})});
    print(p, {});
    // The arm value stands on both sides of the chest value, so it is printed twice.
    print(p, {Using("Chest  ## ## ## ", {c.armHits, c.chestHits, c.armHits})});
    print(p, {});
    print(p, {Using("Abdomen   ##   ", {c.abdomenHits})});
    print(p, {});
    print(p, {Using("Legs    ##  ##   ", {c.legHits, c.legHits})});
    print(p, {});
    print(p, {});
}

void printTneBlock(Program& p, const ConversionStats& s) {
    // Every TNE hit location uses TNE STR plus TNE END, and the chest doubles it.
    const float hits = s.tneStr + s.tneEnd;
    print(p, {});
    print(p, {});
    print(p, {Text("TNE/DC/T2K Conversion")});
    print(p, {});
    print(p, {Using("STR## DEX## END## INT## EDU## SOC##",
                    {s.tneStr, s.tneDex, s.tneEnd, s.tneInt, s.tneEdu, s.tneSoc})});
    print(p, {Using("Load###kg     Throw###m     UCDR ##",
                    {p.state.physique.load, s.throwRange, s.unarmedDamage})});
    print(p, {});
    print(p, {});
    print(p, {Using("Head      ###   ", {hits})});
    print(p, {});
    print(p, {Using("Chest ### ### ### ", {hits, 2 * hits, hits})});
    print(p, {});
    print(p, {Using("Abdomen   ###   ", {hits})});
    print(p, {});
    print(p, {Using("Legs   ###  ###   ", {hits, hits})});
    print(p, {});
    print(p, {});
}

}  // namespace

ConversionStats deriveConversionStats(Program& p) {
    const auto& ch = p.state.character.characteristics;
    CombatProfile& combat = p.state.combat;
    ConversionStats s;
    // Each GURPS characteristic is 1.5 times the characteristic, rounded down. STR 7 gives 10.5,
    // which becomes 10.
    s.st = roundDown(1.5f * ch[STR].value);
    s.dx = roundDown(1.5f * ch[DEX].value);
    s.iq = roundDown(1.5f * ch[INT].value);
    s.ht = roundDown(1.5f * ch[END].value);
    // STR 7 with END 8 gives SIZ 13 and HT 12, so the hit total is 25.
    s.siz = ch[STR].value + 6;
    combat.hitTotal = s.siz + s.ht;
    s.tneStr = ch[STR].value - 2;
    s.tneDex = ch[DEX].value - 2;
    s.tneEnd = ch[END].value - 2;
    s.tneInt = ch[INT].value - 2;
    s.tneEdu = ch[EDU].value - 2;
    s.tneSoc = ch[SOC].value - 2;
    // Reads s.st, so it must come after that value is set above.
    deriveGurpsDamage(p, s);
    // Speed is not rounded, but dodge is rounded down. DX 10 with HT 12 gives speed 5.5 and dodge
    // 8.
    combat.speed = (s.dx + s.ht) / 4;
    combat.dodge = roundDown(combat.speed + 3);
    s.action = static_cast<float>(roundToShort(p, (s.dx + s.iq) / 12));
    s.heal = static_cast<float>(roundToShort(p, s.ht / 6));
    s.strike = (s.iq + s.dx) / 2;
    s.damageModifier = runeQuestDamageModifier(s.siz + s.st);
    // A hit total of 25 gives a unit of 6. The locations then hold legs 6, abdomen 7, chest 8,
    // arms 5 and head 7.
    combat.locationUnit = 1 + roundDown(combat.hitTotal / 5);
    combat.legHits = combat.locationUnit;
    combat.abdomenHits = combat.locationUnit + 1;
    combat.chestHits = combat.locationUnit + 2;
    combat.armHits = combat.locationUnit - 1;
    combat.headHits = combat.locationUnit + 1;
    return s;
}

void printRuleConversion(Program& p, ConversionSystem system) {
    // Every call derives the values again and overwrites the shared combat fields, whichever
    // system is chosen.
    ConversionStats stats = deriveConversionStats(p);
    p.console.clearScreen();
    switch (system) {
        case ConversionSystem::RuneQuest:
            printRuneQuestBlock(p, stats);
            break;
        case ConversionSystem::Tne:
            // Only the TNE branch fills in the load and the best melee level.
            deriveTneValues(p, stats);
            printTneBlock(p, stats);
            break;
        case ConversionSystem::Gurps:
            printGurpsBlock(p, stats);
            break;
    }
    // An enum value that no case handles leaves a cleared screen followed by just the skill list.
    printSystemSkillList(p, system);
}

}  // namespace zel
