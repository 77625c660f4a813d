#include "platform/render/ui_atlas.h"

#include <algorithm>

#include "platform/core/image.h"
#include "platform/render/gl_util.h"

namespace engine::render {
namespace {

// Cells start and end on multiples of this, so that each mipmap level halves them exactly.
constexpr int kGrain = 16;
constexpr int kLevels = 4;  // below the picture: enough for drawing it at a sixteenth

int RoundUp(int v) {
    return (v + kGrain - 1) / kGrain * kGrain;
}

}  // namespace

UIAtlas::UIAtlas(int width, int height, bool mipmapped)
    : width_(RoundUp(width)),
      height_(RoundUp(height)),
      mipmapped_(mipmapped),
      border_(mipmapped ? 4 : 1) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    const int levels = mipmapped ? kLevels : 0;
    for (int level = 0; level <= levels; ++level)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width_ >> level, height_ >> level, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UIAtlas::~UIAtlas() {
    if (id_) glDeleteTextures(1, &id_);
}

void UIAtlas::Clear() {
    shelves_.clear();
    top_ = 0;
}

bool UIAtlas::Holds(int width, int height) const {
    // Pictures larger than a quarter of the atlas would crowd out the rest.
    return width > 0 && height > 0 && RoundUp(width + 2 * border_) <= width_ / 2 &&
           RoundUp(height + 2 * border_) <= height_ / 4;
}

std::optional<Placement> UIAtlas::Place(const uint8_t* rgba, int width, int height) {
    if (!rgba || !Holds(width, height)) return std::nullopt;
    const int cellW = RoundUp(width + 2 * border_), cellH = RoundUp(height + 2 * border_);
    Shelf* shelf = nullptr;
    for (Shelf& s : shelves_)
        if (s.height >= cellH && s.height <= cellH + kGrain && s.used + cellW <= width_) {
            shelf = &s;
            break;
        }
    if (!shelf) {
        if (top_ + cellH > height_) return std::nullopt;
        shelves_.push_back({top_, cellH, 0});
        top_ += cellH;
        shelf = &shelves_.back();
    }
    const int x = shelf->used, y = shelf->y;
    shelf->used += cellW;

    // The cell: the picture in the middle; the border repeats its edge when mipmapped, so that
    // smaller levels blend the picture with itself, and is clear otherwise.
    Image cell;
    cell.width = cellW;
    cell.height = cellH;
    cell.rgba.assign(static_cast<size_t>(cellW) * cellH * 4, 0);
    for (int cy = 0; cy < cellH; ++cy) {
        const int py = cy - border_;
        if (!mipmapped_ && (py < 0 || py >= height)) continue;
        const int sy = std::clamp(py, 0, height - 1);
        for (int cx = 0; cx < cellW; ++cx) {
            const int px = cx - border_;
            if (!mipmapped_ && (px < 0 || px >= width)) continue;
            const int sx = std::clamp(px, 0, width - 1);
            std::copy_n(&rgba[(static_cast<size_t>(sy) * width + sx) * 4], 4,
                        &cell.rgba[(static_cast<size_t>(cy) * cellW + cx) * 4]);
        }
    }
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0;; ++level) {
        glTexSubImage2D(GL_TEXTURE_2D, level, x >> level, y >> level, cell.width, cell.height,
                        GL_RGBA, GL_UNSIGNED_BYTE, cell.rgba.data());
        if (!mipmapped_ || level == kLevels) break;
        cell = HalveImage(cell);
    }

    Placement p;
    p.id = id_;
    p.width = width;
    p.height = height;
    p.uvScale = {static_cast<float>(width) / width_, static_cast<float>(height) / height_};
    // Rows are stored top first; v counts up from the bottom of the picture.
    p.uvOffset = {static_cast<float>(x + border_) / width_,
                  1.f - static_cast<float>(y + border_ + height) / height_};
    return p;
}

}  // namespace engine::render
