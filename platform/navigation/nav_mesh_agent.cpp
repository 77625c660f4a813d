/*
 * Walks an object along a path of ground-plane corners, one step per Update. SetDestination goes
 * through Plan, which gets the corners from the current mesh and records the target as asked and
 * the mesh version. Update plans again when that version has changed, then works out a speed,
 * spends the frame's distance along the corners, and moves and turns the transform. nextCorner_ is
 * the shared cursor: it must index a valid corner while hasPath_ is true, and the remaining
 * distance is summed from it. Arrive ends a path but leaves its corners readable, while ResetPath
 * drops them.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"

namespace engine {
namespace {

constexpr float kArrivalEpsilon = 1e-4f;
// Warp accepts a point this far from the mesh (a pivot may stand well above the floor).
constexpr float kWarpSearchRadius = 4.f;

float PlanarDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Never overshoots: from 3 towards 3.5 with maxDelta 0.16 gives 3.16, and from 3.4 it gives
// exactly 3.5.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The agent places its object itself. A velocity that the object's body picked up in a contact
// would carry it off the path again in every physics step, as far as the agent brings it back,
// so it goes whenever the agent moves or stops the object.
void StillBody(GameObject* object) {
    auto* rb = object->GetComponent<Rigidbody>();
    if (rb && !rb->isKinematic) rb->SetVelocity(glm::vec3(0.f));
}

}  // namespace

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!isActiveAndEnabled()) {
        Log::Warning("SetDestination on '" + name() + "' failed: the agent is not active.");
        return false;
    }
    // A stopped agent may plan as well; it stays put until SetIsStopped(false).
    return Plan(target);
}

bool NavMeshAgent::Plan(const glm::vec3& target) {
    const NavMesh& mesh = NavMesh::Current();
    meshVersion_ = mesh.version();
    if (!mesh.IsBaked()) {
        Log::Warning("Agent '" + name() + "' cannot plan a path: no navigation mesh is baked.");
        return false;
    }
    // Planned into a local, so a failed call leaves the previous corners and destination in place.
    NavMeshPath path;
    if (!mesh.CalculatePath(transform()->position(), target, areaMask, path)) {
        Log::Warning("Agent '" + name() +
                     "' cannot plan a path: it or its destination is off the "
                     "navigation mesh.");
        return false;
    }
    path_ = std::move(path);
    requested_ = target;
    // A successful CalculatePath gives at least one corner, so back() is valid. If start and end
    // coincide there may be just one, and the cursor then stays at 0.
    destination_ = path_.corners.back();
    // Corner 0 is the agent's own (snapped) position.
    nextCorner_ = std::min<size_t>(1, path_.corners.size() - 1);
    hasPath_ = true;
    remaining_ = RemainingFrom(transform()->position());
    if (remaining_ - stoppingDistance <= kArrivalEpsilon) Arrive();
    return true;
}

void NavMeshAgent::ResetPath() {
    path_.Clear();
    hasPath_ = false;
    remaining_ = 0;
    velocity_ = {};
    currentSpeed_ = 0;
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    NavMeshHit hit;
    if (!NavMesh::Current().SamplePosition(position, kWarpSearchRadius, areaMask, hit)) {
        Log::Warning("Agent '" + name() +
                     "' cannot be warped: the point is off the navigation mesh.");
        return false;
    }
    // The mesh height is dropped because the pivot need not be at floor level.
    const float height = transform()->position().y;
    transform()->SetPosition({hit.position.x, height, hit.position.z});
    ResetPath();
    return true;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    stopped_ = stopped;
    if (stopped) {
        velocity_ = {};
        currentSpeed_ = 0;
        StillBody(gameObject());
    }
}

// Sums the leg to the next corner and the legs after it: 5 to the next corner and 6 more to the
// last give 11.
float NavMeshAgent::RemainingFrom(const glm::vec3& position) const {
    float d = 0;
    glm::vec3 at = position;
    for (size_t i = nextCorner_; i < path_.corners.size(); ++i) {
        d += PlanarDistance(at, path_.corners[i]);
        at = path_.corners[i];
    }
    return d;
}

void NavMeshAgent::Arrive() {
    hasPath_ = false;
    velocity_ = {};
    currentSpeed_ = 0;
    // With a stopping distance the real gap is kept; without one, any leftover within the
    // tolerance is cleared to exactly 0.
    if (stoppingDistance <= 0) remaining_ = 0;
}

void NavMeshAgent::OnDisable() {
    velocity_ = {};
    currentSpeed_ = 0;
}

void NavMeshAgent::Update() {
    // A re-baked mesh invalidates the corners; plan again towards the same target.
    if (hasPath_ && NavMesh::Current().version() != meshVersion_ && !Plan(requested_)) ResetPath();
    const float dt = Time::deltaTime();
    // A frame without elapsed time must leave here, since dt is a divisor below. currentSpeed_ is
    // kept, so a pause in game time doesn't restart the ramp.
    if (!hasPath_ || stopped_ || dt <= 0) {
        velocity_ = {};
        return;
    }
    Transform* t = transform();
    const glm::vec3 start = t->position();
    const float travel = RemainingFrom(start) - stoppingDistance;
    if (travel <= kArrivalEpsilon) {
        remaining_ = RemainingFrom(start);
        Arrive();
        return;
    }

    // With the defaults, braking from 3.5 at 8 units per second squared begins about 0.77 units
    // before the stop.
    float targetSpeed = std::max(0.f, speed);
    // Braking as late as the acceleration allows: v² = 2·a·d.
    if (autoBraking && acceleration > 0)
        targetSpeed = std::min(targetSpeed, std::sqrt(2 * acceleration * travel));
    currentSpeed_ =
        acceleration > 0 ? MoveTowards(currentSpeed_, targetSpeed, acceleration * dt) : targetSpeed;

    // Capped by travel, so the agent halts stoppingDistance short. Distance left over at a corner
    // goes into the next leg: a step of 0.5 with the corner 0.2 away leaves 0.3 for the new
    // direction.
    float step = std::min(currentSpeed_ * dt, travel);
    glm::vec3 pos = start;
    while (step > 0) {
        glm::vec3 corner = path_.corners[nextCorner_];
        corner.y = pos.y;
        const float len = PlanarDistance(pos, corner);
        if (len > step) {
            pos += (corner - pos) * (step / len);
            break;
        }
        pos = corner;
        step -= len;
        if (nextCorner_ + 1 >= path_.corners.size()) break;
        ++nextCorner_;
    }
    t->SetPosition(pos);
    StillBody(gameObject());
    velocity_ = (pos - start) / dt;
    if (updateRotation) TurnTowards(pos - start, dt);
    remaining_ = RemainingFrom(pos);
    if (remaining_ - stoppingDistance <= kArrivalEpsilon) Arrive();
}

void NavMeshAgent::TurnTowards(const glm::vec3& direction, float dt) {
    if (direction.x * direction.x + direction.z * direction.z < 1e-12f) return;
    Transform* t = transform();
    const float desired = glm::degrees(std::atan2(direction.x, direction.z));
    const glm::vec3 f = t->forward();
    const float current =
        f.x * f.x + f.z * f.z < 1e-8f ? desired : glm::degrees(std::atan2(f.x, f.z));
    // Takes the shorter way round: from -170 to 170 degrees is 340, which becomes -20.
    float delta = std::remainder(desired - current, 360.f);
    const float maxTurn = std::max(0.f, angularSpeed) * dt;
    delta = std::clamp(delta, -maxTurn, maxTurn);
    // Turning about the world's vertical keeps any tilt an animation gives the figure.
    t->SetRotation(glm::angleAxis(glm::radians(delta), glm::vec3(0, 1, 0)) * t->rotation());
}

}  // namespace engine
