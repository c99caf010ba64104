#pragma once
// Where the window's thread and the logic's thread meet: the frame the logic presented
// last, the key ring (the window produces, the logic consumes), the closed flag, the
// dialog slot and the logic's end. The logic sleeps on the one condition variable here;
// the window sleeps on wakeFd(), which turns readable whenever the frame, the dialog slot
// or the end changed. Nothing here draws.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "console/platform.h"
#include "key_ring.h"

namespace zel {

// A modal question: caption, text (lines split at "\n") and its buttons, first one first.
struct Question {
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;
};

class WindowHandoff {
public:
    WindowHandoff();
    ~WindowHandoff();
    WindowHandoff(const WindowHandoff&) = delete;
    WindowHandoff& operator=(const WindowHandoff&) = delete;

    // The logic's side.
    // Keeps a copy of the finished screen for the window; wakes it when the screen differs
    // from the one presented before.
    void present(const ScreenImage& screen);
    // The oldest key, waiting at most timeoutMs for one; nothing when none came or the
    // window is closed.
    std::optional<Key> nextKey(int timeoutMs);
    void discardKeys() { keys_.discard(); }
    bool closed() const { return closed_.load(std::memory_order_acquire); }
    // Puts the question into the slot; false (and nothing shown) once the window is closed.
    bool post(Question question);
    // Waits for the answer to the posted question: the index of the button, or nothing
    // when the window closed first. Empties the slot either way.
    std::optional<int> awaitAnswer();
    // The logic has ended with this status.
    void finish(int status);

    // The window's side.
    // Whether a window serves the hand-off (shows its frames and answers its questions).
    void setServed(bool served) { served_.store(served, std::memory_order_release); }
    bool served() const { return served_.load(std::memory_order_acquire); }
    // Readable while something waits for the window to look at; drainWakes() empties it
    // and tells how many wakes had come.
    int wakeFd() const { return wakeFd_; }
    std::uint64_t drainWakes();
    // A key for the logic; false when the ring is full and the key is lost.
    bool press(Key key);
    void close();
    // Something on the window's thread threw `why`: closes the hand-off, and the logic meets
    // the same exception at its next step (HandoffPlatform), so that the run ends as it ends
    // when the logic throws it itself.
    void fail(std::exception_ptr why);
    // What the window's thread failed with; nothing while it has not failed.
    std::exception_ptr failure() const;
    // The frame presented last, when it is not the one of that serial; the serial then
    // becomes the frame's.
    std::optional<ScreenImage> frame(unsigned& serial) const;
    // The question in the slot that waits for its answer, and the slot's serial, which
    // changes whenever the slot does.
    std::optional<Question> question(unsigned& serial) const;
    // Answers the question of that serial; false when it no longer waits for an answer.
    bool answer(unsigned serial, int button);
    // The logic's status once it has ended.
    std::optional<int> finished() const;
    // Waits until the logic has ended; its status.
    int awaitFinish();

private:
    void wakeWindow();

    int wakeFd_ = -1;
    KeyRing keys_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> closed_{false};
    std::atomic<bool> served_{false};
    ScreenImage frame_;
    unsigned frameSerial_ = 0;
    std::optional<Question> question_;
    std::optional<int> answer_;
    unsigned questionSerial_ = 0;
    std::optional<int> status_;
    std::exception_ptr failure_;
};

}  // namespace zel
