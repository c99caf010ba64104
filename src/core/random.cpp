/*
 * Runs one linear congruential generator whose seed lives in the program state and always stays
 * below 16777216. drawRandom steps the seed and scales it into [0, 1). seedRandom replaces the
 * seed's upper 16 bits with a fold of a double's high word. readTimer rounds the clock to steps of
 * 1/18.2 second.
 */
#include "random.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zel {

float drawRandom(Program& p) {
    const std::uint64_t next =
        (static_cast<std::uint64_t>(p.state.seed) * 16598013ULL + 12820163ULL) % 16777216ULL;
    p.state.seed = static_cast<std::uint32_t>(next);
    return static_cast<float>(static_cast<double>(next) / 16777216.0);
}

void seedRandom(Program& p, double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const std::uint32_t h = static_cast<std::uint32_t>(bits >> 32);
    const std::uint32_t f = (h ^ (h >> 16)) & 65535u;
    p.state.seed = (p.state.seed & 255u) | (f << 8);
}

float readTimer(Program& p) {
    const double seconds = p.platform.secondsSinceMidnight();
    return static_cast<float>(std::nearbyint(seconds * 18.2) / 18.2);
}

}  // namespace zel
