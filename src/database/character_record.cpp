#include "character_record.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/errors.h"
#include "core/file_statements.h"
#include "core/print.h"
#include "core/shared_routines.h"
#include "core/skill_catalogue.h"
#include "core/text_ops.h"
#include "skill_names.h"

namespace zel {

namespace {

const char* const RECORD_NOTICE =
    "Coded character data for use in the Database: Just copy the following text into ZEL "
    "RPG Character.DAT (overwrite text) and test the character in combat. (0 in the "
    "database)";

// The title is the one field read as a whole line, so that the commas of a title such
// as "Ally, Human, Soldier, Elite" stay in it; the blanks around it are not its own.
std::string readRecordLine(Program& p,
                           std::source_location where = std::source_location::current()) {
    const std::string line = readFileLine(p, 1, where);
    const std::size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    const std::size_t end = line.find_last_not_of(" \t");
    return line.substr(begin, end - begin + 1);
}

// The fewest digits behind "-%" in a level of the writer's own: a level that fits the
// one-digit field never gets the "%".
constexpr std::size_t WIDE_LEVEL_DIGITS = 2;

// "GUN COMBAT-%12": a level too wide for the one-digit field. The writer's template
// marks it with "%" and writes all its digits; the reader takes them back. An item such
// as "FOO-%5" is none of the writer's, so it stays an ordinary name with its level in the
// next item.
bool splitWideLevel(const std::string& text, std::string& name, float& level) {
    std::size_t digits = text.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1]))) --digits;
    if (text.size() - digits < WIDE_LEVEL_DIGITS || digits < 2 || text[digits - 1] != '%' ||
        text[digits - 2] != '-')
        return false;
    name = text.substr(0, digits - 2);
    level = parseNumber(text.substr(digits));
    return true;
}

void readHeaderFields(Program& p, CharacterRecord& record) {
    record.tag = readFileText(p);
    record.ruleOption = readFileNumber(p);
    record.title = readRecordLine(p);
    record.profile = readFileText(p);
}

}  // namespace

bool carriesOwnLevel(const std::string& itemText) {
    std::string name;
    float level = 0;
    if (splitWideLevel(itemText, name, level)) return true;
    return itemText.size() >= 2 && itemText[itemText.size() - 2] == '-';
}

void writeCharacterRecord(Program& p) {
    Character& c = p.state.character;
    CombatProfile& combat = p.state.combat;
    print(p, {});
    print(p, {});
    std::string notice = RECORD_NOTICE;
    printJustified(p, notice);
    print(p, {});
    print(p, {Text("CT,"), Number(p.state.options.taskModifiersOff)});
    print(p, {Text(c.title)});
    print(p, {Text(c.profile)});
    // Point buying sets no sex; the record needs a type letter, and male is the default.
    if (c.sex.empty() || c.sex == " ") c.sex.assign(1, 'M');
    print(p, {Text(c.sex)});
    const SkillCatalogue& catalogue = p.state.catalogue;
    const int last = lastCatalogueRow(p);
    for (int i = 1; i <= last; ++i) {
        const std::string& name = catalogue.rows[i].name;
        // A level of 10 or more comes out as "-%" and its digits, which the reader
        // takes back (see splitWideLevel).
        if (isTrained(c.skillLevels[i]) && !name.empty())
            print(p, {Text(name), Using("-#", {c.skillLevels[i]})});
    }
    // The Virushi's hide is armour in itself.
    if (c.raceName == "Virushi") combat.armour = 4;
    if (combat.armour > 0) print(p, {Text("ARMOR,"), Number(combat.armour)});
    // A whole number item: the speed is rounded, then written like any number.
    std::string speed = formatInteger(roundToShort(p, combat.speed));
    speed += ' ';
    print(p, {Text("SPEED,"), Text(speed)});
    print(p, {Text("END,0")});
}

CharacterRecord readRecordHeader(Program& p, const std::string& fileName) {
    CharacterRecord record;
    openFile(p, fileName, FileMode::Input);
    readHeaderFields(p, record);
    closeFile(p, 1);
    return record;
}

CharacterRecord readCharacterRecord(Program& p, const std::string& fileName,
                                    const RecordItemObserver& onItem) {
    CharacterRecord record;
    openFile(p, fileName, FileMode::Input);
    readHeaderFields(p, record);
    record.typeLetter = readFileText(p);
    for (int slot = 1; slot <= RECORD_SKILL_ITEM_LIMIT; ++slot) {
        // A read that failed with the file still readable (a level beyond the single
        // range) gives its item the failed read's value, and the items after it still
        // count. Once nothing more can be read (past the end, a file that did not open)
        // every further read would only fail again, so the list ends with that one error.
        const auto failedForGood = [&](bool read) { return !read && !moreToRead(p); };
        RecordSkillItem item;
        const std::optional<std::string> text = tryReadFileText(p);
        if (failedForGood(text.has_value())) break;
        item.text = text.value_or("");
        if (onItem) onItem(item.text);
        if (item.text == "END") {
            record.ended = true;
            break;
        }
        if (!splitWideLevel(item.text, item.name, item.level)) {
            if (carriesOwnLevel(item.text)) {
                const SplitSkill split = splitSkillLevel(item.text);
                item.name = split.name;
                item.level = split.level;
            } else {
                item.name = item.text;
                const std::optional<float> level = tryReadFileNumber(p);
                if (failedForGood(level.has_value())) break;
                item.level = level.value_or(0);
            }
        }
        if (item.level == 0) item.level = 0.2f;
        // "end" or "End" with a level after it ends the list as well.
        if (upperCase(item.name) == "END") {
            record.ended = true;
            break;
        }
        record.skills.push_back(std::move(item));
    }
    closeFile(p, 1);
    return record;
}

}  // namespace zel
