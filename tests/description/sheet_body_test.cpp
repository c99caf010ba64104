/*
 * Tests printSheetBody and printCharacterSheet by capturing what they write to the report file and
 * comparing its lines. The body is a profile box, a ruler of hit points marking the Driven Off and
 * Unconscious points, wound bars, a damage table and a hits summary. The start of a full sheet
 * adds the combat card, 29 empty lines and a title line. Printing also writes back into state, so
 * combat.hits, the summary text and the capped END value are read afterwards. Box widths are
 * counted in glyphs, not bytes, because the box characters are multi-byte UTF-8.
 */
#include "console/cp437.h"
#include "description/description.h"
#include "sheet_fixture.h"

namespace zel {
namespace {

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx). A box bar counts as one
// column although it takes three bytes.
std::size_t glyphs(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

struct Body : testing::SheetFixture {
    Body() { p.state.character.pronoun = "He"; }

    // The sheet body's lines, up to the hits summary and its empty line.
    std::vector<std::string> body() { return lines(intoFile([&] { printSheetBody(p); })); }

    // The four rows of the hits ruler for a number of hits (box bars included).
    std::vector<std::string> ruler(float hits) {
        // Hits are STR + DEX + END, so putting the count in STR alone fixes the number of ruler
        // points. INT, EDU and SOC stay at 7.
        setValues(hits, 0, 0, 7, 7, 7);
        const auto out = body();
        const auto top =
            std::find(out.begin(), out.end(),
                      "┌───────────────────────────────────────────────────────────────────────┐");
        // Returns no rows when the ruler top is not found or fewer than four rows follow it. The
        // callers' size checks then fail instead of reading past the end.
        if (top == out.end() || top + 5 > out.end()) return {};
        // The four rows under the top line: tens digits, units digits, ticks, and the D and U
        // letters.
        return {top + 1, top + 5};
    }
};

TEST_F(Body, WholeBodyOfAnAverageCharacter) {
    // Hits 7 + 7 + 7 = 21, Driven Off floor(21 / 2) = 10, Unconscious 21 / 10 rounded = 2. With
    // combat.speed 0 the Minor cell shows the default 6, then 5 and 4.
    setValues(7, 7, 7, 7, 7, 7);
    const std::vector<std::string> expected = {
        "┌───────────┬───────────┬───────────┬───────────┬───────────┬───────────┐",
        "│    STR    │    DEX    │    END    │    INT    │    EDU    │    SOC    │",
        "├───────────┼───────────┼───────────┼───────────┼───────────┼───────────┤",
        "│     7     │     7     │     7     │     7     │     7     │     7     │",
        "├───────────┼───────────┼───────────┼───────────┼───────────┼───────────┤",
        "│           │           │           │           │           │           │",
        "└───────────┴───────────┴───────────┴───────────┴───────────┴───────────┘",
        "┌───────────────────────────────────────────────────────────────────────┐",
        "│     2                             1                             0     │",
        "│  1  0  9  8  7  6  5  4  3  2  1  0  9  8  7  6  5  4  3  2  1  0     │",
        "│                                   │                       │           │",
        "│                                   D                       U           │",
        "└───────────────────────────────────────────────────────────────────────┘",
        "┌───────────┬───────────────────────────────────────────────────────────┐",
        "│MINOR    7 │         o     o     o     o     o     o     o             │",
        "├───────────┼───────────────────────────────────────────────────────────┤",
        "│WOUNDED  7 │         o     o     o     o     o     o     o             │",
        "├───────────┼───────────────────────────────────────────────────────────┤",
        "│SERIOUS  7 │         o     o     o     o     o     o     o             │",
        "└───────────┴───────────────────────────────────────────────────────────┘",
        "┌───────────┬──────────────┬──────────────┬──────────────┬──────────────┐",
        "│  DAMAGE   │ 1 = HEAD [-3]│ 2 = ARMS [-2]│ 3-5 = TORSO  │ 6 = LEGS [-1]│",
        "├───────────┼──────────────┼──────────────┼──────────────┼──────────────┤",
        "│< 4 Minor  │      ---     │      ---     │      ---     │  Speed  6 m  │",
        "├───────────┼──────────────┼──────────────┼──────────────┼──────────────┤",
        "│           │    DM-1      │     DM-1     │  DM-1 on all │  DM-1 on all │",
        "│> 3 MAJOR  │              │on all actions│ phys. checks │  move checks │",
        "│           │on all checks │involving arms│  Speed  5 m  │  Speed  4 m  │",
        "├───────────┼──────────────┼──────────────┼──────────────┼──────────────┤",
        "│           │    DM-2      │     DM-2     │  DM-2 on all │ Leg disabled │",
        "│> 7 SEVERE │              │on all actions│ phys. checks │              │",
        "│           │on all checks │involving arms│  Speed  1 m  │  Speed  1 m  │",
        "├───────────┼──────────────┼──────────────┼──────────────┼──────────────┤",
        "│           │              │ Arm crippled!│              │ Leg crippled!│",
        "│ 14 to 21  │ UNCONSCIOUS! │              │Incapacitated!│              │",
        "│           │              │  No Action!  │              │  No Movement!│",
        "└───────────┴──────────────┴──────────────┴──────────────┴──────────────┘",
        "",
        // The summary shows the speed from before its default.
        "Hits 21, Speed 0m, Driven Off 10, Unconscious 2",
        "",
    };
    EXPECT_EQ(body(), expected);
    EXPECT_EQ(p.state.combat.hits, 21);
    EXPECT_EQ(p.state.combat.hitsSummary, "Hits 21, Speed 0m, Driven Off 10, Unconscious 2");
}

// The RuleOptions fields are, in order, taskModifiersOff, secondEditionModifiers,
// combatCardAdjustments and characteristicTargets, as the failure message lists them. With no
// option set, a blank row follows the values, and second-edition modifiers fill it with DMs.
// taskModifiersOff alone, or characteristicTargets alone, drop both extra rows. taskModifiersOff
// with combatCardAdjustments shows targets.
TEST_F(Body, ProfileBoxRowsFollowTheRuleOptions) {
    const std::string separator =
        "├───────────┼───────────┼───────────┼───────────┼───────────┼───────────┤";
    const std::string values =
        "│     2     │     5     │     9     │     7     │    12     │    15     │";
    struct Case {
        RuleOptions options;
        std::vector<std::string> rows;  // what follows the values row up to the bottom line
    } cases[] = {
        {{0, 0, 0, 0},
         {separator, "│           │           │           │           │           │           │"}},
        {{0, 1, 0, 0},
         {separator, "│   - 2     │    -1     │   + 1     │           │    +2     │    +3     │"}},
        {{1, 0, 0, 0}, {}},
        {{0, 0, 0, 1}, {}},
        {{1, 0, 1, 0},
         {separator, "│     9+    │     8+    │     6+    │     7+    │     4+    │     3+    │"}},
    };
    for (const Case& c : cases) {
        p.state.options = c.options;
        setValues(2, 5, 9, 7, 12, 15);
        const auto out = body();
        ASSERT_GE(out.size(), 6u);
        EXPECT_EQ(out[3], values);
        std::vector<std::string> rows(out.begin() + 4, out.end());
        const auto bottom =
            std::find(rows.begin(), rows.end(),
                      "└───────────┴───────────┴───────────┴───────────┴───────────┴───────────┘");
        ASSERT_NE(bottom, rows.end());
        rows.erase(bottom, rows.end());
        EXPECT_EQ(rows, c.rows) << c.options.taskModifiersOff << c.options.secondEditionModifiers
                                << c.options.combatCardAdjustments
                                << c.options.characteristicTargets;
    }
}

TEST_F(Body, TargetRowOfEight) {
    // The same options as the target case above. Value 8 gives 6+ like value 9.
    p.state.options = {1, 0, 1, 0};
    setValues(8, 8, 8, 8, 8, 8);
    const auto out = body();
    EXPECT_TRUE(out.at(5).starts_with("│     6+    │")) << out.at(5);
}

TEST_F(Body, VargrHeadingSaysCharisma) {
    // For Vargr the sixth heading reads CHA, and its value is still the sixth characteristic.
    p.state.character.raceName = "Vargr";
    setValues(7, 7, 7, 7, 7, 9);
    const auto out = body();
    EXPECT_EQ(out.at(1),
              "│    STR    │    DEX    │    END    │    INT    │    EDU    │    CHA    │");
    EXPECT_EQ(out.at(3),
              "│     7     │     7     │     7     │     7     │     7     │     9     │");
}

TEST_F(Body, CreatureGetsInstinctAndPackAndTheBodyReturns) {
    // In creature mode INS and PCK replace EDU and SOC and take instinct 11 and pack 2, not the 1
    // and 1 given to setValues. Hits are 12 + 7 + 7 = 26, and the second-edition speed is 6 + 0
    // for DEX 7.
    p.state.menu.creatureMode = true;
    p.state.options.secondEditionModifiers = 1;
    setValues(12, 7, 7, 3, 1, 1);
    p.state.character.instinct = 11;
    p.state.character.pack = 2;
    const auto out = lines(intoFile([&] { printSheetBody(p); }));  // no restart: it returns
    EXPECT_EQ(out.at(1),
              "│    STR    │    DEX    │    END    │    INT    │    INS    │    PCK    │");
    EXPECT_EQ(out.at(3),
              "│    12     │     7     │     7     │     3     │    11     │     2     │");
    EXPECT_EQ(out.at(5),
              "│   + 2     │           │           │    -1     │    +1     │    -2     │");
    EXPECT_EQ(out.back(), "");
    EXPECT_EQ(out.at(out.size() - 2), "Hits 26, Speed 6m, Driven Off 13, Unconscious 3");
}

TEST_F(Body, SpeedRuleAndDefault) {
    // Without the second-edition rule the summary keeps combat.speed as given, and the Minor cell
    // turns 0 into 6. With the rule, DEX 11 gives 6 + 1 = 7, and Perry Rhodan mode takes the race
    // speed 12. The race speed is ignored without the rule. The lower cells round down: 9 gives 7
    // and 6, and 12 gives 10 and 8.
    struct Case {
        float secondEdition, perryRhodan, dex, before, raceSpeed;
        const char* summarySpeed;
        const char* minorRow;   // its speed is the one after the default
        const char* speedsRow;  // five and four sixths of it
    } cases[] = {
        {0, 0, 7, 0, 0, ", Speed 0m,",
         "│< 4 Minor  │      ---     │      ---     │      ---     │  Speed  6 m  │",
         "│           │on all checks │involving arms│  Speed  5 m  │  Speed  4 m  │"},
        {0, 0, 7, 9, 0, ", Speed 9m,",
         "│< 4 Minor  │      ---     │      ---     │      ---     │  Speed  9 m  │",
         "│           │on all checks │involving arms│  Speed  7 m  │  Speed  6 m  │"},
        {1, 0, 11, 9, 0, ", Speed 7m,",
         "│< 4 Minor  │      ---     │      ---     │      ---     │  Speed  7 m  │",
         "│           │on all checks │involving arms│  Speed  5 m  │  Speed  4 m  │"},
        {1, 1, 11, 0, 12, ", Speed 12m,",
         "│< 4 Minor  │      ---     │      ---     │      ---     │  Speed 12 m  │",
         "│           │on all checks │involving arms│  Speed 10 m  │  Speed  8 m  │"},
        {0, 1, 11, 0, 12, ", Speed 0m,",
         "│< 4 Minor  │      ---     │      ---     │      ---     │  Speed  6 m  │",
         "│           │on all checks │involving arms│  Speed  5 m  │  Speed  4 m  │"},
    };
    for (const Case& c : cases) {
        p.state.options.secondEditionModifiers = c.secondEdition;
        p.state.menu.perryRhodanMode = c.perryRhodan == 1;
        p.state.combat.speed = c.before;
        p.state.character.raceSpeed = c.raceSpeed;
        setValues(7, c.dex, 7, 7, 7, 7);
        const auto out = body();
        const std::string& summary = out.at(out.size() - 2);
        EXPECT_NE(summary.find(c.summarySpeed), std::string::npos) << summary;
        EXPECT_NE(std::find(out.begin(), out.end(), c.minorRow), out.end()) << c.summarySpeed;
        EXPECT_NE(std::find(out.begin(), out.end(), c.speedsRow), out.end()) << c.summarySpeed;
    }
}

// One ruler row from its points (code page 437), centred in 71 columns or cut to its
// last 71 characters, as UTF-8.
std::string rulerRow(const std::vector<std::string>& points, std::size_t gap) {
    std::string row;
    for (const auto& point : points) row += point + std::string(gap, ' ');
    // Cutting keeps the end of the row, so point 0 always stays. With 17 hits the 72-character row
    // loses its first character.
    if (row.size() > 71) row = row.substr(row.size() - 71);
    // An odd remainder puts the extra blank after the row. For one hit, 61 free columns become 30
    // before and 31 after.
    const std::size_t before = (71 - row.size()) / 2;
    return cp437ToUtf8("\xB3" + std::string(before, ' ') + row +
                       std::string(71 - row.size() - before, ' ') + "\xB3");
}

// The gap narrows as the points grow so the row fits: 4 blanks for 1 hit, 3 for 15 and 16, 2 from
// 18 to 22, 1 from 24 to 34 and none from 36. D marks floor(hits / 2) and U marks hits / 10
// rounded, and where both fall on one point, U is printed.
TEST_F(Body, HitsRulerGapsAndPoints) {
    struct Case {
        float hits;
        std::size_t gap;  // blanks after every point
        int driveOff, unconscious;
    } cases[] = {
        {1, 4, 0, 0},   {15, 3, 7, 2},  {16, 3, 8, 2},  {18, 2, 9, 2},
        {21, 2, 10, 2}, {22, 2, 11, 2}, {24, 1, 12, 2}, {25, 1, 12, 2},
        {34, 1, 17, 3}, {36, 0, 18, 4}, {70, 0, 35, 7},
    };
    for (const Case& c : cases) {
        const auto rows = ruler(c.hits);
        ASSERT_EQ(rows.size(), 4u) << c.hits;
        std::vector<std::string> units, ticks, letters;
        // Points run from the number of hits down to 0, left to right, as the rows print them.
        for (int i = static_cast<int>(c.hits); i >= 0; --i) {
            units.push_back(std::to_string(i % 10));
            ticks.push_back(i == c.driveOff || i == c.unconscious ? "\xB3" : " ");
            letters.push_back(i == c.unconscious ? "U" : i == c.driveOff ? "D" : " ");
        }
        EXPECT_EQ(rows[1], rulerRow(units, c.gap)) << c.hits;
        EXPECT_EQ(rows[2], rulerRow(ticks, c.gap)) << c.hits;
        EXPECT_EQ(rows[3], rulerRow(letters, c.gap)) << c.hits;
    }
}

// Hits / 10 = 1.5 and 2.5 both give 2, while 3.5 gives 4, so ties go to the even number. Driven
// Off is rounded down: 7, 12 and 17.
TEST_F(Body, UnconsciousPointRoundsHalvesToEven) {
    struct Case {
        float hits;
        const char* summary;
    } cases[] = {{15, "Hits 15, Speed 0m, Driven Off 7, Unconscious 2"},
                 {25, "Hits 25, Speed 0m, Driven Off 12, Unconscious 2"},
                 {35, "Hits 35, Speed 0m, Driven Off 17, Unconscious 4"}};
    for (const Case& c : cases) {
        // Each case starts from a default combat state, as the expected "Speed 0m" needs.
        p.state.combat = {};
        setValues(c.hits, 0, 0, 7, 7, 7);
        body();
        EXPECT_EQ(p.state.combat.hitsSummary, c.summary);
    }
}

TEST_F(Body, HitsRulerOfTwentyOneHits) {
    // 22 points of 3 characters take 66 columns, leaving 2 blanks before and 3 after. D falls
    // under point 10 and U under point 2.
    const auto rows = ruler(21);
    EXPECT_EQ(rows.at(0),
              "│     2                             1                             0     │");
    EXPECT_EQ(rows.at(1),
              "│  1  0  9  8  7  6  5  4  3  2  1  0  9  8  7  6  5  4  3  2  1  0     │");
    EXPECT_EQ(rows.at(2),
              "│                                   │                       │           │");
    EXPECT_EQ(rows.at(3),
              "│                                   D                       U           │");
}

TEST_F(Body, OneHitPutsUnconsciousOverDrivenOff) {
    // Both points fall on 0, so the tick and the letter U sit under 0 and no D is printed.
    const auto rows = ruler(1);
    const std::string before(30, ' '), after(31, ' ');
    EXPECT_EQ(rows.at(1), "│" + before + "1    0    " + after + "│");
    EXPECT_EQ(rows.at(2), "│" + before + "     │    " + after + "│");
    EXPECT_EQ(rows.at(3), "│" + before + "     U    " + after + "│");
}

TEST_F(Body, OverlongRulerRowsKeepTheirLastCharacters) {
    // 17 hits: 18 points of 4 characters are 72; the units digit of 17 is lost and the
    // row begins with the gap that followed it.
    auto rows = ruler(17);
    EXPECT_EQ(rows.at(1),
              "│   6   5   4   3   2   1   0   9   8   7   6   5   4   3   2   1   0   │");
    EXPECT_EQ(rows.at(0), "│" + std::string(27, ' ') + "1" + std::string(39, ' ') + "0   │");
    // 14 hits: 15 points of 5 are 75, four characters go.
    rows = ruler(14);
    EXPECT_EQ(rows.at(1),
              "│ 3    2    1    0    9    8    7    6    5    4    3    2    1    0    │");
    // 75 hits: no gap; the points 75 to 71 are lost.
    rows = ruler(75);
    std::string units;
    for (int k = 0; k < 7; ++k) units += "0987654321";
    EXPECT_EQ(rows.at(1), "│" + units + "0│");
    // Two bars around 71 columns make 73 glyphs in every row.
    for (const auto& row : rows) EXPECT_EQ(glyphs(row), 73u);
}

TEST_F(Body, WoundBarsWithArmourAndCappedValues) {
    // END 70 and armour 70 exceed the 59 columns of a bar, which is then printed full. MINOR shows
    // END, while WOUNDED and SERIOUS show DEX 7 and STR 3.
    p.state.combat.armour = 70;
    setValues(3, 7, 70, 7, 7, 7);
    const auto out = body();
    const auto top =
        std::find(out.begin(), out.end(),
                  "┌───────────┬───────────────────────────────────────────────────────────┐");
    ASSERT_NE(top, out.end());
    const std::string sep =
        "├───────────┼───────────────────────────────────────────────────────────┤";
    EXPECT_EQ(*(top + 1), "│ARMOR   70 │" + std::string(59, 'o') + "│");
    EXPECT_EQ(*(top + 2), sep);
    EXPECT_EQ(*(top + 3), "│MINOR   70 │" + std::string(59, 'o') + "│");
    EXPECT_EQ(*(top + 4), sep);
    // WOUNDED 7: seven marks five blanks apart; SERIOUS 3: three marks six apart.
    EXPECT_EQ(*(top + 5), "│WOUNDED  7 │" + std::string(9, ' ') +
                              "o     o     o     o     o     o     o" + std::string(13, ' ') + "│");
    EXPECT_EQ(*(top + 7), "│SERIOUS  3 │" + std::string(19, ' ') + "o      o      o" +
                              std::string(25, ' ') + "│");
    // The armour went as a copy; END itself came back capped at 59, which the damage
    // table then uses.
    EXPECT_EQ(p.state.combat.armour, 70);
    EXPECT_EQ(p.state.character.characteristics[END].value, 59);
    // With END capped to 59, the severe threshold reads >59. The last row runs from 118 = 2 x 59
    // to 69 = 3 + 7 + 59 hits, just as the average sheet shows 14 to 21.
    EXPECT_NE(
        std::find(out.begin(), out.end(),
                  "│>59 SEVERE │              │on all actions│ phys. checks │              │"),
        out.end());
    EXPECT_NE(
        std::find(out.begin(), out.end(),
                  "│118 to 69  │ UNCONSCIOUS! │              │Incapacitated!│              │"),
        out.end());
}

TEST_F(Body, NoArmourRowWithoutArmour) {
    // combat.armour keeps its default here, and no ARMOR row is printed.
    setValues(7, 7, 7, 7, 7, 7);
    const auto out = body();
    for (const auto& l : out) EXPECT_FALSE(l.starts_with("│ARMOR")) << l;
}

TEST_F(Body, DamageTableHitModifiers) {
    // The race modifier 4 is added to each location's own modifier: HEAD -3 + 4 = +1, ARMS -2 + 4
    // = +2, LEGS -1 + 4 = +3.
    p.state.character.raceHitModifier = 4;
    setValues(7, 7, 7, 7, 7, 7);
    const auto out = body();
    EXPECT_NE(
        std::find(out.begin(), out.end(),
                  "│  DAMAGE   │ 1 = HEAD [+1]│ 2 = ARMS [+2]│ 3-5 = TORSO  │ 6 = LEGS [+3]│"),
        out.end());
}

TEST_F(Body, EveryBoxLineIsSeventyThreeColumns) {
    // Hits from 0 to 99 with an armour row cover every ruler gap, the cutting of overlong rows and
    // bars beyond their width. Every box line must keep 71 columns between its two bars.
    for (float hits : {0.0f, 1.0f, 14.0f, 17.0f, 23.0f, 35.0f, 36.0f, 71.0f, 99.0f}) {
        p.state.combat = {};
        p.state.combat.armour = 2;
        setValues(hits, 0, 0, 7, 7, 7);
        const auto out = body();
        for (const auto& l : out)
            if (!l.empty() && !l.starts_with("Hits")) {
                EXPECT_EQ(glyphs(l), 73u) << hits << ": " << l;
            }
    }
}

// The start of the sheet: card, 29 empty lines, the title line.
struct SheetStart : Body {
    std::vector<std::string> start() {
        auto out = lines(intoFile([&] { printCharacterSheet(p); }));
        // 33 card lines, 29 empty lines and three more: the title line, an empty line and the box
        // top.
        out.resize(std::min<std::size_t>(out.size(), 33 + 29 + 3));
        return out;
    }
};

TEST_F(SheetStart, TitleLineAfterTheCardAndTheEmptyLines) {
    // In these cases a title is followed by " - ", rank 3 adds "E3 Corporal " before the profile,
    // and rank 0 adds nothing. Without a title the profile stands alone, or after one blank for
    // rank 10.
    struct Case {
        const char* title;
        float rank;
        const char* line;
    } cases[] = {
        {"", 0, "777777"},
        {"", 10, " 777777"},  // rank 10 has an empty title
        {"Rival, Human, Pirate", 3, "Rival, Human, Pirate - E3 Corporal 777777"},
        {"Marine", 0, "Marine - 777777"},
    };
    for (const Case& c : cases) {
        // Printing the sheet stores hits into combat, so each case starts again from a default
        // combat state.
        p.state.combat = {};
        p.state.character.profile = "777777";
        p.state.character.title = c.title;
        p.state.character.rank = c.rank;
        const auto out = start();
        ASSERT_EQ(out.size(), 65u);
        EXPECT_EQ(out[32], "└─────────┴─────────────────────┘");
        for (int i = 33; i < 62; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], "") << i;
        EXPECT_EQ(out[62], c.line);
        EXPECT_EQ(out[63], "");
        EXPECT_EQ(out[64],
                  "┌───────────┬───────────┬───────────┬───────────┬───────────┬───────────┐");
    }
}

TEST_F(SheetStart, ProfileIsRebuiltFromTheDecodedValues) {
    // A record's profile may hold anything; the card decodes it and the title line shows
    // it encoded again.
    p.state.character.profile = "7a7i5";
    const auto out = start();
    EXPECT_EQ(out.at(62), "7A7050");
    EXPECT_EQ(p.state.character.profile, "7A7050");
}

TEST_F(SheetStart, CardShowsTheSpeedOfTheRule) {
    // Under the second-edition rule DEX 11 gives speed 6 + 1 = 7, shown as "M 7" on the card. The
    // hits stored are 7 + 11 + 7 = 25.
    p.state.options.secondEditionModifiers = 1;
    p.state.character.profile = "7B7777";
    setValues(7, 11, 7, 7, 7, 7);
    const auto out = start();
    EXPECT_EQ(out.at(4), "│STR│DEX│END│INT│EDU│SOC│M 7│A 0│");
    EXPECT_EQ(p.state.combat.hits, 25);
}

}  // namespace
}  // namespace zel
