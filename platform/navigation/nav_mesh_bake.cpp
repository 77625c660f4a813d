// Baking: the Recast pipeline for a single-tile mesh of flat floors with obstacle footprints.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/navigation/nav_mesh.h"

namespace engine {
namespace {

// A grid this wide would take hundreds of megabytes; it means a unit or cell-size mistake.
constexpr int kMaxGridCells = 4096;
// Detour's polygons hold at most six vertices, and packing the mesh fails with a larger value.
constexpr int kMaxVertsPerPoly = 6;
// A side length, squared in Bake: regions under 400 cells are merged into a neighbour where
// possible.
constexpr int kMergeRegionSize = 20;  // cells
// Search nodes available to one query. A search that runs out of them returns the best partial
// path found so far.
constexpr int kQueryNodes = 2048;

// Keeps Recast's last error so that a failed bake can say why.
class BakeContext : public rcContext {
  public:
    BakeContext() : rcContext(true) {}
    std::string lastError;

  protected:
    // Each error overwrites the one before, so lastError holds the most recent when Bake builds
    // its message.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(len));
    }
};

// Wraps a Recast free function as a deleter, so every early return in Bake releases the
// intermediate data.
template <class T, void (*Free)(T*)>
struct RcFree {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RcFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RcFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RcFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RcFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, RcFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Corners of a rectangle in the ground plane, counter-clockwise seen from above.
std::array<glm::vec2, 4> Corners(const NavRect& r) {
    // At yaw 90 the local x axis becomes (0, -1) and local z becomes (1, 0), so half sizes (2, 1)
    // reach 1 unit along world x and 2 along world z.
    const float a = glm::radians(r.yawDegrees);
    // Yaw turns +z towards +x (Transform's convention), so the local x axis maps to (cos, -sin).
    const glm::vec2 ax{std::cos(a), -std::sin(a)};
    const glm::vec2 az{std::sin(a), std::cos(a)};
    const glm::vec2 dx = ax * r.halfSize.x;
    const glm::vec2 dz = az * r.halfSize.y;
    return {r.center - dx - dz, r.center + dx - dz, r.center + dx + dz, r.center - dx + dz};
}

bool Fail(const std::string& why) {
    Log::Error("The navigation mesh was not baked: " + why + ".");
    return false;
}

}  // namespace

// Runs the stages in a fixed order, each one reading the result of the one before. Everything is
// built in locals and moved into the members only at the end, so a failure at any stage leaves the
// mesh empty, as Clear made it. The version grows once per call, through Clear.
bool NavMesh::Bake(const NavMeshBuildInput& input) {
    Clear();
    const NavMeshBuildSettings& s = input.settings;
    if (input.walkable.empty()) return Fail("no walkable area was given");
    // The negated comparisons also refuse NaN for the cell sizes and height.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0 ||
        s.agentMaxClimb < 0)
        return Fail("the cell sizes and agent height must be positive");

    // Inverted bounds, so the first corner sets both the minimum and the maximum.
    float bmin[3] = {INFINITY, INFINITY, INFINITY};
    float bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    for (const NavWalkableArea& w : input.walkable) {
        if (w.area < 0 || w.area >= kMaxAreas)
            return Fail("area " + std::to_string(w.area) + " is outside 0.." +
                        std::to_string(kMaxAreas - 1));
        if (!(w.rect.halfSize.x > 0) || !(w.rect.halfSize.y > 0))
            return Fail("a walkable rectangle has no extent");
        const int base = static_cast<int>(verts.size() / 3);
        for (const glm::vec2& c : Corners(w.rect)) {
            verts.insert(verts.end(), {c.x, w.height, c.y});
            bmin[0] = std::min(bmin[0], c.x);
            bmax[0] = std::max(bmax[0], c.x);
            bmin[2] = std::min(bmin[2], c.y);
            bmax[2] = std::max(bmax[2], c.y);
        }
        bmin[1] = std::min(bmin[1], w.height);
        bmax[1] = std::max(bmax[1], w.height);
        // Two triangles share the diagonal from corner 0 to corner 2. The second rectangle has
        // base 4 and gives 4, 6, 5 and 4, 7, 6; areas gets one entry for each triangle.
        tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        // Recast's area 0 means "not walkable", so area i is stored as i + 1.
        const auto id = static_cast<unsigned char>(w.area + 1);
        areas.insert(areas.end(), {id, id});
    }
    // Recast rounds a floor up to the next cell boundary; starting the grid just below a
    // boundary under the lowest floor puts that floor's polygons at its own height.
    bmin[1] -= 10.f * s.cellHeight - 0.01f * s.cellHeight;
    // Leaves headroom above the highest floor. The same vertical range is used for the obstacles
    // below, so they cut every floor level.
    bmax[1] += s.agentHeight + 1.f;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // A floor 40 units wide at the default cell size gives 160 columns.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells)
        return Fail("the floor is " + std::to_string(cfg.width) + " x " +
                    std::to_string(cfg.height) + " cells; use a larger cell size");
    cfg.walkableSlopeAngle = 45.f;
    // Height rounds up and climb rounds down, so voxels never make the agent shorter or a better
    // climber than asked. The defaults give 20 and 4 cells; Recast needs a height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    // The small subtraction stops rounding noise from adding a cell: a quotient a hair above 2
    // stays 2 rather than becoming 3.
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // The setting is a side length and Recast wants an area, so the default 8 becomes 64 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    cfg.mergeRegionArea = kMergeRegionSize * kMergeRegionSize;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;

