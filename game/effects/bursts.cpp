/*
 * Builds each effect the same way: Make creates an object with a seeded ParticleSystem, the
 * function sets how its particles move and fade, then fills in one Burst and emits it before
 * returning. Callers may ignore the returned pointer, since the system is set to destroy itself
 * when done. The seed sequence is shared by all four effects, so a burst's numbers depend on how
 * many came before it.
 */
#include "game/effects/bursts.h"

#include "platform/core/game_object.h"

using namespace engine;

namespace bursts {
namespace {

ParticleSystem* Make(const char* name) {
    // Every burst draws its own numbers, different from the last one's.
    static uint32_t next = 0x2545f491u;
    // Unsigned arithmetic wraps here by design, stepping a linear congruential sequence. Setting
    // the lowest bit of the seed below keeps it from ever being zero.
    next = next * 1664525u + 1013904223u;
    auto* p = GameObject::Create(name)->AddComponent<ParticleSystem>();
    p->seed = next | 1u;
    p->destroyWhenDone = true;
    return p;
}

}  // namespace

ParticleSystem* Sparks(const glm::vec3& at, const glm::vec4& color, int count, float speed,
                       const glm::vec3& along) {
    ParticleSystem* p = Make("Sparks");
    p->additive = true;
    p->gravity = {0, -6, 0};
    p->drag = 4;
    p->fadeShare = 0.6f;
    ParticleSystem::Burst b;
    b.count = count;
    b.origin = at;
    b.velocity = along;
    // The slowest spark has 40% of the given speed: 6 for a shot gives a range of 2.4 to 6.
    b.speedMin = speed * 0.4f;
    b.speedMax = speed;
    b.lifeMin = 0.12f;
    b.lifeMax = 0.3f;
    b.sizeMin = 0.08f;
    b.sizeMax = 0.18f;
    // The pale second colour borrows the caller's alpha, so a fainter burst is faint in both
    // colours.
    b.colors = {color, glm::vec4(1.f, 1.f, 0.85f, color.a)};
    p->Emit(b);
    return p;
}

ParticleSystem* Debris(const glm::vec3& at, const std::vector<glm::vec4>& colors, int count) {
    ParticleSystem* p = Make("Debris");
    p->shape = ParticleSystem::Shape::Confetti;
    p->gravity = {0, -14, 0};
    p->drag = 0.6f;
    p->floorHeight = 0.03f;
    p->fadeShare = 0.3f;
    ParticleSystem::Burst b;
    b.count = count;
    b.origin = at;
    b.originSpread = {0.25f, 0.4f, 0.25f};
    // Against a gravity of 14 this upward push is spent in about a quarter of a second, which
    // leaves even the shortest-lived chunk time to come down.
    b.velocity = {0, 3.5f, 0};
    b.speedMin = 1.5f;
    b.speedMax = 4.5f;
    b.lifeMin = 0.7f;
    b.lifeMax = 1.3f;
    b.sizeMin = 0.1f;
    b.sizeMax = 0.22f;
    b.spinMax = 12;
    b.colors = colors;
    p->Emit(b);
    return p;
}

ParticleSystem* Puff(const glm::vec3& at, const glm::vec4& color, int count, float size) {
    ParticleSystem* p = Make("Puff");
    // The upward pull makes the smoke drift up instead of falling.
    p->gravity = {0, 1.2f, 0};
    p->drag = 3;
    p->fadeShare = 0.8f;
    p->shrink = false;
    ParticleSystem::Burst b;
    b.count = count;
    b.origin = at;
    // Spread and particle size both follow `size`: 0.5 gives a spread of 0.2 and particles from
    // 0.3 to 0.6.
    b.originSpread = glm::vec3(size * 0.4f);
    b.speedMin = 0.6f;
    b.speedMax = 2.2f;
    b.lifeMin = 0.4f;
    b.lifeMax = 0.8f;
    b.sizeMin = size * 0.6f;
    b.sizeMax = size * 1.2f;
    b.colors = {color};
    p->Emit(b);
    return p;
}

ParticleSystem* Confetti(const glm::vec3& boxMin, const glm::vec3& boxMax, int count) {
    ParticleSystem* p = Make("Confetti");
    p->shape = ParticleSystem::Shape::Confetti;
    p->gravity = {0, -2.2f, 0};
    p->drag = 1.2f;
    p->floorHeight = 0.03f;
    p->fadeShare = 0.15f;
    p->shrink = false;
    ParticleSystem::Burst b;
    b.count = count;
    // The box becomes a centre and half extents: (-6, 4, -16) to (6, 7, 2) gives (0, 5.5, -7) and
    // (6, 1.5, 9).
    b.origin = (boxMin + boxMax) * 0.5f;
    b.originSpread = (boxMax - boxMin) * 0.5f;
    b.velocity = {0, 1.5f, 0};
    b.speedMin = 0.5f;
    b.speedMax = 3;
    b.lifeMin = 3.5f;
    b.lifeMax = 5.5f;
    b.sizeMin = 0.16f;
    b.sizeMax = 0.28f;
    b.spinMax = 9;
    b.colors = {{1.f, 0.3f, 0.35f, 1}, {1.f, 0.82f, 0.2f, 1},  {0.3f, 0.85f, 0.45f, 1},
                {0.3f, 0.6f, 1.f, 1},  {0.85f, 0.45f, 1.f, 1}, {1.f, 1.f, 1.f, 1}};
    p->Emit(b);
    return p;
}

}  // namespace bursts
