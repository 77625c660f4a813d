/*
 * Turns live particles into camera-facing quads on the CPU and draws them with one small shader,
 * one draw call per system because shape and blending are set per system. Create builds the
 * program and the vertex layout once; Draw and WarmUp then refill the same buffer, so all of them,
 * and the destructor, need the same context current. Particles are drawn in the order given,
 * without sorting.
 */
#include "platform/render/particle_pass.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl_util.h"
#include "platform/render/particle_system.h"

namespace engine::render {
namespace {

const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The corners have uv of -1 or 1, so the dot is the circle that fits inside the quad: alpha is 1
// up to r = 0.15, 0.5 at r = 0.575 and 0 from r = 1 out. Any shape but 0 fills the whole quad.
const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uShape;
out vec4 fragColor;
void main() {
    float a = 1.0;
    if (uShape == 0) {
        // A soft dot: a bright core that falls off to nothing at the edge.
        float r = length(vUv);
        a = 1.0 - smoothstep(0.15, 1.0, r);
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Uploaded as it lies in memory, so a change to its fields has to be matched by the attribute
// pointers in Create and the inputs of the vertex shader.
struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

}  // namespace

std::unique_ptr<ParticlePass> ParticlePass::Create(std::string* error) {
    std::unique_ptr<ParticlePass> pass(new ParticlePass());
    pass->program_ = LinkProgram(kParticleVertex, kParticleFragment, error);
    // The half-built pass is destroyed here; its names are still 0, so the destructor deletes
    // nothing.
    if (!pass->program_) return nullptr;
    pass->viewProjLoc_ = glGetUniformLocation(pass->program_, "uViewProj");
    pass->shapeLoc_ = glGetUniformLocation(pass->program_, "uShape");
    glGenVertexArrays(1, &pass->vao_);
    glBindVertexArray(pass->vao_);
    glGenBuffers(1, &pass->vbo_);
    // Must be bound before the glVertexAttribPointer calls, which record the current buffer in the
    // vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, pass->vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return pass;
}

ParticlePass::~ParticlePass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (program_) glDeleteProgram(program_);
}

void ParticlePass::WarmUp() {
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, glm::value_ptr(glm::mat4(1.f)));
    glBindVertexArray(vao_);
    // The vertex array does not restore this binding, and glBufferData writes to whatever buffer
    // is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Three corners at one point: a triangle that covers no pixel.
    const std::vector<Vertex> vertices(3, Vertex{glm::vec3(0.f), glm::vec2(0.f), glm::vec4(0.f)});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    // The same two blend modes as in Draw: additive, then ordinary alpha.
    for (GLenum blend : {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}) {
        glBlendFunc(GL_SRC_ALPHA, blend);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
}

void ParticlePass::Draw(const RenderView& view, const std::vector<ParticleSystem*>& systems) {
    std::vector<Vertex> vertices;
    // Program, matrix and buffers are bound at the first system that has particles, so a frame
    // without any skips that work.
    bool bound = false;
    for (ParticleSystem* system : systems) {
        if (system->particles().empty()) continue;
        if (!bound) {
            glUseProgram(program_);
            glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, glm::value_ptr(view.viewProj));
            glBindVertexArray(vao_);
            glBindBuffer(GL_ARRAY_BUFFER, vbo_);
            bound = true;
        }
        const bool confetti = system->shape == ParticleSystem::Shape::Confetti;
        vertices.clear();
        vertices.reserve(system->particles().size() * 6);
        for (const Particle& p : system->particles()) {
            const float half = system->DrawSize(p) / 2;
            if (half <= 0) continue;
            const glm::vec4 color = system->DrawColor(p);
            glm::vec3 u = view.right, v = view.up;
            if (confetti) {
                // Turned in the view's plane, and squashed as if tumbling about one edge.
                const float c = std::cos(p.spin), s = std::sin(p.spin);
                u = view.right * c + view.up * s;
                // The height factor runs between 0.25 and 1, so a piece never vanishes edge-on:
                // spin 0 gives 1, and spin 0.924 (1.7 times that is about a quarter turn) gives
                // 0.25.
                v = (view.up * c - view.right * s) *
                    (0.25f + 0.75f * std::abs(std::cos(p.spin * 1.7f)));
            }
            const glm::vec3 a = p.position - u * half - v * half,
                            b = p.position + u * half - v * half,
                            c = p.position + u * half + v * half,
                            d = p.position - u * half + v * half;
            // Two triangles, a b c and a c d, without an index buffer; hence the six vertices per
            // particle reserved above.
            vertices.insert(vertices.end(), {{a, {-1, -1}, color},
                                             {b, {1, -1}, color},
                                             {c, {1, 1}, color},
                                             {a, {-1, -1}, color},
                                             {c, {1, 1}, color},
                                             {d, {-1, 1}, color}});
        }
        // All particles may have been skipped for having no size.
        if (vertices.empty()) continue;
        glUniform1i(shapeLoc_, confetti ? 1 : 0);
        if (system->additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Replaces the buffer's whole contents, which is fine for the systems before, as their
        // draw calls were already issued with the old data.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    }
    // Runs even when nothing was drawn, so an additive last system does not leak its blending into
    // later passes.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (bound) glBindVertexArray(0);
}

}  // namespace engine::render
