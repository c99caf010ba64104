#include "window_handoff.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <system_error>

namespace zel {

WindowHandoff::WindowHandoff() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

WindowHandoff::~WindowHandoff() { ::close(wakeFd_); }

void WindowHandoff::wakeWindow() {
    const std::uint64_t one = 1;
    // The counter only fails to grow when it is already far from zero: woken either way.
    if (::write(wakeFd_, &one, sizeof one) < 0) return;
}

std::uint64_t WindowHandoff::drainWakes() {
    std::uint64_t count = 0;
    if (::read(wakeFd_, &count, sizeof count) < 0) return 0;
    return count;
}

void WindowHandoff::present(const ScreenImage& screen) {
    {
        std::lock_guard lock(mutex_);
        // The line editor presents at every look for a key, changed or not: only a real
        // change is worth a redraw.
        if (screen == frame_) return;
        frame_ = screen;
        ++frameSerial_;
    }
    wakeWindow();
}

std::optional<Key> WindowHandoff::nextKey(int timeoutMs) {
    {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                       [&] { return !keys_.empty() || closed(); });
    }
    Key key;
    if (keys_.pop(key)) return key;
    return std::nullopt;
}

bool WindowHandoff::post(Question question) {
    {
        std::lock_guard lock(mutex_);
        if (closed()) return false;
        question_ = std::move(question);
        answer_.reset();
        ++questionSerial_;
    }
    wakeWindow();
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
        ++questionSerial_;
    }
    wakeWindow();
    return answer;
}

void WindowHandoff::finish(int status) {
    {
        std::lock_guard lock(mutex_);
        status_ = status;
    }
    wake_.notify_all();
    wakeWindow();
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

void WindowHandoff::fail(std::exception_ptr why) {
    {
        // Kept before the close, so that a logic woken by the close sees why.
        std::lock_guard lock(mutex_);
        failure_ = std::move(why);
    }
    close();
}

std::exception_ptr WindowHandoff::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

std::optional<ScreenImage> WindowHandoff::frame(unsigned& serial) const {
    std::lock_guard lock(mutex_);
    if (serial == frameSerial_) return std::nullopt;
    serial = frameSerial_;
    return frame_;
}

std::optional<Question> WindowHandoff::question(unsigned& serial) const {
    std::lock_guard lock(mutex_);
    serial = questionSerial_;
    if (answer_) return std::nullopt;  // answered: the logic is about to take it away
    return question_;
}

bool WindowHandoff::answer(unsigned serial, int button) {
    {
        std::lock_guard lock(mutex_);
        if (serial != questionSerial_ || !question_ || answer_) return false;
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
