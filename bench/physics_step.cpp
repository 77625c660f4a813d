// Cost of the physics per 60 Hz frame in an arena like a level's: 4 walls, 10 hurdles, 12
// enemies, 6 team members, a finish trigger and 2 bullets in flight at 120 units/s.
//
// raw_box2d_step:        one b2World::Step of the same bodies, nothing else
// physics_world_frame:   one engine frame (fixed steps of 0.02 s, each synced, sub-stepped,
//                        written back and delivered) with the same scene as game objects
// physics_world_simulate: PhysicsWorld::Simulate(1/60) alone, without the engine's frame
// sync_only:             bringing the Box2D world up to date with the scene, as every step and
//                        every query does first
// preview_raycasts:      the bounce preview's three casts (each syncing first)
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/physics/physics.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.f / 60.f;
// Resting bodies fall asleep after half a second; time the settled arena, as a level plays.
constexpr int kWarmUpFrames = 120;
// The machines are shared; the ratio is taken between medians.
constexpr int kRepetitions = 5;

struct Placement {
    enum Kind { Wall, Hurdle, Enemy, Team, Finish, Bullet } kind;
    float x, z;
    float hx = 0, hz = 0;  // walls, finish
    float vx = 0, vz = 0;  // bullets
};

std::vector<Placement> Arena() {
    std::vector<Placement> out;
    out.push_back({Placement::Wall, -10.5f, 0.f, 0.5f, 21.f});
    out.push_back({Placement::Wall, 10.5f, 0.f, 0.5f, 21.f});
    out.push_back({Placement::Wall, 0.f, -20.5f, 11.f, 0.5f});
    out.push_back({Placement::Wall, 0.f, 20.5f, 11.f, 0.5f});
    for (int i = 0; i < 10; ++i)
        out.push_back({Placement::Hurdle, -8.f + 4.f * (i % 5), i < 5 ? -4.f : 4.f});
    for (int i = 0; i < 12; ++i) out.push_back({Placement::Enemy, -8.25f + 1.5f * i, 16.f});
    for (int i = 0; i < 6; ++i) out.push_back({Placement::Team, -5.f + 2.f * i, -16.f});
    out.push_back({Placement::Finish, 0.f, -19.f, 2.f, 0.5f});
    const float a = 1.1f, b = 2.3f;
    out.push_back({Placement::Bullet, -2.f, 0.f, 0, 0, 120.f * std::cos(a), 120.f * std::sin(a)});
    out.push_back({Placement::Bullet, 2.f, 8.f, 0, 0, 120.f * std::cos(b), 120.f * std::sin(b)});
    return out;
}

// ---- raw Box2D -----------------------------------------------------------------------------

