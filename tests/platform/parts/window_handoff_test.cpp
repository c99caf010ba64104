// The hand-off on one thread: what wakes the window, which frames it gets, the keys, the
// logic's dialogs when no window serves or the window has closed, and how either side's
// exceptions end the run.
#include "platform/parts/window_handoff.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "console/run_control.h"
#include "platform/parts/handoff_platform.h"
#include "platform/parts/window_guard.h"

namespace zel {
namespace {

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

TEST(WindowHandoff, OnlyAChangedScreenWakesTheWindow) {
    WindowHandoff handoff;
    unsigned serial = 0;
    EXPECT_FALSE(readable(handoff.wakeFd()));
    EXPECT_FALSE(handoff.frame(serial));  // nothing presented yet

    ScreenImage screen;
    screen.at(1, 1).ch = 'A';
    handoff.present(screen);
    EXPECT_TRUE(readable(handoff.wakeFd()));
    EXPECT_EQ(handoff.drainWakes(), 1u);
    EXPECT_FALSE(readable(handoff.wakeFd()));
    std::optional<ScreenImage> frame = handoff.frame(serial);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->at(1, 1).ch, 'A');
    EXPECT_FALSE(handoff.frame(serial));  // taken already

    // The line editor presents at every look for a key: the same screen again is no news.
    handoff.present(screen);
    EXPECT_FALSE(readable(handoff.wakeFd()));
    EXPECT_FALSE(handoff.frame(serial));

    // Any difference is: a cell, a colour, the palette, the cursor.
    const auto changes = {
        +[](ScreenImage& s) { s.at(25, 80).ch = 'z'; },
        +[](ScreenImage& s) { s.at(3, 3).fg = 1; },
        +[](ScreenImage& s) {
            s.palette[1] = Rgb{255, 255, 255};
        },
        +[](ScreenImage& s) { s.cursorVisible = true; },
        +[](ScreenImage& s) { s.cursorColumn = 7; },
    };
    for (const auto change : changes) {
        change(screen);
        handoff.present(screen);
        EXPECT_EQ(handoff.drainWakes(), 1u);
        frame = handoff.frame(serial);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(*frame == screen);
    }
}

TEST(WindowHandoff, KeysWaitInOrderFifteenAtMost) {
    WindowHandoff handoff;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(handoff.press(Key::character(static_cast<std::uint8_t>('a' + i))), i < 15);
    std::string read;
    while (const std::optional<Key> key = handoff.nextKey(0)) read += key->text();
    EXPECT_EQ(read, "abcdefghijklmno");

    handoff.press(Key::character('x'));
    handoff.press(Key::scan(ScanCode::Up));
    handoff.discardKeys();
    EXPECT_FALSE(handoff.nextKey(0));
    handoff.press(Key::scan(ScanCode::F12));
    const std::optional<Key> key = handoff.nextKey(0);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->text(), std::string("\0\x86", 2));
}

TEST(HandoffPlatform, WithoutAWindowDialogsGoOnAsAfterYes) {
    WindowHandoff handoff;
    HandoffPlatform platform(handoff);
    EXPECT_TRUE(platform.askYesNo("Unhandled Error #53", "Line: 1 (in main module)"));
    platform.showFatal("Critical Error #4", "The font file could not be read.");
    unsigned serial = 0;
    EXPECT_FALSE(handoff.question(serial));  // nothing was left in the slot
}

TEST(HandoffPlatform, ClosedWindowEndsTheRunAtADialog) {
    WindowHandoff handoff;
    HandoffPlatform platform(handoff);
    handoff.setServed(true);
    handoff.close();
    EXPECT_TRUE(platform.closed());
    try {
        platform.askYesNo("Unhandled Error #53", "Continue?");
        FAIL() << "the dialog returned";
    } catch (const EndRun& end) {
        EXPECT_EQ(end.status, 0);
    }
    // The fatal dialog only tells; it returns either way.
    platform.showFatal("Critical Error #1", "Out of memory");
}

// A piece of the window's side that throws fails the hand-off with its exception, which the
// logic meets at its next look; one that throws nothing leaves the hand-off as it was.
TEST(WindowGuard, WhatTheWindowsSideThrowsReachesTheLogic) {
    WindowHandoff handoff;
    HandoffPlatform platform(handoff);
    guardWindowSide(handoff, [] {});
    EXPECT_FALSE(handoff.closed());
    EXPECT_FALSE(handoff.failure());
    EXPECT_FALSE(platform.closed());

    guardWindowSide(handoff, [] { throw std::runtime_error("the glyph atlas is gone"); });
    EXPECT_TRUE(handoff.closed());
    try {
        platform.closed();
        ADD_FAILURE() << "the logic went on as if the window were there";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the glyph atlas is gone");
    }
}

// The logic's thread always comes back with a status for the window: its own, a closed
// window's, or 1 with what carried it off on standard error.
TEST(WindowGuard, TheLogicEndsWithAStatusWhateverCarriesItOff) {
    struct Case {
        const char* what;
        std::function<int()> logic;
        int status;
        std::string standardError;
    } cases[] = {
        {"its own end", [] { return 3; }, 3, ""},
        {"a window closed during a dialog", []() -> int { throw EndRun{0}; }, 0, ""},
        {"a standard exception", []() -> int { throw std::runtime_error("lost"); }, 1,
         "Critical Error #3\nlost\n"},
        {"anything else", []() -> int { throw 7; }, 1, "Critical Error #3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runLogic(c.logic), c.status);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.standardError);
    }
}

}  // namespace
}  // namespace zel
