// The character database's road from the main menu to the record sheet and back to the
// main menu: which sections the sheet of a loaded record gets, and in which order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "scenario.h"

namespace zel {
namespace {

using Lines = std::vector<std::string>;

Lines reportLines(const std::string& bytes) {
    Lines out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            out.push_back(bytes.substr(start));
            break;
        }
        out.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

std::size_t indexOf(const Lines& lines, const std::string& line, std::size_t from = 0) {
    return static_cast<std::size_t>(
        std::find(lines.begin() + static_cast<long>(from), lines.end(), line) - lines.begin());
}

std::size_t indexStartingWith(const Lines& lines, const std::string& head) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].starts_with(head)) return i;
    return lines.size();
}

struct DatabaseRoad : ::testing::Test {
    testing::TempWorkDir dir;
    void SetUp() override { dir.writeWorkdirFiles(); }

    // Loads the own record through the main menu key `menuKey` and returns the sheet's
    // lines; the run must end at the main menu again with exactly that one sheet written.
    Lines sheetOf(const std::string& menuKey, const std::string& record,
                  const std::string& fileName) {
        dir.write("ZEL RPG Character.DAT", record);
        testing::Run run(menuKey + "{Enter}", 3600);
        EXPECT_EQ(run.go(), 0);
        EXPECT_TRUE(run.platform.dialogs().empty());
        EXPECT_NE(run.lastScreen().at(0).find("Z E L  R P G  U t i l i t i e s"),
                  std::string::npos);
        std::vector<std::string> docs;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().extension() == ".doc") docs.push_back(e.path().filename().string());
        EXPECT_EQ(docs, std::vector<std::string>{fileName});
        return reportLines(dir.read(fileName));
    }
};

const char* const CHARACTER =
    "CT, 0 \r\nEx-Scout\r\n7A8996\r\nM\r\nPILOT-1\r\nHANDGUN-1\r\nEND,0\r\n";
const char* const CREATURE = "CT, 0 \r\nCave Beast\r\n9A7325\r\nA\r\nTEETH-2\r\nEND,0\r\n";

TEST_F(DatabaseRoad, ACharacterGetsDescriptionScalesAndTheHistoryPassOnlyUnderKeyEight) {
    // Key 8 loads like 2 but keeps its number, which the tail takes for the marine
    // career's service history: no years, so two empty lines more before the skills.
    const struct {
        const char* key;
        std::size_t emptyLines;
    } cases[] = {{"2", 2}, {"7", 2}, {"8", 4}, {"9", 2}};
    for (const auto& c : cases) {
        const Lines out = sheetOf(c.key, CHARACTER, "Ex-Scout 7A8996.doc");
        const std::size_t title = indexOf(out, "Ex-Scout - 7A8996");
        ASSERT_LT(title, out.size()) << c.key;
        for (std::size_t i = title - 29; i < title; ++i) EXPECT_EQ(out[i], "") << c.key << i;
        const std::size_t summary = indexStartingWith(out, "Hits");
        const std::size_t social = indexStartingWith(out, "SOCIAL    : ");
        const std::size_t power = indexOf(out, "POWER:");
        ASSERT_LT(power + 2, out.size()) << c.key;
        EXPECT_LT(title, summary) << c.key;
        EXPECT_LT(summary, social) << c.key;
        EXPECT_LT(social, indexOf(out, "AFFINITY:")) << c.key;
        EXPECT_LT(indexOf(out, "AFFINITY:"), indexOf(out, "ENMITY:")) << c.key;
        EXPECT_LT(indexOf(out, "ENMITY:"), indexOf(out, "INFLUENCE:")) << c.key;
        EXPECT_LT(indexOf(out, "INFLUENCE:"), power) << c.key;
        // The power text, its empty line, then the history pass and the two line breaks.
        const std::size_t skills = indexOf(out, "S K I L L S");
        EXPECT_EQ(skills, power + 3 + c.emptyLines) << c.key;
        for (std::size_t i = power + 2; i < skills && i < out.size(); ++i)
            EXPECT_EQ(out[i], "") << c.key << i;
        const std::size_t gurps = indexOf(out, "G U R P S  Conversion");
        const std::size_t runeQuest = indexOf(out, "R U N E Q U E S T  Conversion");
        const std::size_t tne = indexOf(out, "TNE/DC/T2K Conversion");
        EXPECT_LT(skills, gurps) << c.key;
        EXPECT_LT(gurps, runeQuest) << c.key;
        EXPECT_LT(runeQuest, tne) << c.key;
        EXPECT_LT(tne, out.size()) << c.key;
        EXPECT_LT(tne, indexOf(out, "Ex-Scout", tne)) << c.key;
    }
}

TEST_F(DatabaseRoad, ACreatureRecordGoesFromTheHitsSummaryStraightToTheSkills) {
    const Lines out = sheetOf("2", CREATURE, "Cave Beast 9A7300.doc");
    const std::size_t summary = indexStartingWith(out, "Hits");
    ASSERT_LT(summary + 4, out.size());
    EXPECT_EQ(out[summary + 1], "");
    EXPECT_EQ(out[summary + 2], "");
    EXPECT_EQ(out[summary + 3], "");
    EXPECT_EQ(out[summary + 4], "S K I L L S");
    EXPECT_EQ(indexStartingWith(out, "SOCIAL"), out.size());
    EXPECT_EQ(indexOf(out, "AFFINITY:"), out.size());
    EXPECT_LT(indexOf(out, "TNE/DC/T2K Conversion"), out.size());
}

}  // namespace
}  // namespace zel
