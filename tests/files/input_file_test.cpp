// Input files fetched a block at a time: the items come out the same whatever the blocks'
// edges cut, a tail the program never reads is never fetched, and one read never walks
// further than the longest read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/file_statements.h"
#include "loaded_program.h"

namespace zel {
namespace {

using namespace std::string_literals;

constexpr off_t ONE_GIGABYTE = off_t{1} << 30;

struct InputBlocks : testing::Files {
    // Reads the file by the plan, one letter a read: T a text item, N a number item, L a
    // line. Each result is the item ("-" for a failed read), followed by the caption of
    // the dialog it raised, if any.
    std::vector<std::string> readByPlan(const std::string& plan) {
        std::vector<std::string> results;
        openFile(p(), "in.txt", FileMode::Input);
        for (const char read : plan) {
            const std::size_t before = dialogs().size();
            std::string result;
            if (read == 'T') {
                const auto t = tryReadFileText(p());
                result = t ? "'" + *t + "'" : "-";
            } else if (read == 'N') {
                const auto n = tryReadFileNumber(p());
                result = n ? std::to_string(static_cast<double>(*n)) : "-";
            } else {
                result = "'" + readFileLine(p()) + "'";
            }
            if (dialogs().size() > before) result += " " + lastCaption();
            results.push_back(result);
        }
        results.push_back(moreToRead(p()) ? "more" : "ended");
        closeFile(p());
        return results;
    }

