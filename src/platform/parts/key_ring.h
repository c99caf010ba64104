#pragma once
// The 16-slot key queue between the keyboard (producer) and the logic (consumer).
// One slot always stays free, so at most 15 keys wait; a 16th is dropped. Each side moves
// only its own index, so neither takes a lock.
#include <array>
#include <atomic>

#include "console/platform.h"

namespace zel {

class KeyRing {
public:
    static constexpr int SLOTS = 16;

    // Producer side. Returns false when the ring is full and the key is lost.
    bool push(Key key) {
        const unsigned tail = tail_.load(std::memory_order_relaxed);
        const unsigned next = (tail + 1) % SLOTS;
        if (next == head_.load(std::memory_order_acquire)) return false;
        slots_[tail] = key;
        tail_.store(next, std::memory_order_release);
        return true;
    }

    // Consumer side. Returns false when no key waits.
    bool pop(Key& key) {
        const unsigned head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        key = slots_[head];
        head_.store((head + 1) % SLOTS, std::memory_order_release);
        return true;
    }

    bool empty() const {
        return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
    }

    // Consumer side: drop every waiting key.
    void discard() {
        Key k;
        while (pop(k)) {
        }
    }

private:
    std::array<Key, SLOTS> slots_{};
    std::atomic<unsigned> head_{0};
    std::atomic<unsigned> tail_{0};
};

}  // namespace zel
