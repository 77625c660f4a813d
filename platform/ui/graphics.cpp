/*
 * Computes the widgets' screen rectangle, readable text and fill fraction on request.
 */
#include "platform/ui/graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rich_text.h"
#include "platform/ui/ui_rect.h"

namespace engine::ui {

Rect Graphic::ScreenRect() const {
    return ScreenRectOf(gameObject());
}

std::string Text::PlainText() const {
    return supportRichText ? StripRichText(text) : text;
}

void Image::SetFillAmount(float amount) {
    // std::clamp would hand NaN back unchanged, so it is caught first.
    fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
}

}  // namespace engine::ui
