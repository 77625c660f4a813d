/*
 * Spreads a 64-bit seed over four 32-bit state words, then steps that state once per draw and maps
 * the bits to integers, floats or points. Random forwards to one process-wide RandomStream; a
 * separately built stream leaves that sequence untouched. Rejected draws advance the state too, so
 * adding or reordering calls changes the results that follow for the same seed.
 */
#include "platform/core/random.h"

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) {
    // k must be 1 to 31, since k = 0 would shift by the full 32 bits, which is undefined.
    return (x << k) | (x >> (32 - k));
}

// Before the first InitState the engine's generator runs as if seeded with its reported seed.
struct State {
    // Must stay declared before stream: members are initialised in this order and stream reads
    // seed.
    uint64_t seed = 0x5eed;
    RandomStream stream{seed};
};

State& Rng() {
    static State state;
    return state;
}

}  // namespace

// xoshiro128** seeded through splitmix64.
RandomStream::RandomStream(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // From an all-zero state, shifts, rotations and xors would only ever give zero again.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomStream::NextBits() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomStream::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened before subtracting because the difference can overflow an int, for example from
    // -2000000000 to 2000000000.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    // With span 10 the limit is 4294967290, so the top six raw values are drawn again; kept, they
    // would make 0 to 5 slightly likelier.
    do {
        r = NextBits();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float RandomStream::Value() {
    // 24 bits mapped onto [0, 1] with both ends reachable.
    return static_cast<float>(NextBits() >> 8) / static_cast<float>((1u << 24) - 1);
}

float RandomStream::Range(float min, float max) {
    return min + (max - min) * Value();
}

void Random::InitState(uint64_t seed) {
    State& st = Rng();
    st.seed = seed;
    st.stream = RandomStream(seed);
}

uint64_t Random::Seed() {
    return Rng().seed;
}

uint32_t Random::NextBits() {
    return Rng().stream.NextBits();
}

int Random::Range(int min, int maxExclusive) {
    return Rng().stream.Range(min, maxExclusive);
}

float Random::Value() {
    return Rng().stream.Value();
}

float Random::Range(float min, float max) {
    return Rng().stream.Range(min, max);
}

glm::vec3 Random::InsideUnitSphere() {
    // Drawing again until the point falls inside keeps the density even. About 52% of tries pass,
    // so the number of draws per call varies.
    for (;;) {
        glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

}  // namespace engine