void RawBox2dStep(benchmark::State& state) {
    b2World world(b2Vec2(0.f, 0.f));  // Box2D's defaults, resting bodies sleep
    for (const Placement& p : Arena()) {
        b2BodyDef def;
        def.position.Set(p.x, p.z);
        def.fixedRotation = true;
        b2FixtureDef fd;
        fd.density = 1.f;
        b2PolygonShape box;
        b2CircleShape circle;
        switch (p.kind) {
            case Placement::Wall:
            case Placement::Finish:
                box.SetAsBox(p.hx, p.hz);
                fd.shape = &box;
                fd.isSensor = p.kind == Placement::Finish;
                break;
            case Placement::Hurdle:
                circle.m_radius = 0.5f;
                fd.shape = &circle;
                break;
            case Placement::Enemy:
            case Placement::Team:
                def.type = b2_kinematicBody;
                circle.m_radius = 0.4f;
                fd.shape = &circle;
                break;
            case Placement::Bullet:
                def.type = b2_dynamicBody;
                def.bullet = true;
                def.linearVelocity.Set(p.vx, p.vz);
                circle.m_radius = 0.2f;
                fd.shape = &circle;
                fd.restitution = 1.f;
                fd.friction = 0.f;
                fd.restitutionThreshold = 0.f;
                break;
        }
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    for (int i = 0; i < kWarmUpFrames; ++i) world.Step(kFrame, 8, 3);
    for (auto _ : state) world.Step(kFrame, 8, 3);
}
BENCHMARK(RawBox2dStep)->Name("raw_box2d_step")->Repetitions(kRepetitions);

// ---- the same through PhysicsWorld ---------------------------------------------------------

struct Scene {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<Rigidbody*> bullets;

    Scene() {
        auto bouncy = std::make_shared<PhysicMaterial>();
        bouncy->bounciness = 1.f;
        bouncy->friction = 0.f;
        bouncy->bounceCombine = PhysicMaterialCombine::Maximum;
        bouncy->frictionCombine = PhysicMaterialCombine::Minimum;
        bouncy->bounceThreshold = 0.f;
        auto* arena = GameObject::Create("Arena");
        for (const Placement& p : Arena()) {
            auto* o = GameObject::Create("Thing", arena->transform());
            o->transform()->SetPosition({p.x, 0.f, p.z});
            switch (p.kind) {
                case Placement::Wall:
                case Placement::Finish: {
                    auto* box = o->AddComponent<BoxCollider>();
                    box->size = {2.f * p.hx, 2.f, 2.f * p.hz};
                    box->isTrigger = p.kind == Placement::Finish;
                    o->SetTag("Bounce");
                    break;
                }
                case Placement::Hurdle:
                    o->AddComponent<CapsuleCollider>()->radius = 0.5f;
                    break;
                case Placement::Enemy:
                case Placement::Team: {
                    // Figures: the body on the parent, the collider on the model below it.
                    o->AddComponent<Rigidbody>()->isKinematic = true;
                    auto* model = GameObject::Create("Model", o->transform());
                    model->AddComponent<CapsuleCollider>()->radius = 0.4f;
                    break;
                }
                case Placement::Bullet: {
                    auto* sphere = o->AddComponent<SphereCollider>();
                    sphere->radius = 0.2f;
                    sphere->sharedMaterial = bouncy;
                    auto* rb = o->AddComponent<Rigidbody>();
                    rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
                    rb->SetVelocity({p.vx, 0.f, p.vz});
                    bullets.push_back(rb);
                    break;
                }
            }
        }
        for (int i = 0; i < kWarmUpFrames; ++i) engine->Step(kFrame);
    }
};

void PhysicsWorldFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.engine->Step(kFrame);
    state.counters["substeps"] = PhysicsWorld::Get().lastSubsteps();
}
BENCHMARK(PhysicsWorldFrame)->Name("physics_world_frame")->Repetitions(kRepetitions);

void PhysicsWorldSimulate(benchmark::State& state) {
    Scene scene;
    PhysicsWorld& world = PhysicsWorld::Get();
    for (auto _ : state) world.Simulate(kFrame);
    state.counters["substeps"] = world.lastSubsteps();
}
BENCHMARK(PhysicsWorldSimulate)->Name("physics_world_simulate")->Repetitions(kRepetitions);

void SyncOnly(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) Physics::SyncTransforms();
}
BENCHMARK(SyncOnly)->Name("sync_only")->Repetitions(kRepetitions);

void PreviewRaycasts(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        Ray ray({0.f, 0.f, -15.f}, {0.3f, 0.f, 1.f});
        for (int i = 0; i < 3; ++i) {
            RaycastHit hit;
            if (!Physics::Raycast(ray, hit, 100.f, Physics::AllLayers)) break;
            const glm::vec3 d = ray.direction;
            ray = Ray(hit.point, d - 2.f * glm::dot(d, hit.normal) * hit.normal);
        }
        benchmark::DoNotOptimize(ray);
    }
}
BENCHMARK(PreviewRaycasts)->Name("preview_raycasts")->Repetitions(kRepetitions);

// Prints the ratios of the medians after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                ns_[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration && !ns_.count(name))
                ns_[name] = r.GetAdjustedRealTime();  // single runs, until a median comes
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double raw = ns_["raw_box2d_step"];
        if (raw <= 0) return;
        std::printf("physics_world_frame / raw_box2d_step = %.2fx\n",
                    ns_["physics_world_frame"] / raw);
        std::printf("physics_world_simulate / raw_box2d_step = %.2fx\n",
                    ns_["physics_world_simulate"] / raw);
    }

  private:
    std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
