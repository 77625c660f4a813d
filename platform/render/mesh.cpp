/*
 * Builds the unit primitives as indexed triangles and bakes models made of them into one vertex
 * list. The sphere, cylinder and capsule are put together from shared rings with smooth normals;
 * the cone and the icosahedral sphere are built smooth too, then split by MakeFaceted, which uses
 * those normals only to tell outside from inside. BakeModel picks a mesh for each part, places it
 * with PrimitiveMatrix and appends it. Corner order differs between builders and baking keeps it,
 * so a caller that culls back faces has to run WindOutward on the result first.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine::render {
namespace {

constexpr float kPi = 3.14159265358979f;

// Joins ring r and ring r+1 (each `slices + 1` vertices, the seam duplicated) into quads.
void StitchRings(MeshData& m, uint32_t first, int rings, int slices) {
    // The rings must lie one after another in m.vertices with the same slice count. With 20 slices
    // the stride is 21, so from first = 0 the quad at r = 1, s = 2 has a = 23 and b = 44.
    const uint32_t stride = static_cast<uint32_t>(slices + 1);
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < slices; ++s) {
            const uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            const uint32_t b = a + stride;
            // With rings added from the top down, these corners run clockwise seen from outside,
            // the opposite of AddCap's; WindOutward evens that out.
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

// A ring at height y of radius r; the normal is given by the ring's latitude on a sphere
// (normalY) or is horizontal when normalY is 0 and the ring belongs to a straight side.
void AddRing(MeshData& m, int slices, float y, float r, float normalY, float normalR) {
    for (int s = 0; s <= slices; ++s) {
        // The modulo takes the last vertex back to angle 0, exactly onto the first. Using 2 * kPi
        // there could differ by a rounding error and leave a hairline crack at the seam.
        const float a = 2 * kPi * static_cast<float>(s % slices) / static_cast<float>(slices);
        const float c = std::cos(a), sn = std::sin(a);
        m.vertices.push_back(
            {{r * c, y, r * sn}, glm::normalize(glm::vec3(normalR * c, normalY, normalR * sn))});
    }
}

// Adds a flat disc as a fan around a centre vertex. The rim gets vertices of its own, since one
// shared with the side could carry only one normal and the edge would look rounded. `facing` is 1
// or -1: it is the normal's y and also picks the winding.
void AddCap(MeshData& m, int slices, float y, float r, float facing) {
    const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    const glm::vec3 n(0, facing, 0);
    m.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s <= slices; ++s) {
        const float a = 2 * kPi * static_cast<float>(s % slices) / static_cast<float>(slices);
        m.vertices.push_back({{r * std::cos(a), y, r * std::sin(a)}, n});
    }
    for (int s = 0; s < slices; ++s) {
        const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
        // The angle runs from +X towards +Z, clockwise seen from above, so a cap facing up takes
        // its rim corners in reverse.
        if (facing > 0)
            m.indices.insert(m.indices.end(), {centre, a + 1, a});
        else
            m.indices.insert(m.indices.end(), {centre, a, a + 1});
    }
}

}  // namespace

MeshData MakeBox() {
    MeshData m;
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes spanning the face, at right angles to the normal.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // This order of the cross product makes the corners below wind counter-clockwise from
        // outside on all six faces. For n = (1, 0, 0), u is +Y, v is +Z and the first corner is
        // (0.5, -0.5, -0.5).
        const glm::vec3 v = glm::cross(n, u);
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (const glm::vec2 c :
             {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            m.vertices.push_back({0.5f * (n + c.x * u + c.y * v), n});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

// The poles are whole rings shrunk to a point, so StitchRings needs no special case, at the price
// of triangles without area beside them. The defaults give 11 rings of 21 vertices, 231 in all.
MeshData MakeSphere(int slices, int stacks) {
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    MeshData m;
    for (int k = 0; k <= stacks; ++k) {
        const float phi = kPi * static_cast<float>(k) / static_cast<float>(stacks);  // 0 at the top
        const float y = std::cos(phi), r = std::sin(phi);
        AddRing(m, slices, 0.5f * y, 0.5f * r, y, r);
    }
    StitchRings(m, 0, stacks + 1, slices);
    return m;
}

MeshData MakeCylinder(int slices) {
    slices = std::max(slices, 3);
    MeshData m;
    AddRing(m, slices, 0.5f, 0.5f, 0, 1);
    AddRing(m, slices, -0.5f, 0.5f, 0, 1);
    StitchRings(m, 0, 2, slices);
    AddCap(m, slices, 0.5f, 0.5f, 1);
    AddCap(m, slices, -0.5f, 0.5f, -1);
    return m;
}

MeshData MakeCapsule(float height, int slices, int capStacks) {
    slices = std::max(slices, 3);
    capStacks = std::max(capStacks, 1);
    // A height below 1 counts as 1, which leaves no straight part and gives a sphere. For height 2
    // this is 0.5: the cap centres lie at y = 0.5 and -0.5, the poles at 1 and -1.
    const float half = std::max(height, 1.f) / 2 - 0.5f;  // half the straight part
    MeshData m;
    // Top cap from the pole down to the equator, then the bottom cap from its equator down.
    for (int k = 0; k <= capStacks; ++k) {
        const float phi = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(capStacks);
        AddRing(m, slices, half + 0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi),
                std::sin(phi));
    }
    // The equator is added a second time, at -half; stitching the two equators together makes the
    // straight side.
    for (int k = 0; k <= capStacks; ++k) {
        const float phi =
            0.5f * kPi + 0.5f * kPi * static_cast<float>(k) / static_cast<float>(capStacks);
        AddRing(m, slices, -half + 0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi),
                std::sin(phi));
    }
    StitchRings(m, 0, 2 * (capStacks + 1), slices);
    return m;
}

MeshData MakePlane() {
    MeshData m;
    const glm::vec3 n(0, 1, 0);
    m.vertices = {
        {{-0.5f, 0, -0.5f}, n}, {{0.5f, 0, -0.5f}, n}, {{0.5f, 0, 0.5f}, n}, {{-0.5f, 0, 0.5f}, n}};
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}

MeshData MakeCone(int slices) {
    slices = std::max(slices, 3);
    MeshData smooth;
    // The side as a fan from the apex; the base as a cap. Faceting gives the flat normals.
    const uint32_t apex = 0;
    // The upward normals are only hints for MakeFaceted. The side faces lean upwards, so up means
    // outside for them; the base gets downward normals from AddCap.
    smooth.vertices.push_back({{0, 0.5f, 0}, {0, 1, 0}});
    for (int s = 0; s <= slices; ++s) {
        const float a = 2 * kPi * static_cast<float>(s % slices) / static_cast<float>(slices);
        smooth.vertices.push_back({{0.5f * std::cos(a), -0.5f, 0.5f * std::sin(a)}, {0, 1, 0}});
    }
    for (int s = 0; s < slices; ++s) {
        const uint32_t a = 1 + static_cast<uint32_t>(s);
        smooth.indices.insert(smooth.indices.end(), {apex, a + 1, a});
    }
    AddCap(smooth, slices, -0.5f, 0.5f, -1);
    return MakeFaceted(smooth);
}

// Splits each face of an icosahedron into four per level and pushes the new points out to the unit
// sphere. The level is held to 0..4 because the faces grow fourfold each time, from 20 to 5120.
MeshData MakeIcoSphere(int subdivisions) {
    const float t = (1.f + std::sqrt(5.f)) / 2;
    std::vector<glm::vec3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                     {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                     {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<uint32_t> faces = {0, 11, 5, 0, 5,  1,  0,  1,  7,  0,  7, 10, 0, 10, 11,
                                   1, 5,  9, 5, 11, 4,  11, 10, 2,  10, 7, 6,  7, 1,  8,
                                   3, 9,  4, 3, 4,  2,  3,  2,  6,  3,  6, 8,  3, 8,  9,
                                   4, 9,  5, 2, 4,  11, 6,  2,  10, 8,  6, 7,  9, 8,  1};
    for (glm::vec3& p : points) p = glm::normalize(p);
    for (int level = 0; level < std::clamp(subdivisions, 0, 4); ++level) {
        std::vector<uint32_t> next;
        // Each face makes its own midpoints, so an edge shared by two faces yields two equal
        // points. The doubling does not reach the result, as MakeFaceted gives every triangle
        // separate vertices anyway.
        auto middle = [&](uint32_t a, uint32_t b) {
            points.push_back(glm::normalize(points[a] + points[b]));
            return static_cast<uint32_t>(points.size() - 1);
        };
        for (size_t f = 0; f < faces.size(); f += 3) {
            const uint32_t a = faces[f], b = faces[f + 1], c = faces[f + 2];
            const uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        faces = std::move(next);
    }
    MeshData smooth;
    // The points are still unit length here, so each serves as its own outward normal.
    for (const glm::vec3& p : points) smooth.vertices.push_back({0.5f * p, p});
    smooth.indices = std::move(faces);
    return MakeFaceted(smooth);
}

MeshData MakeRing(float inner, int slices) {
    slices = std::max(slices, 3);
    // At 0 the band closes to a full disc; the upper limit keeps some width, as a band with equal
    // edges would have no area.
    inner = std::clamp(inner, 0.f, 0.99f);
    MeshData m;
    const glm::vec3 n(0, 1, 0);
    for (int s = 0; s <= slices; ++s) {
        const float a = 2 * kPi * static_cast<float>(s % slices) / static_cast<float>(slices);
        const glm::vec3 dir(std::cos(a), 0, std::sin(a));
        m.vertices.push_back({0.5f * dir, n});
        m.vertices.push_back({0.5f * inner * dir, n});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(slices); ++s) {
        const uint32_t o = 2 * s;
        m.indices.insert(m.indices.end(), {o, o + 1, o + 2, o + 2, o + 1, o + 3});
    }
    return m;
}

MeshData MakeFaceted(const MeshData& smooth) {
    MeshData m;
    m.vertices.reserve(smooth.indices.size());
    m.indices.reserve(smooth.indices.size());
    for (size_t t = 0; t + 2 < smooth.indices.size(); t += 3) {
        const glm::vec3 a = smooth.vertices[smooth.indices[t]].position;
        const glm::vec3 b = smooth.vertices[smooth.indices[t + 1]].position;
        const glm::vec3 c = smooth.vertices[smooth.indices[t + 2]].position;
        glm::vec3 n = glm::cross(b - a, c - a);
        // This length is the product of the two edge lengths and the sine of the angle between
        // them, so the test below is on the sine and works at any scale. An edge of length 0 is
        // caught too (0 <= 0), which keeps the division by len from dividing by zero.
        const float len = glm::length(n);
        // A sliver at a pole covers nothing and has no face of its own.
        if (len <= 1e-5f * glm::length(b - a) * glm::length(c - a)) continue;
        n /= len;
        // Face it the way the smooth normals point, whatever the winding.
        const glm::vec3 hint = smooth.vertices[smooth.indices[t]].normal +
                               smooth.vertices[smooth.indices[t + 1]].normal +
                               smooth.vertices[smooth.indices[t + 2]].normal;
        // Only the normal is flipped; the corners keep their order until WindOutward matches it to
        // the normal.
        if (glm::dot(n, hint) < 0) n = -n;
        for (const glm::vec3& p : {a, b, c}) {
            m.indices.push_back(static_cast<uint32_t>(m.vertices.size()));
            m.vertices.push_back({p, n});
        }
    }
    return m;
}

MeshData MakePrimitive(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Box:
            return MakeBox();
        case PrimitiveMesh::Sphere:
            return MakeSphere();
        case PrimitiveMesh::Cylinder:
            return MakeCylinder();
        case PrimitiveMesh::Plane:
            return MakePlane();
        // A fixed ratio of 2. Other ratios need MakeCapsule with CapsuleAspect(size), as in
        // MakePart, because PrimitiveMatrix does not stretch a capsule to its height.
        case PrimitiveMesh::Capsule:
            return MakeCapsule(2.f);
        case PrimitiveMesh::Cone:
            return MakeCone();
        case PrimitiveMesh::LowSphere:
            return MakeIcoSphere();
        case PrimitiveMesh::Ring:
            return MakeRing();
    }
    // Reached only by a value outside the enumerators, as each of them has a case above.
    return MakeBox();
}

namespace {

// A model's parts are small on screen (a figure is a few dozen pixels tall): their round
// primitives get fewer sides than a shape of its own, so a crowd of figures stays cheap to draw.
MeshData MakePart(const MeshPart& part) {
    // A capsule here has 104 vertices, against 252 with the default slices and stacks.
    switch (part.mesh) {
        case PrimitiveMesh::Capsule:
            return MakeCapsule(CapsuleAspect(part.size), 12, 3);
        case PrimitiveMesh::Sphere:
            return MakeSphere(12, 6);
        case PrimitiveMesh::Cylinder:
            return MakeCylinder(12);
        case PrimitiveMesh::Ring:
            return MakeRing(0.5f, 24);
        case PrimitiveMesh::LowSphere:
            // A knob smaller than a head (a hand, a cap) needs no more than the twenty faces.
            return MakeIcoSphere(std::max({part.size.x, part.size.y, part.size.z}) < 0.25f ? 0 : 1);
        default:
            return MakePrimitive(part.mesh);
    }
}

}  // namespace

ModelData BakeModel(const MeshModel& model) {
    ModelData out;
    for (const MeshPart& part : model.parts) {
        const MeshData mesh = MakePart(part);
        const glm::mat4 m = PrimitiveMatrix(part.mesh, part.size, part.offset, part.rotation);
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling:
        // size (2, 1, 1) doubles x in positions but halves it in normals. PrimitiveMatrix leaves
        // no extent at zero, so the inverse exists.
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
        // Must be read before this part's vertices are added: after a first box of 24 vertices,
        // the next part's index 0 becomes 24.
        const uint32_t base = static_cast<uint32_t>(out.vertices.size());
        for (const MeshVertex& v : mesh.vertices) {
            const glm::vec3 normal = n * v.normal;
            const float len = glm::length(normal);
            out.vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1.f)),
                                    len > 1e-8f ? normal / len : v.normal, part.color,
                                    part.emission});
        }
        for (uint32_t i : mesh.indices) out.indices.push_back(base + i);
    }
    return out;
}

bool IsClosed(PrimitiveMesh mesh) {
    return mesh != PrimitiveMesh::Plane && mesh != PrimitiveMesh::Ring;
}

// A model without parts counts as closed, since all_of is true for an empty range.
bool IsClosed(const MeshModel& model) {
    return std::all_of(model.parts.begin(), model.parts.end(),
                       [](const MeshPart& p) { return IsClosed(p.mesh); });
}

namespace {

// Swaps the last two corners of a triangle whose face normal points against the sum of its vertex
// normals. Only indices change, so the normals must already be right. A triangle with two equal
// corners gives 0 and is left alone.
template <typename Vertex>
void WindOutward(const std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vertex &a = vertices[indices[t]], &b = vertices[indices[t + 1]],
                     &c = vertices[indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0)
            std::swap(indices[t + 1], indices[t + 2]);
    }
}

}  // namespace

void WindOutward(MeshData& m) {
    WindOutward(m.vertices, m.indices);
}

void WindOutward(ModelData& m) {
    WindOutward(m.vertices, m.indices);
}

// Height over width in steps of 0.05, at least 1: size (1, 1.83, 1) gives 36.6, rounded to 37, so
// 1.85. The floor on the width avoids dividing by zero.
float CapsuleAspect(const glm::vec3& size) {
    const float width = std::max(size.x, 1e-6f);
    // Rounded so that nearly equal figures share one mesh.
    return std::max(1.f, std::round(size.y / width * 20.f) / 20.f);
}

glm::mat4 PrimitiveMatrix(PrimitiveMesh mesh, const glm::vec3& size, const glm::vec3& offset,
                          const glm::quat& rotation) {
    glm::vec3 scale = size;
    switch (mesh) {
        // For size (0.5, 1.5, 0.5) CapsuleAspect is 3, and a mesh of height 3 scaled by 0.5 is 1.5
        // tall. The fit holds only if the mesh was built with that aspect.
        case PrimitiveMesh::Capsule:
            // The mesh already has the height; scale evenly so the caps stay round.
            scale = {size.x, size.x, size.z};
            break;
        case PrimitiveMesh::Plane:
        case PrimitiveMesh::Ring:
            scale.y = 1;  // flat anyway; a zero scale would ruin its normal
            break;
        default:
            break;
    }
    // A zero extent would make the normal matrix singular.
    for (int i = 0; i < 3; ++i)
        if (std::abs(scale[i]) < 1e-5f) scale[i] = 1e-5f;
    // Applied from right to left: scale, turn, move. In another order the offset would be turned
    // or scaled as well.
    return glm::scale(glm::translate(glm::mat4(1.f), offset) * glm::mat4_cast(rotation), scale);
}

}  // namespace engine::render
