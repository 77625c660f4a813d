#pragma once
// A figure that walks over the current engine's navigation mesh.
//
// The agent moves in its own Update (scaled game time), so it follows the behaviour lifecycle: a
// disabled agent or one on an inactive object stands still and keeps its path. Paths are planned
// at once when a destination is set (pathPending is always false) and followed corner by corner
// in the ground plane; the transform keeps its height, since the arena is flat and a figure's
// pivot may stand above the floor. Distances are measured in the ground plane too.
//
// Agents do not avoid each other. Stopping is immediate; starting ramps up at `acceleration`.
// A dynamic body on the agent's object keeps no velocity of its own while the agent moves it or
// when the agent is stopped: contacts still push it within a physics step, but the push does not
// carry on against the agent. An agent without a path leaves its body alone.
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/navigation/nav_mesh.h"

namespace engine {

class NavMeshAgent : public Behaviour {
  public:
    float speed = 3.5f;          // world units per second
    float angularSpeed = 120;    // degrees per second the transform turns towards its motion
    float acceleration = 8;      // units per second squared; 0 or less reaches speed at once
    float stoppingDistance = 0;  // arrival this far short of the destination
    bool autoBraking = true;     // slow down to arrive rather than stop from full speed
    bool updateRotation = true;
    int areaMask = NavMesh::AllAreas;

    // Plans a path from where the agent stands. False, with a warning, when the agent is inactive,
    // no mesh is baked, or either end is too far off the mesh. An unreachable destination still
    // gives a partial path, as far as the mesh goes.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const { return destination_; }
    void ResetPath();
    // Moves the agent to the nearest mesh point (keeping its height) and drops its path.
    bool Warp(const glm::vec3& position);

    bool isStopped() const { return stopped_; }
    // A stopped agent keeps its path and resumes it when cleared.
    void SetIsStopped(bool stopped);

    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return path_.status; }
    const NavMeshPath& path() const { return path_; }
    // Along the path from the agent to its destination; 0 once it has arrived, and before any
    // destination was set.
    float remainingDistance() const { return remaining_; }
    glm::vec3 velocity() const { return velocity_; }

    void Update() override;
    void OnDisable() override;

  private:
    bool Plan(const glm::vec3& target);
    float RemainingFrom(const glm::vec3& position) const;
    void Arrive();
    void TurnTowards(const glm::vec3& direction, float dt);

    NavMeshPath path_;
    size_t nextCorner_ = 0;
    glm::vec3 requested_{0.f};    // as asked, planned again when the mesh is re-baked
    glm::vec3 destination_{0.f};  // the end of the path on the mesh
    glm::vec3 velocity_{0.f};
    float currentSpeed_ = 0;
    float remaining_ = 0;
    bool hasPath_ = false;
    bool stopped_ = false;
    uint64_t meshVersion_ = 0;
};

}  // namespace engine
