// One 60 Hz frame of a level in play with 12 enemy team members, 6 team members and 10 hurdles,
// beside the raw Box2D step of the same bodies. Goals: the frame ≤ 100 µs median, ≤ 3× the step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "bench/level_support.h"
#include "gameplay/app_controller.h"
#include "platform/physics/physics.h"

namespace {

void BuildLevel() {
    auto save = std::make_shared<Quillmark::Lumora::Generic::SaveData>();
    save->EnemyTeamSize = 12;
    save->PlayerTeamSize = 6;
    save->numberOfHurdels = 10;
    Quillmark::Lumora::Generic::SaveData::Instance = save;
    LoadLevelScene();
    for (int i = 0; i < 120; ++i) engine::Engine::Current().Step(1.0 / 60);  // everyone in play
}

void BM_LevelFrame(benchmark::State& state) {
    StartFreshRun(std::filesystem::temp_directory_path() / "ricochet-frame", 5);
    engine::Engine e;
    BuildLevel();
    for (auto _ : state) e.Step(1.0 / 60);
}

// The same bodies straight in Box2D: every collider of the level as a circle or box, the player's
// bullet flying, stepped once per frame.
void BM_RawBox2DStep(benchmark::State& state) {
    StartFreshRun(std::filesystem::temp_directory_path() / "ricochet-frame", 5);
    engine::Engine e;
    BuildLevel();
    b2World world(b2Vec2(0, 0));
    int bodies = 0;
    for (auto* c : engine::FindObjectsOfType<engine::Collider>()) {
        const glm::vec3 p = c->transform()->position();
        b2BodyDef def;
        def.position.Set(p.x, p.z);
        def.type = c->attachedRigidbody() ? b2_dynamicBody : b2_staticBody;
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fd;
        fd.isSensor = c->isTrigger;
        fd.density = 1;
        b2CircleShape circle;
        b2PolygonShape box;
        if (auto* bc = dynamic_cast<engine::BoxCollider*>(c)) {
            box.SetAsBox(bc->size.x / 2, bc->size.z / 2);
            fd.shape = &box;
        } else {
            circle.m_radius = 0.45f;
            fd.shape = &circle;
        }
        body->CreateFixture(&fd);
        ++bodies;
    }
    b2BodyDef bulletDef;
    bulletDef.type = b2_dynamicBody;
    bulletDef.bullet = true;
    bulletDef.position.Set(0, -8);
    b2Body* bullet = world.CreateBody(&bulletDef);
    b2CircleShape shot;
    shot.m_radius = 0.18f;
    b2FixtureDef sf;
    sf.shape = &shot;
    sf.restitution = 1;
    sf.friction = 0;
    bullet->CreateFixture(&sf);
    bullet->SetLinearVelocity(b2Vec2(20, 30));
    for (auto _ : state) world.Step(1.f / 60, 8, 3);
    state.counters["bodies"] = bodies + 1;
}

}  // namespace

BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawBox2DStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
