// The hand-off between the logic's thread and the window's thread, driven from two
// threads as the window drives it: the logic runs on the window's real platform
// (HandoffPlatform), the test's thread does what the window's loop does. Run under
// ThreadSanitizer in CI.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/run.h"
#include "platform/parts/handoff_platform.h"
#include "platform/parts/window_guard.h"
#include "platform/parts/window_handoff.h"
#include "scenario.h"

namespace zel {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

void pauseBriefly() { std::this_thread::sleep_for(milliseconds(1)); }

// How long the window's side waits for one step of the logic (a key taken, the menu shown,
// the end after the close) before it gives up and says where the logic stands. A healthy
// step takes milliseconds, a whole start-up well under a second even under
// ThreadSanitizer on a busy machine; a third of the shortest time limit a test has leaves
// room for the message to be read instead of a bare time-out.
constexpr auto STEP_LIMIT = std::chrono::seconds(20);

// Polls until `reached` holds or STEP_LIMIT has passed; whether it holds.
template <typename Reached>
bool waitWithinStepLimit(Reached reached) {
    const auto deadline = steady_clock::now() + STEP_LIMIT;
    while (!reached()) {
        if (steady_clock::now() >= deadline) return false;
        pauseBriefly();
    }
    return true;
}

// A program on its own thread, talking to the test's thread through a hand-off that the
// test serves as the window does.
struct ThreadedRun {
    testing::TempWorkDir dir;
    WindowHandoff handoff;
    HandoffPlatform platform{handoff};
    std::optional<Program> program;
    std::thread logic;
    // The window's side: the frame it shows and the wakes it had.
    ScreenImage shown;
    unsigned shownSerial = 0;
    std::uint64_t wakes = 0;

    explicit ThreadedRun(bool withOptions) {
        if (withOptions) dir.writeDefaultOptions();
    }
    void start() {
        handoff.setServed(true);
        program.emplace(platform);
        logic = std::thread(
            [this] { handoff.finish(runLogic([this] { return runProgram(*program); })); });
    }
    ~ThreadedRun() {
        if (logic.joinable()) {
            handoff.close();
            logic.join();
        }
    }
    // Takes the frame presented last, as the window's loop does when woken.
    bool menuShown() {
        wakes += handoff.drainWakes();
        if (std::optional<ScreenImage> frame = handoff.frame(shownSerial)) shown = *frame;
        return shown.at(4, 26).ch == '1' && shown.at(4, 29).ch == 'C';
    }
    // Where the logic stands, for a test that gave up waiting for it.
    std::string logicState() const {
        if (const std::optional<int> status = handoff.finished())
            return "the logic has ended with status " + std::to_string(*status);
        unsigned serial = 0;
        if (const std::optional<Question> question = handoff.question(serial))
            return "the logic waits for the answer to \"" + question->caption +
                   "\": " + question->text;
        std::string top;
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) top += static_cast<char>(shown.at(1, c).ch);
        return "the logic runs and asks nothing; the top row of its last frame: \"" + top + "\"";
    }
};

// The window's side never answers a question here: a logic stopped at a dialog takes no
// more keys, the ring stays full, and each wait below ends at its limit naming that state.
TEST(ConsoleThreads, KeysFramesAndCloseCrossThreads) {
    constexpr int RESTARTS = 40;
    ThreadedRun run(true);
    run.start();
    // Restart the program many times from the other thread, taking frames meanwhile. A key
    // that finds the ring full is pressed again once the logic has taken one.
    for (int i = 0; i < RESTARTS; ++i) {
        ASSERT_TRUE(waitWithinStepLimit([&] {
            run.menuShown();
            return run.handoff.press(Key::character('0'));
        })) << "restart "
            << i + 1 << " of " << RESTARTS << ": the key ring stayed full for "
            << STEP_LIMIT.count() << " s; " << run.logicState();
        pauseBriefly();
    }
    // A restart reaches its menu and waits there; then the window is closed.
    ASSERT_TRUE(waitWithinStepLimit([&] { return run.menuShown(); }))
        << "no frame showed the main menu within " << STEP_LIMIT.count() << " s; "
        << run.logicState();
    run.handoff.close();
    ASSERT_TRUE(waitWithinStepLimit([&] { return run.handoff.finished().has_value(); }))
        << "the logic did not end within " << STEP_LIMIT.count() << " s of the close; "
        << run.logicState();
    EXPECT_EQ(run.handoff.finished(), 0);
    run.logic.join();
}

