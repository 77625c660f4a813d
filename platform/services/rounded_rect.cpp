/*
 * Draws a white rectangle whose alpha channel alone carries the rounded shape, computed pixel by
 * pixel after converting the size and radius to pixels.
 */
#include "platform/services/rounded_rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace services {

std::shared_ptr<const engine::Image> RoundedRect(glm::vec2 units, float radiusUnits, float scale) {
    auto image = std::make_shared<engine::Image>();
    const int w = std::max(1, static_cast<int>(std::lround(units.x * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(units.y * scale)));
    // Capped at half of each side, so opposite corners never overlap.
    const float r = std::min({radiusUnits * scale, w / 2.f, h / 2.f});
    image->width = w;
    image->height = h;
    image->rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance past the corner's circle, measured from pixel centres.
            const float px = x + 0.5f, py = y + 0.5f;
            const float dx = std::max({r - px, px - (w - r), 0.f});
            const float dy = std::max({r - py, py - (h - r), 0.f});
            // The half-pixel offset smooths the rim: with r = 10, a distance of 9.5 gives full
            // alpha, 10 gives 128 and 10.5 gives 0.
            const float coverage = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
            image->rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(coverage * 255));
        }
    return image;
}

}  // namespace services
