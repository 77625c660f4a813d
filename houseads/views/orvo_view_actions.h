#pragma once
// What every house-ad view does the same way: draw the rating, report a display, open the
// promoted game's store page and report the click, bind the download button, move its frame.
#include <functional>
#include <string>

#include "houseads/views/orvo_ad_data.h"
#include "kit/shared/enums.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class UIRect;
}

namespace Quillmark::OrvoAds {

// A fresh random star fill and count label; a missing widget is skipped.
void ShowAppRating(const engine::Ref<engine::ui::Image>& stars,
                   const engine::Ref<engine::ui::Text>& label);
// Reports the display through the mediation controller; nothing when it is not there.
void ReportAdDisplayed(Shared::AdTypes adType, const std::string& appName);
// Opens the store link through the platform, then reports the click.
void OpenStoreLink(const std::string& url, Shared::AdTypes adType, const std::string& appName);
// Makes `action` the button's only action, so a refilled view still opens its link once a press.
void BindButton(const engine::Ref<engine::ui::Button>& button, std::function<void()> action);
// The rectangle of the ad's frame: the first child of the view's object that has one (the
// view's own object is the screen canvas).
engine::ui::UIRect* ViewRectOf(engine::GameObject* viewObject);
// Puts the rectangle's pivot at a point of the screen (pixels from its bottom-left corner).
void PlaceAtScreenPoint(engine::ui::UIRect& rect, float x, float y);
// The key a view's handlers on an engine event are stored under (the view as an engine object).
inline const void* HandlerKey(const engine::Object* view) {
    return view;
}
// Sets the text of a label that may be missing.
void SetLabel(const engine::Ref<engine::ui::Text>& label, const std::string& text);
void SetPicture(const engine::Ref<engine::ui::RawImage>& image, Texture texture);

}  // namespace Quillmark::OrvoAds
