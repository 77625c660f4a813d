// Queries on the baked mesh, and the mesh of each engine.
#include "platform/navigation/nav_mesh.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {
namespace {

// Upper bound on the polygons in one path, sizing a stack array. A longer corridor is cut off
// here, so its last polygon isn't the target's and the path is reported as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
// How far an end of a path may lie off the mesh and still be snapped onto it. Generous upwards,
// since a figure's pivot may stand above the floor.
constexpr float kSnapExtents[3] = {2.f, 4.f, 2.f};

// Turns an area mask into Detour's include flags. Bake gives a polygon of area i the flag 1 << i,
// so mask 5 admits areas 0 and 2, AllAreas (-1) becomes 0xFFFF and mask 0 matches nothing.
dtQueryFilter FilterFor(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu));
    filter.setExcludeFlags(0);
    return filter;
}

}  // namespace

// Detour allocated these objects with its own allocator, so they must go back through its free
// functions, not delete.
void NavMesh::Deleters::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}
void NavMesh::Deleters::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() {
    Clear();
}

NavMesh& NavMesh::Current() {
    return GetService<NavMesh>();
}

// The version grows even when the mesh was already empty. Bake starts with this call, so agents
// see a change after a failed bake too. settings_ stays as the last successful bake left it.
void NavMesh::Clear() {
    query_.reset();  // refers to the mesh
    mesh_.reset();
    polygonCount_ = 0;
    ++version_;
}

bool NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, int areaMask,
                             NavMeshHit& hit) const {
    hit = {};
    // Written as a negation so that a NaN distance is refused along with negative ones.
    if (!query_ || !(maxDistance >= 0)) return false;
    const dtQueryFilter filter = FilterFor(areaMask);
    // The box holds the sphere; the nearest polygon in it is the answer if it is in the sphere.
    const float half = std::max(maxDistance, 1e-3f);
    const float extents[3] = {half, half, half};
    const float center[3] = {point.x, point.y, point.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(center, extents, &filter, &ref, nearest)) || !ref)
        return false;
    // The box reaches further than the sphere at its corners: with maxDistance 4 a corner is about
    // 6.9 away, so a point found there must still be rejected.
    const float distance = dtVdist(center, nearest);
    if (distance > maxDistance) return false;
    unsigned char area = 0;
    mesh_->getPolyArea(ref, &area);
    hit.position = {nearest[0], nearest[1], nearest[2]};
    hit.distance = distance;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                            NavMeshPath& path) const {
    // Cleared first, so a false return leaves no corners and PathInvalid.
    path.Clear();
    if (!query_) return false;
    const dtQueryFilter filter = FilterFor(areaMask);
    const float src[3] = {source.x, source.y, source.z};
    const float dst[3] = {target.x, target.y, target.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startPos[3], endPos[3];
    // Detour reports success with a zero reference when no polygon lies in the box, hence both
    // checks.
    if (dtStatusFailed(query_->findNearestPoly(src, kSnapExtents, &filter, &startRef, startPos)) ||
        !startRef)
        return false;
    if (dtStatusFailed(query_->findNearestPoly(dst, kSnapExtents, &filter, &endRef, endPos)) ||
        !endRef)
        return false;

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    const dtStatus status = query_->findPath(startRef, endRef, startPos, endPos, &filter, polys,
                                             &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    const bool reached = polys[polyCount - 1] == endRef;
    float goal[3];
    dtVcopy(goal, endPos);
    // The corridor stops short of the target, so the goal is moved onto its last polygon; the
    // corners then end at a place the corridor contains.
    if (!reached) query_->closestPointOnPoly(polys[polyCount - 1], endPos, goal, nullptr);

    float straight[kMaxCorners * 3];
    int cornerCount = 0;
    // Pulls the polygon corridor tight into corner points, running from the snapped start to the
    // goal.
    if (dtStatusFailed(query_->findStraightPath(startPos, goal, polys, polyCount, straight, nullptr,
                                                nullptr, &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    path.corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = reached && !dtStatusDetail(status, DT_PARTIAL_RESULT)
                      ? NavMeshPathStatus::PathComplete
                      : NavMeshPathStatus::PathPartial;
    return true;
}

}  // namespace engine
