// The hand-off between the logic thread and a console thread: the key ring, the shared
// screen and the closed flag, as the window uses them. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "scenario.h"

namespace zel {
namespace {

class ThreadedPlatform : public Platform {
public:
    void waitForKey(KeyRing& ring, int timeoutMs) override {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                       [&] { return !ring.empty() || closed_.load(); });
    }
    bool closed() override { return closed_.load(); }
    bool askYesNo(const std::string&, const std::string&) override { return true; }
    void showFatal(const std::string&, const std::string&) override {}
    double secondsSinceMidnight() override { return 0; }
    void pause(int) override {}

    // The console thread's side.
    bool press(KeyRing& ring, Key key) {
        const bool kept = ring.push(key);
        std::lock_guard lock(mutex_);
        wake_.notify_all();
        return kept;
    }
    void close() {
        closed_.store(true);
        std::lock_guard lock(mutex_);
        wake_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> closed_{false};
};

TEST(ConsoleThreads, KeysScreenAndCloseCrossThreads) {
    testing::TempWorkDir dir;
    dir.writeDefaultOptions();
    ThreadedPlatform platform;
    Program program(platform);
    std::atomic<int> status{-1};
    std::thread logic([&] { status = runProgram(program); });

    // Restart the program many times from the other thread, reading the screen meanwhile.
    auto menuShown = [&] {
        SharedScreen& shared = program.console.shared();
        shared.dirty.store(false);
        std::lock_guard lock(shared.mutex);
        return shared.image.at(4, 26).ch == '1' && shared.image.at(4, 29).ch == 'C';
    };
    for (int i = 0; i < 40; ++i) {
        while (!platform.press(program.console.keys(), Key::character('0')))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        menuShown();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The last restart reaches its menu and waits there; then the window is closed.
    bool menu = false;
    for (int i = 0; i < 5000 && !menu; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        menu = program.console.keys().empty() && menuShown();
    }
    platform.close();
    logic.join();
    EXPECT_EQ(status.load(), 0);
    EXPECT_TRUE(menu);
}

}  // namespace
}  // namespace zel
