#pragma once
// Ready-made particle bursts. Each makes its own object, which goes when its last particle does.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/particle_system.h"

namespace bursts {

// Bright sparks flying out from a point (a shot, a bounce), faster along `along` if given.
engine::ParticleSystem* Sparks(const glm::vec3& at, const glm::vec4& color, int count, float speed,
                               const glm::vec3& along = glm::vec3(0.f));
// Chunks in the colours of a figure, thrown up and out, that fall and settle on the floor.
engine::ParticleSystem* Debris(const glm::vec3& at, const std::vector<glm::vec4>& colors,
                               int count);
// A soft puff of smoke.
engine::ParticleSystem* Puff(const glm::vec3& at, const glm::vec4& color, int count, float size);
// Confetti raining over a box of the arena.
engine::ParticleSystem* Confetti(const glm::vec3& boxMin, const glm::vec3& boxMax, int count);

}  // namespace bursts