    // A file of `size` bytes that holds `start` and zero bytes after it, made without
    // writing them: the file system keeps the tail as a hole.
    void writeSparse(const std::string& name, const std::string& start, off_t size) {
        dir.write(name, start);
        ASSERT_EQ(::truncate((dir.path() / name).c_str(), size), 0);
    }
};

std::string number(double n) { return std::to_string(n); }

// Every read form, with its separators, quotes, line ends and Ctrl-Z, read from blocks of
// one byte upwards: each block size puts the blocks' edges somewhere else in the items.
TEST_F(InputBlocks, ItemsAreTheSameWhereverTheBlocksEnd) {
    struct Case {
        std::string bytes;
        std::string plan;
        std::vector<std::string> results;
    } cases[] = {
        {"\"Task modifiers off (1 = on)\",0\r\n\"b\",1\r\n", "TNTNT",
         {"'Task modifiers off (1 = on)'", number(0), "'b'", number(1), "- Unhandled Error #62",
          "ended"}},
        {"  Rifle \t,\" a,\r\n b \" tail,last\x1a hidden,x", "TTTT",
         {"'Rifle'", "' a,\r\n b '", "'last'", "- Unhandled Error #62", "ended"}},
        {"a, \"b\" \r\nc\n\rd\re\r\rf\n\ng", "LLLLLLLL",
         {"'a, \"b\" '", "'c'", "'d'", "'e'", "''", "'f'", "''", "'g'", "ended"}},
        {"-1.5E2 , 3\r&H1F,&O17\n\r12abc,5\r\n12 abc\r\n  4\n\nx", "NNNNNNNTNNT",
         {number(-150), number(3), number(31), number(15), number(12), number(5), number(12),
          "'abc'", number(4), number(0), "'x'", "ended"}},
        {"1.5D+3,,7 \r\n1E39,8", "NNNNN",
         {number(1500), number(0), number(7), "- Unhandled Error #6", number(8), "ended"}},
        // A NUL byte after a number is no exponent letter: the rest of the item is skipped.
        {"3\0-13 \x01" "2,5"s, "NN", {number(3), number(5), "ended"}},
        {"CT, 0 \r\nAlly, Human, Soldier, Elite\r\n9A8777\r\nM\r\nEND,0\r\n", "TNLTTT",
         {"'CT'", number(0), "'Ally, Human, Soldier, Elite'", "'9A8777'", "'M'", "'END'", "more"}},
        {"\"open quote, no close", "TT", {"'open quote, no close'", "- Unhandled Error #62", "ended"}},
    };
    for (const std::size_t blockSize : {1u, 2u, 3u, 5u, 7u, 65536u}) {
        p().inputLimits.blockSize = blockSize;
        for (const Case& c : cases) {
            dir.write("in.txt", c.bytes);
            EXPECT_EQ(readByPlan(c.plan), c.results) << "blocks of " << blockSize << ": " << c.bytes;
        }
    }
}

// One read covers at most the longest read: the blanks before its item, the item and what
// is skipped behind it. A read that needs more raises 75, and nothing more of the file is
// read, so a file of one endless item costs one dialog and no more than the longest read.
TEST_F(InputBlocks, AReadLongerThanTheLongestReadIs75AndEndsTheFile) {
    p().inputLimits = {4, 16};
    const std::string fourteen(14, 'x'), fifteen(15, 'x'), sixteen(16, 'x'), blanks(16, ' ');
    const std::string tooLong = "- Unhandled Error #75";
    struct Case {
        std::string bytes;
        std::string plan;
        std::vector<std::string> results;
    } cases[] = {
        // An item and its separator in sixteen bytes: the read stands.
        {fourteen + "\r\n7", "TN", {"'" + fourteen + "'", number(7), "ended"}},
        {fifteen + "," + fifteen, "TT", {"'" + fifteen + "'", "'" + fifteen + "'", "ended"}},
        {sixteen + ",7", "TNT", {tooLong, "- Unhandled Error #62", "- Unhandled Error #62", "ended"}},
        {sixteen, "L", {"'' Unhandled Error #75", "ended"}},
        {blanks + "x,7", "T", {tooLong, "ended"}},
        {"\"" + fifteen + "\",7", "TN", {tooLong, "- Unhandled Error #62", "ended"}},
        {"5" + fifteen + ",7", "N", {tooLong, "ended"}},
        {std::string(20, '1') + ",7", "N", {tooLong, "ended"}},
        {"5" + blanks + ",7", "N", {tooLong, "ended"}},
    };
    for (const Case& c : cases) {
        dir.write("in.txt", c.bytes);
        EXPECT_EQ(readByPlan(c.plan), c.results) << c.bytes;
    }
}

// The rule options at the start of a file of a gigabyte: the four records are read and
// only the first block is ever fetched.
TEST_F(InputBlocks, OnlyTheBytesTheReadsReachAreFetched) {
    writeSparse("in.txt", dir.read("VERSION.TXT"), ONE_GIGABYTE);
    const std::vector<std::string> records = readByPlan("TNTNTNTN");
    EXPECT_EQ(records, (std::vector<std::string>{"'Task modifiers off (1 = on)'", number(0),
                                                 "'Second-edition characteristic modifiers (1 = on)'",
                                                 number(0),
                                                 "'Combat card adjustments (1 = on)'", number(0),
                                                 "'Task targets from characteristic values (1 = on)'",
                                                 number(0), "more"}));
    openFile(p(), "in.txt", FileMode::Input);
    for (int i = 0; i < 4; ++i) {
        readFileText(p());
        readFileNumber(p());
    }
    EXPECT_EQ(p().file.in.fetched(), p().inputLimits.blockSize);
    closeFile(p());
    EXPECT_TRUE(dialogs().empty());
}

// A file is asked for what its size at the open leaves, not a whole block each time (the
// program opens a few hundred bytes at every start); what it holds beyond that size, grown
// since, is still read to its end.
TEST_F(InputBlocks, AFileIsFetchedByItsSizeAndReadToItsEndThoughItGrew) {
    std::string records;
    for (int i = 1; i <= 300; ++i) records += "item " + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    dir.write("in.txt", records);
    openFile(p(), "in.txt", FileMode::Input);
    EXPECT_EQ(p().file.in.fetched(), records.size());
    dir.write("in.txt", records + "grown,301\r\n");
    for (int i = 1; i <= 300; ++i) {
        EXPECT_EQ(readFileText(p()), "item " + std::to_string(i));
        EXPECT_EQ(readFileNumber(p()), i);
    }
    EXPECT_EQ(readFileText(p()), "grown");
    EXPECT_EQ(readFileNumber(p()), 301);
    EXPECT_FALSE(moreToRead(p()));
    closeFile(p());
    EXPECT_TRUE(dialogs().empty());
}

// A gigabyte of zero bytes is one item without end: its read stops at the longest read.
TEST_F(InputBlocks, AGigabyteWithoutSeparatorCostsOneLongestRead) {
    writeSparse("in.txt", "", ONE_GIGABYTE);
    openFile(p(), "in.txt", FileMode::Input);
    EXPECT_EQ(tryReadFileText(p()), std::nullopt);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].substr(0, dialogs()[0].find('\n')), "Unhandled Error #75|Line: " +
                                                                    std::to_string(__LINE__ - 3) +
                                                                    " (in main module)");
    EXPECT_NE(dialogs()[0].find("\nPath/File access error\nContinue?"), std::string::npos);
    EXPECT_LE(p().file.in.fetched(), p().inputLimits.longestRead + p().inputLimits.blockSize);
    EXPECT_FALSE(moreToRead(p()));
    EXPECT_EQ(readFileNumber(p()), 0);
    EXPECT_EQ(lastCaption(), "Unhandled Error #62");
    closeFile(p());
}

}  // namespace
}  // namespace zel
