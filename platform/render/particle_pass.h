#pragma once
// Draws particle systems as quads facing the eye: soft round dots or fluttering confetti.
// Needs a current OpenGL 3.3 core context.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_view.h"

namespace engine {
class ParticleSystem;
}

namespace engine::render {

class ParticlePass {
  public:
    static std::unique_ptr<ParticlePass> Create(std::string* error);
    ~ParticlePass();

    // Expects blending on and depth writes off; leaves ordinary alpha blending set.
    void Draw(const RenderView& view, const std::vector<ParticleSystem*>& systems);

    // Draws nothing in every state Draw uses, so that the driver has made its shaders for them
    // before the first particle is seen (a software rasteriser takes milliseconds for each).
    void WarmUp();

  private:
    ParticlePass() = default;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int viewProjLoc_ = -1, shapeLoc_ = -1;
};

}  // namespace engine::render
