/*
 * Show clears earlier toasts before it builds the new view, then hands the lifetime to the
 * component, whose Update counts it down and destroys the whole view object.
 */
#include "platform/services/toast.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/services/service_views.h"

namespace services {

engine::GameObject* Toast::Show(const std::string& text, float seconds) {
    for (Toast* old : engine::FindObjectsOfType<Toast>()) engine::Destroy(old->gameObject());
    engine::GameObject* view = BuildToastView(text);
    view->AddComponent<Toast>()->left_ = seconds;
    return view;
}

void Toast::Update() {
    left_ -= engine::Time::unscaledDeltaTime();
    if (left_ <= 0) engine::Destroy(gameObject());
}

}  // namespace services
