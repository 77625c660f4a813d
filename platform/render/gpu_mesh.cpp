/*
 * Copies meshes into static GPU buffers and draws many copies of one in a single call. Upload
 * records the per-vertex layout in a vertex array and switches on the per-instance attributes, but
 * leaves these without a buffer. DrawInstances points them at the caller's instance buffer on each
 * call, so one mesh can be drawn from different buffers or ranges. InstanceOf builds the entries
 * of such a buffer, and Release frees the mesh's own objects, not the instance buffer.
 */
#include "platform/render/gpu_mesh.h"

#include <glm/matrix.hpp>
#include <vector>

namespace engine::render {
namespace {

template <typename Vertex>
GpuMesh UploadVertices(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                       bool closed) {
    GpuMesh g;
    g.closed = closed;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    // The vertex array remembers this binding, so it must be bound here and unbound before another
    // index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kNormalAttribute);
    glVertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    // Other vertex types leave these two arrays disabled, and the shader then reads the context's
    // current constant value for each location.
    if constexpr (std::is_same_v<Vertex, ModelVertex>) {
        glEnableVertexAttribArray(kColorAttribute);
        glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(kEmissionAttribute);
        glVertexAttribPointer(kEmissionAttribute, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, emission)));
    }
    for (GLuint i = kInstanceModelAttribute; i <= kInstanceGlowAttribute; ++i) {
        glEnableVertexAttribArray(i);
        // A divisor of 1 advances the attribute once per copy instead of once per vertex.
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(indices.size());
    return g;
}

}  // namespace

// The mesh is taken by value because WindOutward changes it; the caller's own copy keeps its
// winding.
GpuMesh Upload(MeshData mesh, bool closed) {
    WindOutward(mesh);
    return UploadVertices(mesh.vertices, mesh.indices, closed);
}

GpuMesh Upload(ModelData model, bool closed) {
    WindOutward(model);
    return UploadVertices(model.vertices, model.indices, closed);
}

// Zeroing the handles lets this be called again, or on a mesh that was not uploaded.
void Release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ebo) glDeleteBuffers(1, &g.ebo);
    g = {};
}

MeshInstance InstanceOf(const glm::mat4& model, const glm::vec4& color, float emission,
                        float flash) {
    // The inverse transpose keeps normals perpendicular under uneven scale: with x scaled by 2,
    // the normal (1, 1, 0) becomes (0.5, 1, 0). Its length changes, and the matrix must be
    // invertible.
    return {model, glm::transpose(glm::inverse(glm::mat3(model))), color, emission, flash};
}

void DrawInstances(const GpuMesh& mesh, GLuint instances, size_t first, size_t count) {
    if (count == 0) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // OpenGL 3.3 has no base instance: the instance attributes start at the first copy instead.
    const size_t base = first * sizeof(MeshInstance);
    const GLsizei stride = sizeof(MeshInstance);
    // With first = 3, each attribute starts three whole instances into the buffer, plus its own
    // offset within the struct.
    auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kInstanceModelAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kInstanceNormalAttribute + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, normal) + c * sizeof(glm::vec3)));
    glVertexAttribPointer(kInstanceColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, color)));
    // Reads emission and flash as one pair, so the two fields must stay adjacent and in this
    // order.
    glVertexAttribPointer(kInstanceGlowAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, emission)));
    // The null pointer means offset 0 in the index buffer that the vertex array holds. The vertex
    // array stays bound afterwards.
    glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
}

}  // namespace engine::render
