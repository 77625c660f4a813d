/*
 * Turns lines and trails into triangle ribbons facing the eye and draws each with one shared
 * shader program and one set of buffers. Draw binds the program and vertex array once; then, for
 * each ribbon, it works out widths, has BuildLineRibbon make the geometry, blends colours along it
 * and hands the result to DrawRibbon. DrawRibbon refills the shared buffers every time, so ribbons
 * are drawn one after another in list order, lines before trails.
 */
#include "platform/render/line_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl_util.h"
#include "platform/render/line_renderer.h"
#include "platform/render/line_strip.h"
#include "platform/render/trail_renderer.h"

namespace engine::render {
namespace {

// Positions arrive in world space, so the view-projection matrix is the only transform. The across
// value is interpolated over the ribbon's width for the fragment shader's fade.
const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aAcross;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out float vAcross;
out vec4 vColor;
void main() {
    vAcross = aAcross;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The across value has magnitude 1 at the ribbon's edges and 0 along its middle. If it changes by
// 0.1 per pixel, a fragment at 0.9 gets an edge factor of 0.1 / 0.15, about 0.67. Softness 0
// leaves the rest of the width solid; softness 1 fades it smoothly from the middle, to one half at
// 0.5.
const char* kLineFragment = R"(#version 330 core
in float vAcross;
in vec4 vColor;
uniform float uSoftness;
out vec4 fragColor;
void main() {
    float d = abs(vAcross);
    // One and a half pixels of fade at the edge, however wide the ribbon is on screen.
    float w = max(fwidth(vAcross), 1e-4);
    float edge = clamp((1.0 - d) / (1.5 * w), 0.0, 1.0);
    float soft = mix(1.0, 1.0 - smoothstep(0.0, 1.0, d), uSoftness);
    fragColor = vec4(vColor.rgb, vColor.a * edge * soft);
}
)";

}  // namespace

// The attribute pointers set in Create follow this layout, and so do the shader's locations 0 to
// 2; change them together.
struct LinePass::Vertex {
    glm::vec3 position;
    float across;
    glm::vec4 color;
};

std::unique_ptr<LinePass> LinePass::Create(std::string* error) {
    std::unique_ptr<LinePass> pass(new LinePass());
    pass->program_ = LinkProgram(kLineVertex, kLineFragment, error);
    // The handles not yet made are still 0, so the destructor skips them.
    if (!pass->program_) return nullptr;
    pass->viewProjLoc_ = glGetUniformLocation(pass->program_, "uViewProj");
    pass->softnessLoc_ = glGetUniformLocation(pass->program_, "uSoftness");
    glGenVertexArrays(1, &pass->vao_);
    glBindVertexArray(pass->vao_);
    glGenBuffers(1, &pass->vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, pass->vbo_);
    glGenBuffers(1, &pass->ebo_);
    // Bound while the vertex array is, so that the array keeps it for drawing.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass->ebo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, across)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return pass;
}

LinePass::~LinePass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (program_) glDeleteProgram(program_);
}

// The caller must have bound the program and vao_ first: the uniform goes to the current program,
// and the index buffer binding belongs to the current vertex array.
void LinePass::DrawRibbon(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                          float softness) {
    if (indices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Respecifying the whole buffer lets the driver hand out fresh storage while an earlier
    // ribbon's draw may still be using the old.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    glUniform1f(softnessLoc_, std::clamp(softness, 0.f, 1.f));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
}

// Goes through DrawRibbon with the same program, vertex layout and buffer usage as real lines;
// blending and depth state are left as the caller set them.
void LinePass::WarmUp() {
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, glm::value_ptr(glm::mat4(1.f)));
    glBindVertexArray(vao_);
    // Three corners at one point: a triangle that covers no pixel.
    DrawRibbon(std::vector<Vertex>(3, Vertex{glm::vec3(0.f), 0.f, glm::vec4(0.f)}), {0, 1, 2}, 0);
    glBindVertexArray(0);
}

