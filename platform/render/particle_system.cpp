/*
 * Emits bursts of particles, moves them and works out how they look as they age. Emit rolls each
 * particle's values through Next and appends it to the shared list. Update then moves the list by
 * the frame time through Simulate, which also removes particles past their life. DrawColor and
 * DrawSize change nothing: both derive the fade from age and life through Remaining.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace engine {

float ParticleSystem::Next() {
    // Zero means not yet seeded, and xorshift would stay at zero forever, hence the 1 for a zero
    // seed. A seed changed after the first draw has no effect.
    if (state_ == 0) state_ = seed ? seed : 1;
    // xorshift32: cheap, and the same sequence everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(const Burst& b) {
    emitted_ = true;
    auto between = [&](float lo, float hi) { return lo + (hi - lo) * Next(); };
    for (int i = 0; i < b.count; ++i) {
        Particle p;
        p.position =
            b.origin + glm::vec3(between(-1, 1), between(-1, 1), between(-1, 1)) * b.originSpread;
        glm::vec3 dir(between(-1, 1), between(-1, 1), between(-1, 1));
        dir *= b.directionScale;
        const float len = glm::length(dir);
        // A direction too short to normalise, as with a zero directionScale, becomes straight up.
        dir = len > 1e-4f ? dir / len : glm::vec3(0, 1, 0);
        p.velocity = b.velocity + dir * between(b.speedMin, b.speedMax);
        // The floor on life keeps the division in Remaining finite.
        p.life = std::max(between(b.lifeMin, b.lifeMax), 1e-3f);
        p.size = between(b.sizeMin, b.sizeMax);
        p.spin = between(0, 6.2831853f);
        p.spinSpeed = between(-b.spinMax, b.spinMax);
        if (!b.colors.empty()) {
            const size_t k =
                std::min(b.colors.size() - 1,
                         static_cast<size_t>(Next() * static_cast<float>(b.colors.size())));
            p.color = b.colors[k];
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
    // Without emitted_, a system still waiting for its first burst would be destroyed at once.
    if (destroyWhenDone && emitted_ && particles_.empty()) Destroy(gameObject());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Clamped so that a long step stops a particle instead of reversing it: drag 2 over 0.1 s
    // keeps 0.8, over 1 s keeps 0.
    const float keep = std::clamp(1.f - drag * dt, 0.f, 1.f);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.spin += p.spinSpeed * dt;
        if (p.position.y < floorHeight) {
            p.position.y = floorHeight;
            p.velocity = {p.velocity.x * 0.4f, 0.f, p.velocity.z * 0.4f};
            p.spinSpeed *= 0.5f;
        }
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
}

namespace {
// With fadeShare 0.35, a particle 82.5% through its life has 0.175 left and returns 0.5.
float Remaining(const Particle& p, float fadeShare) {
    if (fadeShare <= 0) return 1;
    const float left = 1.f - p.age / p.life;
    return std::clamp(left / fadeShare, 0.f, 1.f);
}
}  // namespace

glm::vec4 ParticleSystem::DrawColor(const Particle& p) const {
    return {glm::vec3(p.color), p.color.a * Remaining(p, fadeShare)};
}

float ParticleSystem::DrawSize(const Particle& p) const {
    return shrink ? p.size * Remaining(p, fadeShare) : p.size;
}

}  // namespace engine
