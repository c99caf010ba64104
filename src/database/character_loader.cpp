// The character database: it lists the template records and the user's own record and
// reads the chosen one into the character in work.
#include "character_loader.h"

#include <algorithm>
#include <string>

#include "character_record.h"
#include "console/format.h"
#include "core/file_statements.h"
#include "core/print.h"
#include "core/profile.h"
#include "core/pronouns.h"
#include "core/shared_routines.h"
#include "core/text_ops.h"
#include "skill_names.h"

namespace zel {

namespace {

// The titles are cut so that two templates fit on one row.
constexpr std::size_t LISTED_TITLE_WIDTH = 19;

std::string templateFileName(int n) { return std::to_string(n) + ".DAT"; }

// The answer names a record in the working directory. Typed text must not lead the
// reader out of it, so a path separator (either kind) or a control byte in the answer
// becomes "_": the answers 1\x and 1/x both open "1_x.DAT" in the working directory.
std::string recordFileName(const std::string& answer) {
    std::string name = replaceUnsafeNameBytes(answer + ".DAT");
    for (char& c : name)
        if (c == '\\') c = '_';
    return name;
}

}  // namespace

void printTemplateList(Program& p, RecordUse use) {
    p.console.clearScreen();
    if (use == RecordUse::CombatSimulator)
        print(p, {Skip(11), Text(" Z E L  R P G   C o m b a t   S I M U L A T O R")});
    else
        print(p, {Skip(12), Text(" Z E L  R P G  S k i l l  E X P L A N A T O R")});
    print(p, {});
    print(p, {Text("   0. Your own template")});
    print(p, {});
    for (int n = 1; n <= TEMPLATE_COUNT; ++n) {
        const CharacterRecord header = readRecordHeader(p, templateFileName(n));
        std::string title = header.title;
        if (title.size() > LISTED_TITLE_WIDTH) title.resize(LISTED_TITLE_WIDTH);
        print(p,
              {Using("  ##. ", {static_cast<float>(n)}), Text(title),
               Text(std::string(22 - title.size(), ' ')), Text(header.profile),
               Number(header.ruleOption), Text("   ")},
              n % 2 == 0);
    }
}

std::string chooseRecordFile(Program& p, RecordUse use) {
    while (true) {
        printTemplateList(p, use);
        print(p, {});
        print(p, {Text("  ")}, false);
        const std::string answer = p.console.inputValue(InputKind::Text, true).text;
        p.state.character.title = answer;
        if (answer == "0" || answer.empty()) return OWN_RECORD_FILE;
        const float value = parseNumber(answer);
        if (value == 0 || value > TEMPLATE_COUNT) continue;
        // The answer as typed: "07" opens "07.DAT".
        return recordFileName(answer);
    }
}

void readCharacter(Program& p, const std::string& fileName) {
    Character& c = p.state.character;
    p.state.menu.creatureMode = false;
    c.title = fileName;
    // Every item shows on its own line the moment it is read, so a record that stops
    // short can be seen where it stops.
    const CharacterRecord record =
        readCharacterRecord(p, fileName, [&p](const std::string& item) { print(p, {Text(item)}); });

    c.title = record.title;
    c.profile = record.profile;
    c.sex = record.typeLetter;
    c.pronoun = record.typeLetter;
    const bool creature = isCreatureRecord(c);
    // A creature has instinct and pack in the places of EDU and SOC; a character sheet
    // has no use for them.
    if (creature) c.profile = takeLeft(c.profile, 4) + "00";
    decodeProfile(p, c.profile);
    if (!creature) {
        setPronouns(p);
        if (optionOn(p.state.options.combatCardAdjustments)) p.state.options.taskModifiersOff = 1;
    }
    c.jackOfAllTrades = 0;

    const int slots = static_cast<int>(c.skillEntries.size()) - 1;
    int count = record.ended ? static_cast<int>(record.skills.size()) : 0;
    const int read = std::min(static_cast<int>(record.skills.size()), slots);
    for (int i = 1; i <= read; ++i) {
        SkillEntry& entry = c.skillEntries[i];
        entry.name = record.skills[i - 1].name;
        entry.level = record.skills[i - 1].level;
        entry.group.clear();
        normaliseRecordEntry(p, entry);
        if (entry.name == "END") {
            count = i - 1;
            break;
        }
    }
    // Without its end mark the record gives no entries: the list was never closed.
    c.skillEntryCount = static_cast<float>(std::min(count, slots));
    dropDuplicateEntries(p, static_cast<int>(c.skillEntryCount));
    applyRecordEntries(p, static_cast<int>(c.skillEntryCount));
}

}  // namespace zel
