#pragma once
// The store panel's own buttons: close, and restore purchases (whose button makes its own
// click sound). The panel outlives scene loads
// with its store, so when it opens over a scene that has no event system it brings one, and a
// player is never left in front of a store that cannot be closed.
#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace Quillmark::Lumora::Generic {

class Lumo_StorePanel : public engine::Behaviour {
  public:
    // Set by the scene author.
    engine::Ref<engine::ui::Button> CloseButton;
    engine::Ref<engine::ui::Button> RestoreButton;

    void Awake() override;
    void OnEnable() override;

    void Close();
    void RestorePurchases();
};

}  // namespace Quillmark::Lumora::Generic
