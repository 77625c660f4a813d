/*
 * Emits bursts into particle systems and checks the particles at birth, in flight and at the end
 * of their lives. Emit creates them from the system's seed; Simulate, called directly or through
 * engine steps, ages and moves them. The tests share one burst recipe and override its life span
 * where exact timing matters.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testing_support::EngineTest {
  protected:
    ParticleSystem* Make(uint32_t seed) {
        auto* p = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
        p->seed = seed;
        return p;
    }
    // Forty particles start within 1 unit of the origin in x and z, at exactly y = 2 because the
    // spread has no height.
    static ParticleSystem::Burst Burst() {
        ParticleSystem::Burst b;
        b.count = 40;
        b.origin = {0, 2, 0};
        b.originSpread = {1, 0, 1};
        b.speedMin = 1;
        b.speedMax = 4;
        b.lifeMin = 0.5f;
        b.lifeMax = 1;
        b.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
        return b;
    }
};

TEST_F(ParticleSystemTest, BurstsComeFromTheSystemsOwnSeedAndLeaveTheEngineGeneratorAlone) {
    Random::InitState(99);
    const uint32_t before = Random::NextBits();
    // Rewinds the generator after noting its first draw. If Emit took a number from it, the next
    // draw would no longer equal that one.
    Random::InitState(99);
    ParticleSystem *a = Make(7), *b = Make(7), *c = Make(8);
    for (ParticleSystem* p : {a, b, c}) p->Emit(Burst());
    EXPECT_EQ(Random::NextBits(), before) << "a burst drew from the engine's generator";
    ASSERT_EQ(a->particles().size(), 40u);
    bool differs = false;
    for (size_t i = 0; i < 40; ++i) {
        const Particle &x = a->particles()[i], &y = b->particles()[i], &z = c->particles()[i];
        EXPECT_EQ(x.position, y.position);
        EXPECT_EQ(x.velocity, y.velocity);
        // One differing position is enough; two seeds need not disagree on every particle.
        differs |= x.position != z.position;
        // Inside the box it started in, in one of the burst's colours, living its span.
        EXPECT_LE(std::abs(x.position.x), 1.f);
        EXPECT_EQ(x.position.y, 2.f);
        EXPECT_TRUE(x.color == glm::vec4(1, 0, 0, 1) || x.color == glm::vec4(0, 0, 1, 1));
        EXPECT_GE(x.life, 0.5f);
        EXPECT_LE(x.life, 1.f);
        const float speed = glm::length(x.velocity);
        EXPECT_GE(speed, 1.f - 1e-4f);
        EXPECT_LE(speed, 4.f + 1e-4f);
    }
    EXPECT_TRUE(differs) << "another seed gave the same burst";
}

TEST_F(ParticleSystemTest, ParticlesFallLandOnTheFloorFadeAndDie) {
    ParticleSystem* p = Make(3);
    p->gravity = {0, -20, 0};
    p->floorHeight = 0.5f;
    p->fadeShare = 0.5f;
    ParticleSystem::Burst b = Burst();
    // One fixed life for all, so the whole burst survives the 40 steps of 0.02 s, 0.8 s in total.
    b.lifeMin = b.lifeMax = 1;
    p->Emit(b);
    for (int i = 0; i < 40; ++i) {
        p->Simulate(0.02f);
        for (const Particle& q : p->particles()) ASSERT_GE(q.position.y, 0.5f);
    }
    ASSERT_EQ(p->particles().size(), 40u);
    // At 0.8 of its life, 0.2 is left of the 0.5 it fades over.
    p->Simulate(0.0f);
    const Particle& q = p->particles().front();
    // 0.2 left over a fade of 0.5 is 0.4, which scales both the opacity, 1 in the burst's colours,
    // and the size.
    EXPECT_NEAR(p->DrawColor(q).a, 0.4f, 1e-4f);
    EXPECT_NEAR(p->DrawSize(q), q.size * 0.4f, 1e-4f);
    EXPECT_EQ(q.position.y, 0.5f) << "landed";
    EXPECT_EQ(q.velocity.y, 0.f);
    // Brings the age to 1.01, just past the life of 1.
    p->Simulate(0.21f);
    EXPECT_TRUE(p->particles().empty());
}

TEST_F(ParticleSystemTest, AOneOffBurstRemovesItsObjectWhenTheLastParticleIsGone) {
    ParticleSystem* p = Make(5);
    p->destroyWhenDone = true;
    // This handle turns false once the object is destroyed, so it can be tested after p is no
    // longer usable.
    Ref<GameObject> object(p->gameObject());
    Step(5);
    EXPECT_TRUE(object) << "nothing emitted yet: it waits";
    ParticleSystem::Burst b = Burst();
    b.lifeMin = b.lifeMax = 0.2f;
    p->Emit(b);
    Step(6);
    EXPECT_TRUE(object);
    Step(12);
    EXPECT_FALSE(object);
}

}  // namespace