// Without VERSION.TXT every start asks five questions (the missing file, then each of its
// four reads); the window's thread answers each with Yes while keys restart the program.
TEST(ConsoleThreads, DialogsAnsweredAcrossThreadsThenClosed) {
    constexpr int RESTARTS = 6;
    constexpr int QUESTIONS_PER_START = 5;
    ThreadedRun run(false);
    run.start();
    for (int i = 0; i < RESTARTS; ++i) ASSERT_TRUE(run.handoff.press(Key::character('0')));

    int answered = 0;
    bool menu = false;
    for (int i = 0; i < 20000 && !menu; ++i) {
        unsigned serial = 0;
        if (const std::optional<Question> question = run.handoff.question(serial)) {
            EXPECT_EQ(question->caption.rfind("Unhandled Error #", 0), 0u) << question->caption;
            ASSERT_EQ(question->buttons.size(), 2u);
            EXPECT_TRUE(run.handoff.answer(serial, 0));
            // A second answer to the same question is refused.
            EXPECT_FALSE(run.handoff.answer(serial, 1));
            ++answered;
            continue;
        }
        pauseBriefly();
        menu = run.menuShown() && answered == QUESTIONS_PER_START * (RESTARTS + 1);
    }
    EXPECT_TRUE(menu);
    EXPECT_EQ(answered, QUESTIONS_PER_START * (RESTARTS + 1));
    // The window was woken each time a question came and each time one went away.
    run.menuShown();
    EXPECT_GE(run.wakes, 2u * answered);
    run.handoff.close();
    EXPECT_EQ(run.handoff.awaitFinish(), 0);
    run.logic.join();
}

TEST(ConsoleThreads, CloseWhileAQuestionWaitsEndsTheRun) {
    ThreadedRun run(false);
    run.start();
    unsigned serial = 0;
    std::optional<Question> question;
    for (int i = 0; i < 20000 && !question; ++i) {
        question = run.handoff.question(serial);
        if (!question) pauseBriefly();
    }
    ASSERT_TRUE(question);
    EXPECT_EQ(question->caption, "Unhandled Error #53");
    // The screen behind the question was presented before it was asked.
    run.menuShown();
    EXPECT_GT(run.shownSerial, 0u);
    run.handoff.close();
    EXPECT_EQ(run.handoff.awaitFinish(), 0);
    run.logic.join();
    // The run ended in that question: no other came, and no answer is taken any more.
    unsigned after = 0;
    EXPECT_FALSE(run.handoff.question(after));
    EXPECT_FALSE(run.handoff.answer(after, 0));
    EXPECT_FALSE(run.handoff.post({"late", "", {"OK"}}));
}

