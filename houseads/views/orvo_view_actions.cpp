/*
 * Shared steps of the house-ad views, as free functions that keep no state of their own. A view
 * fills its labels, pictures and rating, binds its button and reports the display; a press then
 * opens the store link and reports the click. Widgets passed in may be empty and are skipped, and
 * the reports are skipped when there is no mediation instance.
 */
#include "houseads/views/orvo_view_actions.h"

#include "houseads/views/orvo_utils.h"
#include "mediation/adloom.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services/url_opener.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_rect.h"

namespace Quillmark::OrvoAds {

void ShowAppRating(const engine::Ref<engine::ui::Image>& stars,
                   const engine::Ref<engine::ui::Text>& label) {
    // Both values are drawn before the widgets are checked, so a missing widget does not change
    // how many random draws a fill takes.
    const float fill = OrvoUtils::GetAppRatingFill();
    const std::string value = OrvoUtils::GetAppRatingValue();
    if (stars) stars->SetFillAmount(fill);
    if (label) label->text = value;
}

void ReportAdDisplayed(Shared::AdTypes adType, const std::string& appName) {
    if (auto* adloom = Adloom::Adloom::Instance.Get())
        adloom->CrossPromoAdDisplayed(adType, appName);
}

void OpenStoreLink(const std::string& url, Shared::AdTypes adType, const std::string& appName) {
    engine::GetService<services::UrlOpener>().Open(url);
    if (auto* adloom = Adloom::Adloom::Instance.Get()) adloom->CrossPromoAdClicked(adType, appName);
}

void BindButton(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

engine::ui::UIRect* ViewRectOf(engine::GameObject* viewObject) {
    if (!viewObject) return nullptr;
    // Only direct children are searched, in their order; a rectangle nested deeper is not found
    // and the caller gets null.
    for (engine::Transform* child : viewObject->transform()->children())
        if (auto* rect = child->gameObject()->GetComponent<engine::ui::UIRect>()) return rect;
    return nullptr;
}

void PlaceAtScreenPoint(engine::ui::UIRect& rect, float x, float y) {
    engine::GameObject* object = rect.gameObject();
    engine::Transform* parent = object->transform()->parent();
    const engine::ui::Rect area = parent ? engine::ui::ScreenRectOf(parent->gameObject())
                                         : engine::ui::Rect{0, 0, float(engine::Screen::width()),
                                                            float(engine::Screen::height())};
    const float scale = engine::ui::ScaleFactorOf(object);
    // Where the pivot sits with no offset: the anchors' span interpolated at the pivot.
    const glm::vec2 lo = area.min() + area.size() * rect.anchorMin;
    const glm::vec2 hi = area.min() + area.size() * rect.anchorMax;
    // With an area of 1000 by 2000 at the origin and both anchors and the pivot at 0.5, this is
    // (500, 1000); the point (700, 1000) at scale 2 then gives an offset of (100, 0).
    const glm::vec2 reference = lo + (hi - lo) * rect.pivot;
    rect.anchoredPosition = (glm::vec2(x, y) - reference) / (scale > 0 ? scale : 1.f);
    // glm takes w first, so this is the identity rotation: the frame stands upright whatever its
    // template had.
    object->transform()->SetRotation(glm::quat(1, 0, 0, 0));
}

void SetLabel(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void SetPicture(const engine::Ref<engine::ui::RawImage>& image, Texture texture) {
    if (image) image->texture = std::move(texture);
}

}  // namespace Quillmark::OrvoAds
