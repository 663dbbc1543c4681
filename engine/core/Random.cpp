#include "engine/core/Random.h"

namespace engine {

namespace {

// xoshiro256** seeded through splitmix64: integer-only, so every platform draws the same
// sequence from the same seed.
constexpr uint64_t DEFAULT_SEED = 0x54775374616c6b73ull;

struct State {
    uint64_t s[4];
    uint64_t seed;
    uint64_t draws;
};

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

constexpr uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

State makeState(uint64_t seed) {
    State state{};
    uint64_t x = seed;
    for (uint64_t& word : state.s) word = splitmix64(x);
    state.seed = seed;
    state.draws = 0;
    return state;
}

State& state() {
    static State instance = makeState(DEFAULT_SEED);
    return instance;
}

uint64_t nextBits() {
    uint64_t* s = state().s;
    const uint64_t result = rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

}  // namespace

void Random::seed(uint64_t seed) { state() = makeState(seed); }

double Random::next() {
    ++state().draws;
    // The top 53 bits scaled by 2^-53: exact in a double and strictly below 1.
    return static_cast<double>(nextBits() >> 11) * 0x1.0p-53;
}

uint64_t Random::getSeed() { return state().seed; }

uint64_t Random::getDrawCount() { return state().draws; }

}  // namespace engine
