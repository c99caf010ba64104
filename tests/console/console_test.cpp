/*
 * Checks that Console brings the screen up to date before handing a yes/no question or a fatal
 * message to the platform, and that the platform's answer comes back unchanged. A HeadlessPlatform
 * subclass snapshots row 1 at each dialog, then defers to the base so its dialog log still fills.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "platform/headless/headless_platform.h"

namespace zel {
namespace {

// A dialog shows over the screen as printed up to it, and its answer comes back.
TEST(ConsoleDialogs, ShownOverTheScreenAsItStands) {
    struct Asking : HeadlessPlatform {
        using HeadlessPlatform::HeadlessPlatform;
        std::vector<std::string> behind;  // row 1 as presented when each dialog came
        std::string row1() const {
            std::string row;
            // Reads columns 1 to 12: "first words" fills eleven, so the twelfth shows a blank
            // until "!" lands there.
            for (int c = 1; c <= 12; ++c) row += static_cast<char>(presented().at(1, c).ch);
            return row;
        }
        bool askYesNo(const std::string& caption, const std::string& text) override {
            behind.push_back(row1());
            return HeadlessPlatform::askYesNo(caption, text);
        }
        void showFatal(const std::string& caption, const std::string& text) override {
            behind.push_back(row1());
            HeadlessPlatform::showFatal(caption, text);
        }
    };
    // Runs once per answer, so a result stuck at one value cannot pass.
    for (const bool yes : {true, false}) {
        Asking platform({}, 0, yes);
        Console console(platform, [](ErrorCode, std::source_location) {});
        console.printText("first words", false);
        EXPECT_EQ(console.askYesNo("Unhandled Error #5", "Continue?"), yes);
        console.printText("!", false);
        console.showFatal("Critical Error #1", "Out of memory");
        EXPECT_EQ(platform.behind, (std::vector<std::string>{"first words ", "first words!"}));
        EXPECT_EQ(platform.dialogs(),
                  (std::vector<std::string>{"Unhandled Error #5|Continue?",
                                            "Critical Error #1|Out of memory"}));
    }
}

}  // namespace
}  // namespace zel
