#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/print.h"
#include "loaded_program.h"

namespace zel {
namespace {

struct FilePrint : testing::LoadedProgram {
    const std::vector<std::string>& dialogs() { return platform.dialogs(); }
    // The bytes of one statement printed into a fresh report file.
    std::string printed(const std::vector<PrintItem>& items, bool lineBreak,
                        std::source_location where = std::source_location::current()) {
        return intoFile([&] { printFile(p, items, lineBreak, where); });
    }
};

// In the file every item stands byte for byte: no fitting, wrapping or column limit.
TEST_F(FilePrint, ItemsAsTheyStand) {
    const std::string y90(90, 'y'), x14(14, 'x');
    struct Case {
        std::vector<PrintItem> items;
        bool lineBreak;
        std::string bytes;
    };
    const Case cases[] = {
        {{Text("a"), Skip(100), Text("b")}, true, "a" + std::string(100, ' ') + "b\r\n"},
        {{Text(y90), Number(1)}, true, y90 + " 1 \r\n"},
        {{Number(5), Number(-0.5f), Text("x")}, true, " 5 -.5 x\r\n"},
        {{Skip(2.5f), Skip(-3), Text("s")}, true, "  s\r\n"},
        {{Using("##", {2.5f}), Text("|")}, false, " 3|"},
        {{}, true, "\r\n"},
        // Zones of 14 counted from the statement's first byte, at least one blank each.
        {{Text("ab"), Zone(), Text("c")}, true, "ab" + std::string(12, ' ') + "c\r\n"},
        {{Text(x14), Zone(), Text("c")}, true, x14 + std::string(14, ' ') + "c\r\n"},
        {{Zone(), Text(y90), Zone()}, false, std::string(14, ' ') + y90 + std::string(8, ' ')},
    };
    for (const Case& c : cases) EXPECT_EQ(printed(c.items, c.lineBreak), c.bytes);
    EXPECT_TRUE(dialogs().empty());
}

// A skip beyond the integers is runtime error 7 on the caller's line and skips nothing in
// the file either; a NaN is one of them.
TEST_F(FilePrint, SkipsBeyondTheIntegersAreError7) {
    const int line = __LINE__ + 1;
    const std::string bytes = printed({Text("a"), Skip(NAN), Skip(40000), Skip(-INFINITY), Text("b")}, true);
    EXPECT_EQ(bytes, "ab\r\n");
    ASSERT_EQ(dialogs().size(), 3u);
    for (const std::string& d : dialogs()) {
        EXPECT_EQ(d.substr(0, 19), "Unhandled Error #7|");
        EXPECT_EQ(testing::dialogLine(d), line) << d;
    }
}

}  // namespace
}  // namespace zel
