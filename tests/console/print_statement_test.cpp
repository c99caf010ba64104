#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/print_statement.h"

namespace zel {
namespace {

// Writes down the operations a statement comes to, in order.
struct Recorder : PrintTarget {
    std::vector<std::string> ops;
    void fittedText(const std::string& text) override { ops.push_back("fit[" + text + "]"); }
    void text(const std::string& text) override { ops.push_back("text[" + text + "]"); }
    void skip(int count) override { ops.push_back("skip " + std::to_string(count)); }
    void zone() override { ops.push_back("zone"); }
    void end(bool lineBreak) override { ops.push_back(lineBreak ? "end, break" : "end"); }
};

TEST(PrintItems, EachItemBecomesItsOperation) {
    struct Case {
        std::vector<PrintItem> items;
        bool lineBreak;
        std::vector<std::string> ops;
        std::vector<int> errors;
    };
    const Case cases[] = {
        {{}, true, {"end, break"}, {}},
        {{}, false, {"end"}, {}},
        {{Text("a"), Number(5), Number(-2.5f), Text("")},
         false,
         {"fit[a]", "fit[ 5 ]", "fit[-2.5 ]", "fit[]", "end"},
         {}},
        // A skip is rounded (ties to even) and never below 0; no modulo and no row here,
        // that is the screen's.
        {{Skip(2.5f), Skip(3.5f), Skip(-4), Skip(-32768), Skip(32767), Skip(100)},
         true,
         {"skip 2", "skip 4", "skip 0", "skip 0", "skip 32767", "skip 100", "end, break"},
         {}},
        // A template is printed as one text without fitting, its values running through
        // the template again; a zone is the target's.
        {{Using("##.# ", {3, 4.25f}), Zone(), Text("x")},
         true,
         {"text[ 3.0  4.3 ]", "zone", "fit[x]", "end, break"},
         {}},
        // A skip beyond the integers, a NaN among them, is error 7 and skips nothing; the
        // items around it still print. The limits hold for the value before rounding.
        {{Text("a"), Skip(NAN), Skip(INFINITY), Skip(-INFINITY), Skip(32767.4f),
          Skip(-32768.4f), Text("b")},
         true,
         {"fit[a]", "fit[b]", "end, break"},
         {7, 7, 7, 7, 7}},
        // A number beyond the single range is error 6 and prints as 0.
        {{Number(INFINITY)}, true, {"fit[ 0 ]", "end, break"}, {6}},
    };
    const std::source_location caller = std::source_location::current();
    for (const Case& c : cases) {
        Recorder target;
        std::vector<int> errors;
        printItems(c.items, c.lineBreak, target,
                   [&](ErrorCode code, std::source_location where) {
                       errors.push_back(errorNumber(code));
                       EXPECT_EQ(where.line(), caller.line());
                   },
                   caller);
        EXPECT_EQ(target.ops, c.ops) << ::testing::PrintToString(c.ops);
        EXPECT_EQ(errors, c.errors) << ::testing::PrintToString(c.ops);
    }
}

TEST(PrintItems, SkipCountLimits) {
    struct Case {
        float n;
        std::optional<int> count;
    } cases[] = {
        {0, 0},       {0.5f, 0},         {1.5f, 2},         {-0.5f, 0},
        {-32768, 0},  {32767, 32767},    {-32769, {}},      {32768, {}},
        {NAN, {}},    {-NAN, {}},        {INFINITY, {}},    {3e38f, {}},
    };
    for (const Case& c : cases) {
        int errors = 0;
        EXPECT_EQ(skipCount(c.n, [&](ErrorCode code, std::source_location) {
                      EXPECT_EQ(code, ErrorCode::OutOfMemory);
                      ++errors;
                  }),
                  c.count)
            << c.n;
        EXPECT_EQ(errors, c.count ? 0 : 1) << c.n;
    }
}

}  // namespace
}  // namespace zel
