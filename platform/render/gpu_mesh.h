#pragma once
// Meshes on the GPU, drawn many copies at a time: each copy's placement and colour come from an
// instance buffer, so that every figure of one model, or every box of the walls, costs one draw.
// Needs a current OpenGL 3.3 core context.
#include <epoxy/gl.h>

#include <cstddef>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/mesh.h"

namespace engine::render {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    bool closed = false;  // only its outside is seen: faces turned away are culled
};

// Uploads a mesh with its triangles wound outward (see WindOutward). A primitive leaves the
// per-vertex colour and glow of a baked model to the constant white and no glow.
GpuMesh Upload(MeshData mesh, bool closed);
GpuMesh Upload(ModelData model, bool closed);
void Release(GpuMesh& mesh);

// One drawn copy of a mesh.
struct MeshInstance {
    glm::mat4 model;
    glm::mat3 normal;  // turns the mesh's normals into the world: inverse transpose of `model`
    glm::vec4 color;
    float emission;  // 0 lit, 1 drawn at full colour
    float flash;     // 0..1 towards white
};
MeshInstance InstanceOf(const glm::mat4& model, const glm::vec4& color, float emission = 0,
                        float flash = 0);

// The shaders' attribute locations: the mesh's, then the instance's.
inline constexpr GLuint kPositionAttribute = 0, kNormalAttribute = 1, kColorAttribute = 2,
                        kEmissionAttribute = 3, kInstanceModelAttribute = 4,  // to 7
    kInstanceNormalAttribute = 8,                                             // to 10
    kInstanceColorAttribute = 11, kInstanceGlowAttribute = 12;                // emission, flash

// Draws `count` copies of `mesh` whose instances start at `first` in the buffer `instances`.
void DrawInstances(const GpuMesh& mesh, GLuint instances, size_t first, size_t count);

}  // namespace engine::render
