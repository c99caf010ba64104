/*
 * Passes keys, one modal question at a time and the logic's end status between the window's thread
 * and the logic's thread, all guarded by mutex_ and signalled on the single condition variable
 * wake_. The logic posts a question and sleeps in awaitAnswer; the window fetches it with
 * question(), which hands out serial_, and replies through answer(), which refuses a serial the
 * slot has since moved past. Posting and emptying the slot each bump serial_, and wakeWindow_ is
 * called only after the lock is released.
 */
#include "window_handoff.h"

#include <chrono>

namespace zel {

WindowHandoff::WindowHandoff(KeyRing& keys, std::function<void()> wakeWindow)
    : keys_(keys), wakeWindow_(std::move(wakeWindow)) {}

void WindowHandoff::waitForKey(int timeoutMs) {
    std::unique_lock lock(mutex_);
    // A negative timeout is taken as zero: the predicate is checked once and the call returns
    // without sleeping.
    wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                   [&] { return !keys_.empty() || closed(); });
}

bool WindowHandoff::post(Question question) {
    {
        std::lock_guard lock(mutex_);
        if (closed()) return false;
        question_ = std::move(question);
        answer_.reset();
        ++serial_;
    }
    // Called after the lock is released, so a wakeWindow that calls question() at once cannot
    // deadlock on mutex_.
    wakeWindow_();
    return true;
}

std::optional<int> WindowHandoff::awaitAnswer() {
    std::optional<int> answer;
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return answer_.has_value() || closed(); });
        answer = answer_;
        question_.reset();
        answer_.reset();
        // Moving the serial on as the slot empties makes a late answer() to this question fail.
        ++serial_;
    }
    wakeWindow_();
    return answer;
}

void WindowHandoff::finish(int status) {
    {
        std::lock_guard lock(mutex_);
        status_ = status;
    }
    wake_.notify_all();
    wakeWindow_();
}

bool WindowHandoff::press(Key key) {
    bool kept = false;
    {
        // Pushed under the lock, so that a logic about to sleep either sees the key or is
        // already asleep when the notice comes.
        std::lock_guard lock(mutex_);
        kept = keys_.push(key);
    }
    wake_.notify_all();
    return kept;
}

void WindowHandoff::close() {
    {
        std::lock_guard lock(mutex_);
        closed_.store(true, std::memory_order_release);
    }
    wake_.notify_all();
}

std::optional<Question> WindowHandoff::question(unsigned& serial) const {
    std::lock_guard lock(mutex_);
    serial = serial_;
    if (answer_) return std::nullopt;  // answered: the logic is about to take it away
    return question_;
}

bool WindowHandoff::answer(unsigned serial, int button) {
    {
        std::lock_guard lock(mutex_);
        if (serial != serial_ || !question_ || answer_) return false;
        answer_ = button;
    }
    wake_.notify_all();
    return true;
}

std::optional<int> WindowHandoff::finished() const {
    std::lock_guard lock(mutex_);
    return status_;
}

int WindowHandoff::awaitFinish() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return status_.has_value(); });
    return *status_;
}

}  // namespace zel