// Whatever a callback or the loop throws on the window's thread fails the hand-off: the
// logic ends its run wherever it stood (at a key wait, or waiting for the answer to a
// question) as the same exception would on its own thread. Memory running out ends it
// with the out-of-memory text, anything else with its own message; both with the status 1,
// never as a closed window's 0.
TEST(ConsoleThreads, WhatTheWindowsThreadThrowsEndsTheRunWithStatusOne) {
    struct Case {
        const char* what;
        void (*thrower)();
        std::string standardError, notInError;
    } cases[] = {
        {"memory running out", [] { throw std::bad_alloc(); }, "Critical Error #1\nOut of memory\n",
         "Critical Error #3"},
        {"a broken glyph atlas", [] { throw std::runtime_error("the glyph atlas is gone"); },
         "Critical Error #3\nthe glyph atlas is gone\n", "Out of memory"},
    };
    for (const Case& c : cases) {
        for (const bool withOptions : {true, false}) {
            SCOPED_TRACE(std::string(c.what) +
                         (withOptions ? " at the main menu" : " at a question"));
            ThreadedRun run(withOptions);
            ::testing::internal::CaptureStderr();
            run.start();
            const bool reached = waitWithinStepLimit([&] {
                unsigned serial = 0;
                return withOptions ? run.menuShown() : run.handoff.question(serial).has_value();
            });
            // As the window's callbacks and loop run: through the guard.
            if (reached) guardWindowSide(run.handoff, c.thrower);
            const bool ended =
                reached && waitWithinStepLimit([&] { return run.handoff.finished().has_value(); });
            if (ended) run.logic.join();
            const std::string standardError = ::testing::internal::GetCapturedStderr();
            ASSERT_TRUE(reached) << run.logicState();
            ASSERT_TRUE(ended) << run.logicState();
            EXPECT_EQ(run.handoff.finished(), 1);
            EXPECT_NE(standardError.find(c.standardError), std::string::npos) << standardError;
            EXPECT_EQ(standardError.find(c.notInError), std::string::npos) << standardError;
        }
    }
}

// The window only ever sees whole presented screens: the logic rewrites every cell between
// two presents, and every frame the other thread takes is one letter throughout.
TEST(ConsoleThreads, FramesAreNeverHalfPrinted) {
    WindowHandoff handoff;
    HandoffPlatform platform(handoff);
    std::atomic<bool> done{false};
    std::thread logic([&] {
        Console console(platform, [](ErrorCode, std::source_location) {});
        for (int i = 0; i < 300; ++i) {
            const std::string row(SCREEN_COLUMNS, static_cast<char>('A' + i % 26));
            console.moveCursor(1, 1);
            for (int r = 1; r < LAST_SCROLLING_ROW; ++r) console.printText(row, false);
            console.present();
        }
        done = true;
    });
    unsigned serial = 0;
    int frames = 0;
    while (!done || frames == 0) {
        if (std::optional<ScreenImage> frame = handoff.frame(serial)) {
            ++frames;
            const std::uint8_t first = frame->at(1, 1).ch;
            for (int r = 1; r < LAST_SCROLLING_ROW; ++r)
                for (int c = 1; c <= SCREEN_COLUMNS; ++c)
                    ASSERT_EQ(frame->at(r, c).ch, first)
                        << "frame " << frames << " at " << r << "," << c;
        }
    }
    logic.join();
    EXPECT_GT(frames, 0);
}

// A key or the close ends the logic's wait at once; with neither it lasts its time-out.
TEST(ConsoleThreads, KeyWaitEndsAtAKeyOrTheClose) {
    WindowHandoff handoff;
    std::optional<Key> got;
    auto waited = [&](auto fromWindow) {
        const auto start = steady_clock::now();
        std::thread window([&] {
            std::this_thread::sleep_for(milliseconds(50));
            fromWindow();
        });
        got = handoff.nextKey(10000);
        window.join();
        return steady_clock::now() - start;
    };
    EXPECT_LT(waited([&] { handoff.press(Key::character('x')); }), milliseconds(5000));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->text(), "x");
    EXPECT_LT(waited([&] { handoff.close(); }), milliseconds(5000));
    EXPECT_FALSE(got);
    EXPECT_TRUE(handoff.closed());

    WindowHandoff idle;
    const auto start = steady_clock::now();
    EXPECT_FALSE(idle.nextKey(60));
    EXPECT_GE(steady_clock::now() - start, milliseconds(60));
}

}  // namespace
}  // namespace zel
