// The hand-off between the logic's thread and the window's thread, driven from two
// threads as the window drives it: keys, the shared screen, dialogs answered and the
// close. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "app/run.h"
#include "core/console/window_handoff.h"
#include "scenario.h"

namespace zel {
namespace {

// The logic's side of the window platform, without the window: every call goes through
// the hand-off exactly as the window's platform makes it.
class HandoffPlatform : public Platform {
public:
    // The hand-off needs the program's key ring, so it comes after the program.
    void attach(WindowHandoff& handoff) { handoff_ = &handoff; }
    void waitForKey(KeyRing&, int timeoutMs) override { handoff_->waitForKey(timeoutMs); }
    bool closed() override { return handoff_->closed(); }
    bool askYesNo(const std::string& caption, const std::string& text) override {
        if (!handoff_->post({caption, text, {"Yes", "No"}})) throw EndRun{0};
        const std::optional<int> answer = handoff_->awaitAnswer();
        if (!answer) throw EndRun{0};
        return *answer == 0;
    }
    void showFatal(const std::string&, const std::string&) override {}
    double secondsSinceMidnight() override { return 0; }
    void pause(int) override {}

private:
    WindowHandoff* handoff_ = nullptr;
};

// A program on its own thread, talking to the test's thread through a hand-off.
struct ThreadedRun {
    testing::TempWorkDir dir;
    std::atomic<int> wakes{0};
    HandoffPlatform platform;
    std::optional<Program> program;
    std::optional<WindowHandoff> handoff;
    std::thread logic;

    explicit ThreadedRun(bool withOptions) {
        if (withOptions) dir.writeDefaultOptions();
    }
    void start() {
        program.emplace(platform);
        handoff.emplace(program->console.keys(), [this] { ++wakes; });
        platform.attach(*handoff);
        logic = std::thread([this] { handoff->finish(runProgram(*program)); });
    }
    ~ThreadedRun() {
        if (logic.joinable()) {
            handoff->close();
            logic.join();
        }
    }
    bool menuShown() {
        SharedScreen& shared = program->console.shared();
        shared.dirty.store(false);
        std::lock_guard lock(shared.mutex);
        return shared.image.at(4, 26).ch == '1' && shared.image.at(4, 29).ch == 'C';
    }
};

void pauseBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

TEST(ConsoleThreads, KeysScreenAndCloseCrossThreads) {
    ThreadedRun run(true);
    run.start();
    // Restart the program many times from the other thread, reading the screen meanwhile.
    for (int i = 0; i < 40; ++i) {
        while (!run.handoff->press(Key::character('0'))) pauseBriefly();
        run.menuShown();
        pauseBriefly();
    }
    // The last restart reaches its menu and waits there; then the window is closed.
    bool menu = false;
    for (int i = 0; i < 5000 && !menu; ++i) {
        pauseBriefly();
        menu = run.program->console.keys().empty() && run.menuShown();
    }
    run.handoff->close();
    EXPECT_EQ(run.handoff->awaitFinish(), 0);
    run.logic.join();
    EXPECT_TRUE(menu);
}

// Without VERSION.TXT every start asks five questions (the missing file, then each of its
// four reads); the window's thread answers each with Yes while keys restart the program.
TEST(ConsoleThreads, DialogsAnsweredAcrossThreadsThenClosed) {
    constexpr int RESTARTS = 6;
    constexpr int QUESTIONS_PER_START = 5;
    ThreadedRun run(false);
    run.start();
    for (int i = 0; i < RESTARTS; ++i) ASSERT_TRUE(run.handoff->press(Key::character('0')));

    int answered = 0;
    bool menu = false;
    for (int i = 0; i < 20000 && !menu; ++i) {
        unsigned serial = 0;
        if (const std::optional<Question> question = run.handoff->question(serial)) {
            EXPECT_EQ(question->caption.rfind("Unhandled Error #", 0), 0u) << question->caption;
            ASSERT_EQ(question->buttons.size(), 2u);
            EXPECT_TRUE(run.handoff->answer(serial, 0));
            // A second answer to the same question is refused.
            EXPECT_FALSE(run.handoff->answer(serial, 1));
            ++answered;
            continue;
        }
        pauseBriefly();
        menu = answered == QUESTIONS_PER_START * (RESTARTS + 1) &&
               run.program->console.keys().empty() && run.menuShown();
    }
    EXPECT_TRUE(menu);
    EXPECT_EQ(answered, QUESTIONS_PER_START * (RESTARTS + 1));
    // The window looked each time a question came and each time one went away.
    EXPECT_GE(run.wakes.load(), 2 * answered);
    run.handoff->close();
    EXPECT_EQ(run.handoff->awaitFinish(), 0);
    run.logic.join();
}

TEST(ConsoleThreads, CloseWhileAQuestionWaitsEndsTheRun) {
    ThreadedRun run(false);
    run.start();
    unsigned serial = 0;
    std::optional<Question> question;
    for (int i = 0; i < 20000 && !question; ++i) {
        question = run.handoff->question(serial);
        if (!question) pauseBriefly();
    }
    ASSERT_TRUE(question);
    EXPECT_EQ(question->caption, "Unhandled Error #53");
    run.handoff->close();
    EXPECT_EQ(run.handoff->awaitFinish(), 0);
    run.logic.join();
    // The run ended in that question: no other came, and no answer is taken any more.
    unsigned after = 0;
    EXPECT_FALSE(run.handoff->question(after));
    EXPECT_FALSE(run.handoff->answer(after, 0));
    EXPECT_FALSE(run.handoff->post({"late", "", {"OK"}}));
}

}  // namespace
}  // namespace zel
