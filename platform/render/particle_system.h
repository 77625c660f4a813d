#pragma once
// Short-lived sprites thrown out in bursts: sparks, dust, confetti. Each particle flies under
// gravity and drag, may come to rest on a floor, and fades out at the end of its life. The
// simulation runs on game time wherever the engine runs; the window build draws the particles
// as camera-facing quads.
//
// Bursts draw their spread from the system's own generator, seeded per system, so effects never
// take numbers from the engine's generator that the game's rules depend on.
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/component.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    glm::vec4 color{1.f};
    float size = 0.1f;
    float age = 0;
    float life = 1;
    float spin = 0;       // radians, about the view axis
    float spinSpeed = 0;  // radians per second
};

class ParticleSystem : public Behaviour {
  public:
    enum class Shape { Glow, Confetti };  // a soft round dot; a flat square that flutters
    Shape shape = Shape::Glow;
    bool additive = false;  // light adds up (sparks); otherwise ordinary see-through blending
    glm::vec3 gravity{0.f, -9.8f, 0.f};
    float drag = 0;             // share of the velocity lost per second
    float floorHeight = -1e9f;  // particles land and slide to a stop here
    float fadeShare = 0.35f;    // last share of a life over which a particle fades out
    bool shrink = true;         // it also shrinks to nothing as it fades
    // Once a burst has been emitted and every particle is gone, the system's object is
    // destroyed: a one-off effect cleans up after itself.
    bool destroyWhenDone = false;
    uint32_t seed = 0x9e3779b9u;

    struct Burst {
        int count = 12;
        glm::vec3 origin{0.f};
        glm::vec3 originSpread{0.f};       // half extents of the box the particles start in
        glm::vec3 velocity{0.f};           // shared by all
        float speedMin = 1, speedMax = 3;  // plus this much in a random direction
        glm::vec3 directionScale{1.f};     // squashes the random directions (y 0: flat ring)
        float lifeMin = 0.4f, lifeMax = 0.8f;
        float sizeMin = 0.08f, sizeMax = 0.16f;
        float spinMax = 0;                              // radians per second, either way
        std::vector<glm::vec4> colors{glm::vec4(1.f)};  // each particle takes one at random
    };
    void Emit(const Burst& burst);

    const std::vector<Particle>& particles() const { return particles_; }
    void Update() override;
    // Advances every particle by dt seconds; Update calls it with the frame time.
    void Simulate(float dt);
    // Colour and size as drawn now: faded and shrunk at the end of the particle's life.
    glm::vec4 DrawColor(const Particle& p) const;
    float DrawSize(const Particle& p) const;

  private:
    float Next();  // 0..1
    std::vector<Particle> particles_;
    bool emitted_ = false;
    uint32_t state_ = 0;
};

}  // namespace engine
