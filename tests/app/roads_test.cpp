// The roads of the main menu, each driven from the main menu's key to its last step: which
// steps a road chains (the finishing step or not, the sheet or the fight, the creature
// sheet), told by the report files it leaves and the screens it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/roads.h"
#include "scenario.h"

namespace zel {
namespace {

std::vector<std::string> reportFiles(const std::filesystem::path& dir) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".doc") files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

bool showsText(const std::vector<std::string>& screen, const std::string& text) {
    return std::any_of(screen.begin(), screen.end(),
                       [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

const char* const MAIN_TITLE = "Z E L  R P G  U t i l i t i e s";

TEST(Roads, EachRoadLeavesWhatItsStepsMake) {
    struct Case {
        const char* road;
        const char* keys;
        std::vector<std::string> files;
    } cases[] = {
        // Generator, finishing step (relation and race before the title), record sheet.
        {"fast NPC", "11777777{Enter}1FCNE", {"Contact, Human, Civilian, Elite 777A98.doc"}},
        // Key 5 of the submenu: the finishing step puts no relation word in front.
        {"fast NPC by key 5", "15777777{Enter}1MACG", {"Human, Soldier, Green 777777.doc"}},
        // "F" at the kind prompt: the sheet at once, without package or finishing step, so
        // the title stays empty.
        {"fast NPC finished as it stands", "11777777{Enter}1MEF", {" 777777.doc"}},
        // The marine career is finished (race and rank title) before its sheet.
        {"marine career", "12777777{Enter}1MLLLLX", {"Human, E2 Lance Corporal 777777.doc"}},
        // A marine who died in service has no sheet.
        {"marine who died",
         "12222222{Enter}1MLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
         {}},
        {"point buy",
         "137{Enter}7{Enter}7{Enter}7{Enter}7{Enter}7{Enter}gun{Enter}82{Enter}2{Enter} N3{Enter}a",
         {" 133 Points left,  777777.doc"}},
        // The packages need no finishing step: the title is the packages' own.
        {"homeworld and career packages",
         "14777777{Enter}1MA1{Enter}14{Enter}3{Enter}1{Enter}1{Enter}",
         {"Human - Scout from an Asteroid Belt 687867.doc"}},
        {"generation submenu without a generator", "10", {}},
        {"database to the record sheet", "2{Enter}", {"Ex-Scout Traveller 7A8996.doc"}},
        {"database to the combat simulator", "4{Enter}Q", {}},
        // Generator, then the creature sheet.
        {"animal generator", "31M2{Enter}h", {"Grazer, BAA19E.doc"}},
        {"utilities menu without a generator", "30", {}},
        {"STATTER menu", "62110{Enter} 0", {}},
    };
    for (const Case& c : cases) {
        testing::TempWorkDir dir;
        dir.writeWorkdirFiles();
        testing::Run run(c.keys, 3600);
        EXPECT_EQ(run.go(), 0) << c.road;
        EXPECT_TRUE(run.platform.dialogs().empty()) << c.road;
        EXPECT_EQ(reportFiles(dir.path()), c.files) << c.road;
        // Every road returns, and the run starts over at the main menu.
        EXPECT_TRUE(showsText(run.lastScreen(), MAIN_TITLE)) << c.road;
    }
}

TEST(Roads, TheLoadersTitleNamesWhatTheRecordIsFor) {
    const struct {
        const char* keys;
        const char* title;
    } cases[] = {{"2", " Z E L  R P G  S k i l l  E X P L A N A T O R"},
                 {"4", " Z E L  R P G   C o m b a t   S I M U L A T O R"}};
    for (const auto& c : cases) {
        testing::TempWorkDir dir;
        dir.writeWorkdirFiles();
        testing::Run run(c.keys);
        run.go();
        // The screen before the record's number is typed.
        EXPECT_TRUE(showsText(run.platform.screens().at(1), c.title)) << c.keys;
    }
    // The simulator's road goes on to the fight.
    testing::TempWorkDir dir;
    dir.writeWorkdirFiles();
    testing::Run fight("4{Enter}Q");
    fight.go();
    EXPECT_TRUE(showsText(fight.platform.screens().at(2), "Round : 1"));
}

TEST(Roads, TheCreatureStatterComesBackToItsMenuAfterANoughtMeasurement) {
    testing::TempWorkDir dir;
    dir.writeWorkdirFiles();
    testing::Run run("610{Enter}0{Enter}");
    run.go();
    // The STATTER menu again, not the main menu, after the statter gave up.
    EXPECT_TRUE(showsText(run.lastScreen(), "Z E L  R P G  -  S T A T T E R"));
    EXPECT_FALSE(showsText(run.lastScreen(), MAIN_TITLE));
}

}  // namespace
}  // namespace zel
