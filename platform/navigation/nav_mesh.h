#pragma once
// The navigation mesh: baked with Recast from the arena's static ground-plane geometry (walkable
// floor rectangles minus obstacle footprints, shrunk by the agent radius), queried with Detour.
//
// Shapes are footprints in the ground plane: a glm::vec2 holds world (x, z). Obstacles block the
// floor under their footprint whatever their height; the arena is flat and shots fly level.
//
// Areas: each walkable rectangle carries an area index 0..15; an area mask has bit i for area i
// (mask 1 is the first area only, AllAreas every area).
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

struct NavRect {
    glm::vec2 center{0.f};    // (x, z)
    glm::vec2 halfSize{0.f};  // half extents along the rectangle's own x and z
    float yawDegrees = 0;     // turn about the vertical axis, as Transform's Euler y
};

struct NavWalkableArea {
    NavRect rect;
    float height = 0;  // world y of the floor
    int area = 0;      // 0..15
};

struct NavCircle {
    glm::vec2 center{0.f};  // (x, z)
    float radius = 0;
};

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;  // walkable space keeps this far from obstacles and floor edges
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;
    // Horizontal voxel size. Edges come out within about a cell of the exact shape; the default
    // keeps an arena bake near 2 ms (cost grows with the square of 1 / cellSize) and makes the
    // default radius a whole number of cells.
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    float maxEdgeLength = 12.f;          // world units; 0 leaves edges unbounded
    float maxSimplificationError = 1.f;  // in cells
    float minRegionSize = 8.f;           // in cells: islands narrower than this are dropped
};

struct NavMeshBuildInput {
    std::vector<NavWalkableArea> walkable;
    std::vector<NavRect> boxObstacles;
    std::vector<NavCircle> circleObstacles;
    NavMeshBuildSettings settings;
};

struct NavMeshHit {
    glm::vec3 position{0.f};
    float distance = 0;
    int mask = 0;  // area mask of the polygon that was hit (one bit)
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

class NavMesh {
  public:
    static constexpr int AllAreas = -1;
    static constexpr int kMaxAreas = 16;

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The mesh of the current engine: each engine starts with an empty one of its own.
    static NavMesh& Current();

    // Replaces the mesh. On failure (nothing walkable, bad settings) logs the reason, leaves the
    // mesh empty and returns false.
    bool Bake(const NavMeshBuildInput& input);
    void Clear();
    bool IsBaked() const { return mesh_ != nullptr; }
    // Grows with every bake or clear, so agents know to plan again.
    uint64_t version() const { return version_; }
    int polygonCount() const { return polygonCount_; }
    const NavMeshBuildSettings& settings() const { return settings_; }

    // Nearest point of the mesh within maxDistance of point (a sphere, not a box), in the areas
    // of areaMask. False, with hit.hit false, when there is none.
    bool SamplePosition(const glm::vec3& point, float maxDistance, int areaMask,
                        NavMeshHit& hit) const;

    // Corners from source to target, both snapped to the mesh within a few units. A target that
    // cannot be reached gives a partial path to the nearest reachable point. False when either
    // end is off the mesh.
    bool CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                       NavMeshPath& path) const;

  private:
    struct Deleters {
        void operator()(dtNavMesh* m) const;
        void operator()(dtNavMeshQuery* q) const;
    };
    std::unique_ptr<dtNavMesh, Deleters> mesh_;
    std::unique_ptr<dtNavMeshQuery, Deleters> query_;
    NavMeshBuildSettings settings_;
    uint64_t version_ = 0;
    int polygonCount_ = 0;
};

}  // namespace engine
