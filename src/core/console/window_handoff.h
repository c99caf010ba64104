#pragma once
// Where the window's thread and the logic's thread meet: the key ring (the window
// produces, the logic consumes), the closed flag, the dialog slot and the one condition
// variable that the logic sleeps on. Nothing here draws: the window shows what it finds in
// the slot, and the logic is woken here by keys, answers and the close.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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
    // wakeWindow is called, from the logic's thread, whenever the dialog slot changes or
    // the logic has ended, so that the window looks at once.
    WindowHandoff(KeyRing& keys, std::function<void()> wakeWindow);

    // The logic's side.
    // Sleeps at most timeoutMs until a key waits or the window is closed.
    void waitForKey(int timeoutMs);
    bool closed() const { return closed_.load(std::memory_order_acquire); }
    // Puts the question into the slot; false (and nothing shown) once the window is closed.
    bool post(Question question);
    // Waits for the answer to the posted question: the index of the button, or nothing
    // when the window closed first. Empties the slot either way.
    std::optional<int> awaitAnswer();
    // The logic has ended with this status.
    void finish(int status);

    // The window's side.
    // A key for the logic; false when the ring is full and the key is lost.
    bool press(Key key);
    void close();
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
    KeyRing& keys_;
    std::function<void()> wakeWindow_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> closed_{false};
    std::optional<Question> question_;
    std::optional<int> answer_;
    unsigned serial_ = 0;
    std::optional<int> status_;
};

}  // namespace zel
