#pragma once
// What the passes of the renderer share about the frame's view.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine::render {

struct RenderView {
    glm::mat4 viewProj{1.f};
    glm::vec3 eye{0.f}, forward{0.f, 0.f, 1.f}, right{1.f, 0.f, 0.f}, up{0.f, 1.f, 0.f};
    // World size of one pixel at a distance of one unit along the view.
    float pixel = 0.001f;
};

}  // namespace engine::render