void LinePass::Draw(const RenderView& view, const std::vector<LineRenderer*>& lines,
                    const std::vector<TrailRenderer*>& trails, float minLinePixels) {
    if (lines.empty() && trails.empty()) return;
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glBindVertexArray(vao_);
    std::vector<Vertex> vertices;
    // Half widths in world units at p: `half` scaled from 1 at the start to `endScale` at the
    // end, at least `minPixels` wide on screen, plus a pixel for the fade at the edge, so the
    // line keeps its width after smoothing.
    auto halfWidth = [&view](float half, float endScale, float minPixels) {
        return [&view, half, endScale, minPixels](const glm::vec3& p, float along) {
            // A point behind the eye counts as depth 0, so it gets no minimum width and no fade
            // margin.
            const float depth = std::max(glm::dot(p - view.eye, view.forward), 0.f);
            const float pixel = view.pixel * depth;
            const float scaled = half * (1.f + (endScale - 1.f) * along);
            // With half 0.004, minPixels 2 and a pixel of 0.01 world units, the minimum of 0.01
            // wins and the result is 0.02.
            return std::max(scaled, minPixels / 2 * pixel) + pixel;
        };
    };
    // Reuses one vertex vector for all ribbons, so the contents must be drawn before the next
    // fill.
    auto fill = [&](const LineRibbon& ribbon, const glm::vec4& start, const glm::vec4& end) {
        vertices.clear();
        vertices.reserve(ribbon.vertices.size());
        for (size_t i = 0; i < ribbon.vertices.size(); ++i)
            vertices.push_back(
                {ribbon.vertices[i], ribbon.across[i], glm::mix(start, end, ribbon.along[i])});
    };
    for (LineRenderer* line : lines) {
        if (line->positionCount() < 2) continue;
        // Without an end colour, the line keeps its start colour throughout.
        const glm::vec4 end = line->endColor.value_or(line->color);
        if (line->color.a <= 0 && end.a <= 0 && (line->glowWidth <= 0 || line->glowColor.a <= 0))
            continue;  // nothing to see
        const std::vector<glm::vec3> points = line->WorldPositions();
        // The glow is drawn first so that the line itself blends over it.
        if (line->glowWidth > 0) {
            const LineRibbon glow = BuildLineRibbon(
                points, view.eye,
                halfWidth(line->width / 2 + line->glowWidth, line->endWidthScale, 0));
            // Lets the glow fade along with the line: if the line's alpha falls from 0.8 to 0.4,
            // the glow's alpha halves too.
            const glm::vec4 fade(1, 1, 1, end.a / std::max(line->color.a, 1e-4f));
            fill(glow, line->glowColor, line->glowColor * fade);
            DrawRibbon(vertices, glow.indices, 1.f);
        }
        const LineRibbon ribbon = BuildLineRibbon(
            points, view.eye, halfWidth(line->width / 2, line->endWidthScale, minLinePixels));
        fill(ribbon, line->color, end);
        DrawRibbon(vertices, ribbon.indices, line->softness);
    }
    for (TrailRenderer* trail : trails) {
        const std::vector<glm::vec3> points = trail->Points();
        if (points.size() < 2) continue;
        // Oldest first: the tail is the start of the ribbon.
        const float tail = std::clamp(trail->endWidthScale, 0.f, 1.f);
        // The width grows from tail to head, so the end scale undoes the tail's factor. With width
        // 0.4 and tail 0.25, the half width starts at 0.05 and grows by 4 to 0.2.
        const LineRibbon ribbon = BuildLineRibbon(
            points, view.eye, halfWidth(trail->width / 2 * tail, 1.f / std::max(tail, 1e-3f), 0));
        const glm::vec4 head = trail->color * glm::vec4(1, 1, 1, trail->Freshness());
        // The tail has the trail's colour at zero alpha, so the ribbon fades out without changing
        // hue.
        fill(ribbon, glm::vec4(glm::vec3(trail->color), 0.f), head);
        DrawRibbon(vertices, ribbon.indices, 0.35f);
    }
    glBindVertexArray(0);
}

}  // namespace engine::render
