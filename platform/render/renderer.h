#pragma once
// Draws the current engine's scene: every MeshRenderer and LineRenderer on an active object,
// seen from Camera::main(), lit by one directional light and an ambient term, then the UI
// canvases on top. Needs a current OpenGL 3.3 core context.
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace engine::render {

struct RenderSettings {
    glm::vec3 lightDirection{-0.35f, -1.f, 0.45f};  // the way the light travels
    // Lines stay at least this wide on screen however far they are.
    float minLinePixels = 5.f;
    // Soft round shadows on the ground plane (y = 0) under rounded shapes.
    bool groundShadows = true;
};

class Renderer {
  public:
    // nullptr, with the reason in *error, when the shaders do not build.
    static std::unique_ptr<Renderer> Create(std::string* error, RenderSettings settings = {});
    ~Renderer();

    // Draws one frame into the default framebuffer of this size in pixels.
    void Render(int width, int height);

    // Whether a renderer exists in this process: work that only feeds the picture (a drawn
    // line worked out from the scene, say) can be skipped when nothing will draw it.
    static bool AnyLive();

  private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
