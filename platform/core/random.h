#pragma once
// The engine's one random generator. The mapping from raw bits to ranges is our own, so a seed
// gives the same run with any standard library.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A generator with its own state, for a component whose draws must not move the engine's
// sequence (the run stays the same whether it draws or not). Same mapping as Random.
class RandomStream {
  public:
    explicit RandomStream(uint64_t seed = 0x5eed);
    uint32_t NextBits();
    // Integer in [min, max); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Float in [0, 1], both ends included.
    float Value();

  private:
    uint32_t s_[4];
};

class Random {
  public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();
    // Integer in [min, max); returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Float in [0, 1], both ends included.
    static float Value();
    static glm::vec3 InsideUnitSphere();
    static glm::vec2 InsideUnitCircle();
    static uint32_t NextBits();
};

}  // namespace engine
