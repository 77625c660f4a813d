#pragma once
// Draws line renderers and trails as ribbons that face the eye, with edges smoothed by the
// shader (a one-pixel fade worked out from the screen-space rate of change), so a thin line
// stays unbroken and even on a software rasteriser without multisampling. Needs a current
// OpenGL 3.3 core context.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_view.h"

namespace engine {
class LineRenderer;
class TrailRenderer;
}  // namespace engine

namespace engine::render {

class LinePass {
  public:
    // nullptr, with the reason in *error, when the shaders do not build.
    static std::unique_ptr<LinePass> Create(std::string* error);
    ~LinePass();

    // Expects blending on and depth writes off.
    void Draw(const RenderView& view, const std::vector<LineRenderer*>& lines,
              const std::vector<TrailRenderer*>& trails, float minLinePixels);

    // Draws nothing in every state Draw uses, so that the driver has made its shaders for them
    // before the first line is seen (a software rasteriser takes milliseconds for each).
    void WarmUp();

  private:
    LinePass() = default;
    struct Vertex;
    void DrawRibbon(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                    float softness);
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
    int viewProjLoc_ = -1, softnessLoc_ = -1;
};

}  // namespace engine::render
