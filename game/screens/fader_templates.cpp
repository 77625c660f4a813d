/*
 * Registers the two fader templates and the animator controller they share. A fader is a canvas
 * with one full-screen image whose opacity is written by the clips of a small state machine:
 * Clear, then FadeOut on one trigger, FadeIn on the other, and back to Clear by itself. Each clip
 * reaches the image through a setter made by CoverSetter, which looks up the child "Cover" by
 * name, so that name has to stay the same in both places.
 */
#include "game/screens/fader_templates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "game/screens/ui_theme.h"
#include "kit/scenes/fade_events.h"
#include "kit/scenes/fade_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controllers.h"
#include "platform/core/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sorting_order.h"
#include "platform/ui/ui_factory.h"

using namespace engine;
using Quillmark::Lumora::Generic::FadeEvents;
using Quillmark::Lumora::Generic::FadeSystem;

namespace screens {
namespace {

enum class Cover { Clear, Darken, Lighten };

// Sets the cover's opacity. While it moves it takes the pointer; a fade-out never makes it
// lighter, so one that interrupts a fade-in goes on from where the cover is.
ValueClip::Setter CoverSetter(Cover kind) {
    return [kind](GameObject& fader, float alpha) {
        Transform* cover = fader.transform()->Find("Cover");
        auto* image = cover ? cover->gameObject()->GetComponent<ui::Image>() : nullptr;
        if (!image) return;
        // If a fade-in is interrupted at 0.6, the fade-out clip starts again at 0, but the cover
        // stays at 0.6 until the clip has passed that value and then rises with it to 1.
        image->color.a = kind == Cover::Darken ? std::max(image->color.a, alpha) : alpha;
        // A clear cover is still there at full size, so it has to let the pointer through or it
        // would block the whole screen.
        image->raycastTarget = kind != Cover::Clear;
    };
}

std::shared_ptr<AnimatorController> BuildController() {
    auto c = std::make_shared<AnimatorController>(kFaderController);
    c->AddTrigger(FadeSystem::kFadeOut).AddTrigger(FadeSystem::kFadeIn);
    c->AddState("Clear",
                std::make_shared<ValueClip>("Clear", 0.f, 0.f, 0.f, CoverSetter(Cover::Clear)));
    auto out = std::make_shared<ValueClip>("FadeOut", kFadeOutSeconds, 0.f, 1.f,
                                           CoverSetter(Cover::Darken));
    out->AddEvent(1.f, FadeEvents::kFadeCompleted);
    c->AddState("FadeOut", out);
    c->AddState("FadeIn", std::make_shared<ValueClip>("FadeIn", kFadeInSeconds, 1.f, 0.f,
                                                      CoverSetter(Cover::Lighten)));
    c->AddTransition("Clear", "FadeOut", {{FadeSystem::kFadeOut}});
    // A new request while uncovering covers the screen again.
    c->AddTransition("FadeIn", "FadeOut", {{FadeSystem::kFadeOut}});
    // This is the one way out of FadeOut, so the screen stays covered after the clip has ended
    // until "FadeIn" is triggered.
    c->AddTransition("FadeOut", "FadeIn", {{FadeSystem::kFadeIn}});
    // No trigger is needed here: the end of the clip leads to Clear, which releases the pointer.
    c->AddTransition("FadeIn", "Clear", {}, 1.f);
    // A stray "FadeIn" while clear is used up here rather than cutting the next fade-out short.
    c->AddTransition("Clear", "Clear", {{FadeSystem::kFadeIn}});
    return c;
}

GameObject* BuildFader(const std::string& name, glm::vec2 referenceResolution) {
    GameObject* root = GameObject::Create(name);
    root->SetLayer(5);
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->referenceResolution = referenceResolution;
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = ui::SortingOrder::kFader;
    // Starting at zero opacity keeps a new fader from flashing the backdrop colour before its
    // animator first runs.
    ui::Color clear = theme::kBackdrop;
    clear.a = 0;
    ui::Image* cover = ui::CreateImage(root, "Cover", ui::Inset(0), {.color = clear});
    cover->raycastTarget = false;
    auto* animator = root->AddComponent<Animator>();
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    animator->SetController(AnimatorControllers::Load(kFaderController));
    root->AddComponent<FadeEvents>();
    return root;
}

}  // namespace

void RegisterFaderTemplates() {
    // BuildFader loads the controller by this name, so it must be registered before a fader is
    // made.
    AnimatorControllers::Register(kFaderController, BuildController);
    Resources::RegisterTemplate(FadeSystem::kLandscapeTemplate, [] {
        return BuildFader("Fader (Landscape)", {960.f, 540.f});
    });
    Resources::RegisterTemplate(FadeSystem::kPortraitTemplate, [] {
        return BuildFader("Fader (Portrait)", {540.f, 960.f});
    });
}

}  // namespace screens