    BakeContext ctx;
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return Fail("out of memory for the height field");
    // Where floors overlap at heights within walkableClimb, Recast merges them and keeps the
    // higher area index.
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                              areas.data(), static_cast<int>(areas.size()), *solid,
                              cfg.walkableClimb))
        return Fail("rasterising the floor failed: " + ctx.lastError);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail("building the compact height field failed: " + ctx.lastError);
    // The compact field holds its own copy of the open space, so the solid one can go early to
    // save memory.
    solid.reset();

    // Obstacles are cut out before erosion, so the agent radius keeps agents off them too.
    for (const NavRect& box : input.boxObstacles) {
        // Four corners of x, y and z. Only x and z shape the footprint; the height range is passed
        // separately.
        float poly[12];
        int i = 0;
        for (const glm::vec2& c : Corners(box)) {
            poly[i++] = c.x;
            poly[i++] = bmin[1];
            poly[i++] = c.y;
        }
        rcMarkConvexPolyArea(&ctx, poly, 4, bmin[1], bmax[1], RC_NULL_AREA, *chf);
    }
    for (const NavCircle& c : input.circleObstacles) {
        const float base[3] = {c.center.x, bmin[1], c.center.y};
        rcMarkCylinderArea(&ctx, base, c.radius, bmax[1] - bmin[1], RC_NULL_AREA, *chf);
    }
    // Shrinks the floor from its edges and from the cut-outs. The default radius is 2 cells, so a
    // circle of radius 1 keeps agents about 1.5 from its centre.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return Fail("eroding by the agent radius failed: " + ctx.lastError);
    // Must come before the regions, which are grown from these distances.
    if (!rcBuildDistanceField(&ctx, *chf))
        return Fail("the distance field failed: " + ctx.lastError);
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail("building regions failed: " + ctx.lastError);

    ContourSet contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Fail("building contours failed: " + ctx.lastError);
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
        return Fail("building polygons failed: " + ctx.lastError);
    // Recast can succeed with no polygons, for example when a floor is narrower than twice the
    // agent radius.
    if (pmesh->npolys == 0) return Fail("nothing walkable is left once the agent radius is kept");
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return Fail("building the detail mesh failed: " + ctx.lastError);
    // Released only now because the detail mesh samples its heights from the compact field.
    chf.reset();
    contours.reset();

    // Detour filters by flags: area i gets flag bit i, the bit an area mask selects it by.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Undoes the shift by one made for Recast: stored 4 becomes area 3 with flag 8. The flags
        // have 16 bits, which is why areas end at 15. SamplePosition and FilterFor rely on this
        // numbering.
        const int area = pmesh->areas[i] - 1;
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    // These fields point into pmesh and dmesh, so both must stay alive until dtCreateNavMeshData
    // has copied them into its own block.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these three in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return Fail("Detour could not pack the mesh");
    std::unique_ptr<dtNavMesh, Deleters> mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA a loaded mesh owns the block and frees it with the tile.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail("Detour could not load the mesh");
    }
    // The query keeps a pointer to the mesh. Declared after it, it is destroyed first if this step
    // fails.
    std::unique_ptr<dtNavMeshQuery, Deleters> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes)))
        return Fail("Detour could not create a query");

    // Moving the owner doesn't move the mesh object, so the pointer inside the query stays valid.
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    settings_ = s;
    polygonCount_ = pmesh->npolys;
    return true;
}

}  // namespace engine
