#pragma once
// Many small pictures in one texture, so that the interface is drawn in a few draws instead of
// one per picture: rows ("shelves") of cells, each a picture with a border round it so that
// filtering never reads a neighbour. Needs a current OpenGL context.
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace engine::render {

// Where a picture is drawn from: a texture, and how the picture's own texture fractions (v up
// from its bottom, as the UI geometry gives them) map into it.
struct Placement {
    GLuint id = 0;
    int width = 0, height = 0;  // the picture's, in pixels
    glm::vec2 uvOffset{0.f}, uvScale{1.f};
    glm::vec2 Map(glm::vec2 uv) const { return uvOffset + uv * uvScale; }
};

class UIAtlas {
  public:
    // `mipmapped`: cells also fill the first levels below (for pictures drawn smaller), their
    // borders repeat the picture's edge; otherwise the borders are transparent.
    UIAtlas(int width, int height, bool mipmapped);
    ~UIAtlas();
    UIAtlas(const UIAtlas&) = delete;
    UIAtlas& operator=(const UIAtlas&) = delete;

    // Puts RGBA pixels (top row first) in a free cell; nothing when the picture is larger than
    // a cell may be or there is no room left.
    std::optional<Placement> Place(const uint8_t* rgba, int width, int height);
    // Whether a picture of this size may have a cell at all (once there is room).
    bool Holds(int width, int height) const;
    // Forgets every cell: pictures placed before are overwritten by those placed after.
    void Clear();
    GLuint id() const { return id_; }

  private:
    struct Shelf {
        int y, height, used;
    };
    GLuint id_ = 0;
    int width_, height_;
    bool mipmapped_;
    int border_;
    std::vector<Shelf> shelves_;
    int top_ = 0;  // where the next shelf starts
};

}  // namespace engine::render
