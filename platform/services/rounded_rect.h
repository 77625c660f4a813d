#pragma once
// The rounded shapes the services' own views are drawn from.
#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/image.h"

namespace services {

// White with rounded, smoothed corners, drawn tinted by the graphic's colour. Made at the
// screen's pixel size (`scale` pixels a unit) so the corners stay sharp.
std::shared_ptr<const engine::Image> RoundedRect(glm::vec2 units, float radiusUnits, float scale);

}  // namespace services
