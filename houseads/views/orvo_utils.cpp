#include "houseads/views/orvo_utils.h"

#include <cmath>
#include <cstdio>

#include "platform/core/random.h"

namespace Quillmark::OrvoAds {

float OrvoUtils::GetAppRatingFill() {
    return engine::Random::Range(0.85f, 0.95f);
}

std::string OrvoUtils::GetAppRatingValue() {
    return FormatRatingValue(engine::Random::Range(1000, 100000));
}

std::string OrvoUtils::FormatRatingValue(int n) {
    // Thousands truncated toward zero to one decimal, computed in this order.
    const double v = std::trunc(static_cast<double>(n) / 1000.0 * 10.0) / 10.0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "(%.1fK)", v);
    return buffer;
}

}  // namespace Quillmark::OrvoAds
