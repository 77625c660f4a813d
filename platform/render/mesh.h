#pragma once
// Vertex data of the primitive meshes. Every primitive is built at unit size around the origin,
// so that one copy serves every MeshRenderer; PrimitiveMatrix() fits it to a renderer's size.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/mesh_renderer.h"

namespace engine::render {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  // unit length, pointing out of the surface
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
};

// A cube spanning -0.5..0.5 on every axis, four vertices per face so the edges stay sharp.
MeshData MakeBox();
// A sphere of diameter 1.
MeshData MakeSphere(int slices = 20, int stacks = 10);
// A cylinder of diameter 1 and height 1 along Y, with flat caps.
MeshData MakeCylinder(int slices = 20);
// A capsule of diameter 1 and total height `height` (at least 1) along Y. Its caps stay round
// only when it is scaled evenly, so the renderer keeps one capsule per height-to-width ratio.
MeshData MakeCapsule(float height, int slices = 20, int capStacks = 5);
// A square of side 1 in the XZ plane, facing +Y.
MeshData MakePlane();
// A cone of base diameter 1 and height 1 along Y, apex up, with a flat base.
MeshData MakeCone(int slices = 8);
// A sphere of diameter 1 from an icosahedron whose faces are split in four `subdivisions`
// times (80 faces after one).
MeshData MakeIcoSphere(int subdivisions = 1);
// A flat band in the XZ plane, facing +Y: outer diameter 1, inner diameter `inner`.
MeshData MakeRing(float inner = 0.5f, int slices = 32);
// The same surface with each triangle given its own vertices and its face's normal, so that it
// is lit flat, facet by facet. Triangles without area are left out.
MeshData MakeFaceted(const MeshData& smooth);

// Whether a primitive encloses its volume, so that only its outside is ever seen and the faces
// turned away from the camera can be left undrawn. Planes and rings are seen from both sides.
bool IsClosed(PrimitiveMesh mesh);

// A model baked into one mesh: every part's primitive placed, turned and scaled into the
// model's space, its normals turned with it, each vertex carrying its part's colour and glow,
// so that the whole model is drawn at once.
struct ModelVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    float emission;
};
struct ModelData {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
};
ModelData BakeModel(const MeshModel& model);
// Whether every part of the model is closed (see IsClosed).
bool IsClosed(const MeshModel& model);

// Turns every triangle to wind counter-clockwise seen from the side its vertices' normals point
// to, whatever order the builder gave its corners in.
void WindOutward(MeshData& m);
void WindOutward(ModelData& m);

// The height-to-width ratio of the capsule that a renderer of this size needs.
float CapsuleAspect(const glm::vec3& size);
// Maps the unit primitive onto the renderer's offset and size, in the object's local space.
glm::mat4 PrimitiveMatrix(PrimitiveMesh mesh, const glm::vec3& size, const glm::vec3& offset,
                          const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f));
// The unit mesh of a primitive, as the renderer uploads it.
MeshData MakePrimitive(PrimitiveMesh mesh);

}  // namespace engine::render
