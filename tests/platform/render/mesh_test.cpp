#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>
#include <string>

using namespace engine;
using namespace engine::render;

namespace {

struct PrimitiveCase {
    std::string name;
    std::function<MeshData()> make;
    size_t vertices, indices;
    glm::vec3 extent;  // width, height, depth of the bounding box
    bool closed;       // a solid around the origin, whose normals all point away from it
};

class PrimitiveTest : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, SizeCountsAndOutwardUnitNormals) {
    const PrimitiveCase& c = GetParam();
    const MeshData m = c.make();
    EXPECT_EQ(m.vertices.size(), c.vertices);
    EXPECT_EQ(m.indices.size(), c.indices);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());

    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f) << c.name;
        // Convex shapes around the origin: a normal never points back towards the centre.
        if (c.closed) {
            EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f) << c.name;
        }
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(hi[a] - lo[a], c.extent[a], 1e-4f) << c.name << " axis " << a;
        EXPECT_NEAR(hi[a] + lo[a], 0.f, 1e-4f) << c.name << " is not centred on axis " << a;
    }

    // No triangle collapses to nothing (except at the poles of round shapes, where rings meet).
    size_t degenerate = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[m.indices[t]].position,
                        b = m.vertices[m.indices[t + 1]].position,
                        d = m.vertices[m.indices[t + 2]].position;
        if (glm::length(glm::cross(b - a, d - a)) < 1e-7f) ++degenerate;
    }
    EXPECT_LE(degenerate, m.indices.size() / 3 / 4) << c.name;
}

// Winding every triangle outward undoes any order its corners came in: here every other
// triangle is turned over first.
TEST_P(PrimitiveTest, WindingOutwardTurnsEveryFaceOutward) {
    MeshData m = GetParam().make();
    for (size_t t = 0; t + 2 < m.indices.size(); t += 6)
        std::swap(m.indices[t + 1], m.indices[t + 2]);
    WindOutward(m);
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                         &c = m.vertices[m.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-6f) continue;  // a sliver at a pole faces nowhere
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.f)
            << GetParam().name << " triangle " << t / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    testing::Values(
        PrimitiveCase{"box", MakeBox, 24, 36, {1, 1, 1}, true},
        PrimitiveCase{"plane", MakePlane, 4, 6, {1, 0, 1}, false},
        PrimitiveCase{
            "sphere", [] { return MakeSphere(12, 6); }, 7 * 13, 6 * 12 * 6, {1, 1, 1}, true},
        PrimitiveCase{"cylinder",
                      [] { return MakeCylinder(12); },
                      2 * 13 + 2 * 14,
                      12 * 6 + 2 * 12 * 3,
                      {1, 1, 1},
                      true},
        // Two rings per cap stack plus the equators; the straight part joins them.
        PrimitiveCase{"capsule",
                      [] { return MakeCapsule(2.5f, 12, 4); },
                      10 * 13,
                      9 * 12 * 6,
                      {1, 2.5f, 1},
                      true},
        // Faceted shapes: three vertices of their own per triangle.
        PrimitiveCase{"cone", [] { return MakeCone(8); }, 8 * 3 * 2, 8 * 3 * 2, {1, 1, 1}, true},
        PrimitiveCase{
            "icosphere", [] { return MakeIcoSphere(1); }, 80 * 3, 80 * 3, {1, 1, 1}, true},
        PrimitiveCase{"ring", [] { return MakeRing(0.5f, 12); }, 2 * 13, 12 * 6, {1, 0, 1}, false}),
    [](const auto& info) { return info.param.name; });

TEST(FacetedMeshTest, EveryTriangleIsLitByItsOwnFaceNormal) {
    for (const MeshData& m : {MakeCone(6), MakeIcoSphere(1), MakeFaceted(MakeSphere(8, 4))}) {
        ASSERT_EQ(m.vertices.size(), m.indices.size());
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                             &c = m.vertices[m.indices[t + 2]];
            EXPECT_EQ(a.normal, b.normal);
            EXPECT_EQ(a.normal, c.normal);
            // At right angles to the face's edges, pointing out of the shape.
            EXPECT_NEAR(glm::dot(a.normal, b.position - a.position), 0.f, 1e-5f);
            EXPECT_NEAR(glm::dot(a.normal, c.position - a.position), 0.f, 1e-5f);
            EXPECT_GT(glm::dot(a.normal, (a.position + b.position + c.position) / 3.f), 0.f);
        }
    }
}

