/*
 * Checks that the ring keeps at most fifteen keys: the sixteenth push returns false and is lost,
 * and pops give keys back in the order they were pushed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/parts/key_ring.h"

namespace zel {
namespace {

TEST(KeyRing, FifteenKeysWaitTheSixteenthIsLost) {
    KeyRing ring;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ring.push(Key::character(static_cast<std::uint8_t>('a' + i))), i < 15);
    Key k;
    std::string read;
    while (ring.pop(k)) read += k.text();
    EXPECT_EQ(read, "abcdefghijklmno");
}

}  // namespace
}  // namespace zel