// A mirrored part keeps its normals pointing out, so winding the baked model outward turns the
// part's triangles, which the mirror turned inside out, back the right way.
TEST(BakeModelTest, AMirroredPartWindsOutwardOnceWound) {
    MeshModel model;
    model.parts.push_back(
        {PrimitiveMesh::Box, {-1, 1, 1}, {0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1, 1}, 0});
    ModelData baked = BakeModel(model);
    auto inward = [&] {
        int n = 0;
        for (size_t t = 0; t + 2 < baked.indices.size(); t += 3) {
            const ModelVertex &a = baked.vertices[baked.indices[t]],
                              &b = baked.vertices[baked.indices[t + 1]],
                              &c = baked.vertices[baked.indices[t + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            n += glm::dot(face, a.normal) < 0 ? 1 : 0;
            EXPECT_GT(glm::dot(a.normal, (a.position + b.position + c.position) / 3.f), 0.f);
        }
        return n;
    };
    EXPECT_EQ(inward(), 12) << "the mirror turns every triangle over";
    WindOutward(baked);
    EXPECT_EQ(inward(), 0);
}

TEST(BakeModelTest, ClosedOnlyWhenEveryPartIsClosed) {
    MeshModel model;
    model.parts.push_back({PrimitiveMesh::Box});
    model.parts.push_back({PrimitiveMesh::LowSphere});
    EXPECT_TRUE(IsClosed(model));
    model.parts.push_back({PrimitiveMesh::Ring});
    EXPECT_FALSE(IsClosed(model));
}

TEST(BakeModelTest, PartsArePlacedTurnedAndColouredInOneMesh) {
    MeshModel model;
    model.parts.push_back(
        {PrimitiveMesh::Box, {2, 2, 2}, {0, 1, 0}, glm::quat(1, 0, 0, 0), {1, 0, 0, 1}, 0});
    // A plane stood up on its edge: turned a quarter about X, its normal points along -Z.
    model.parts.push_back({PrimitiveMesh::Plane,
                           {1, 0, 1},
                           {5, 0, 0},
                           glm::angleAxis(glm::radians(-90.f), glm::vec3(1, 0, 0)),
                           {0, 1, 0, 0.5f},
                           0.75f});
    const ModelData baked = BakeModel(model);
    ASSERT_EQ(baked.vertices.size(), 24u + 4u);
    ASSERT_EQ(baked.indices.size(), 36u + 6u);
    for (uint32_t i : baked.indices) ASSERT_LT(i, baked.vertices.size());
    for (size_t i = 36; i < 42; ++i) EXPECT_GE(baked.indices[i], 24u) << "the plane's own vertices";
    for (size_t v = 0; v < 24; ++v) {
        const ModelVertex& x = baked.vertices[v];
        EXPECT_EQ(x.color, glm::vec4(1, 0, 0, 1));
        EXPECT_EQ(x.emission, 0.f);
        EXPECT_GE(x.position.y, -1e-5f);
        EXPECT_LE(x.position.y, 2 + 1e-5f);
        EXPECT_LE(std::abs(x.position.x), 1 + 1e-5f);
    }
    for (size_t v = 24; v < 28; ++v) {
        const ModelVertex& x = baked.vertices[v];
        EXPECT_EQ(x.color, glm::vec4(0, 1, 0, 0.5f));
        EXPECT_EQ(x.emission, 0.75f);
        EXPECT_NEAR(x.position.z, 0.f, 1e-5f);
        EXPECT_NEAR(std::abs(x.position.x - 5), 0.5f, 1e-5f);
        EXPECT_NEAR(std::abs(x.position.y), 0.5f, 1e-5f);
        EXPECT_NEAR(x.normal.z, -1.f, 1e-5f);
        EXPECT_NEAR(glm::length(x.normal), 1.f, 1e-5f);
    }
}

TEST(PrimitiveMatrixTest, FitsTheUnitShapeToTheRenderersSize) {
    struct Case {
        PrimitiveMesh mesh;
        glm::vec3 size, offset;
        glm::vec3 corner;  // where the unit shape's (0.5, 0.5, 0.5) lands
    };
    const Case cases[] = {
        {PrimitiveMesh::Box, {2, 3, 4}, {0, 1.5f, 0}, {1, 3, 2}},
        // A capsule mesh already has its height: it scales evenly by its width.
        {PrimitiveMesh::Capsule, {0.8f, 1.6f, 0.8f}, {0, 0.8f, 0}, {0.4f, 1.2f, 0.4f}},
        // A plane keeps a usable normal however flat its size.
        {PrimitiveMesh::Plane, {14, 0, 30}, {0, 0, 0}, {7, 0.5f, 15}},
    };
    for (const Case& c : cases) {
        const glm::vec4 p =
            PrimitiveMatrix(c.mesh, c.size, c.offset) * glm::vec4(0.5f, 0.5f, 0.5f, 1);
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(p[a], c.corner[a], 1e-5f) << static_cast<int>(c.mesh);
    }
    EXPECT_FLOAT_EQ(CapsuleAspect({0.8f, 1.6f, 0.8f}), 2.f);
    EXPECT_FLOAT_EQ(CapsuleAspect({2, 1, 2}), 1.f) << "a capsule is never shorter than it is wide";
}

}  // namespace
