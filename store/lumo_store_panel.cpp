/*
 * Wires the panel's two buttons to the store manager and the in-app controller. Both are looked up
 * at click time, so the panel may wake before either exists.
 */
#include "store/lumo_store_panel.h"

#include "kit/shared/shared_utils.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "store/lumo_in_app_controller.h"
#include "store/lumo_store_manager.h"

namespace Quillmark::Lumora::Generic {

// A button that is not set is skipped. Listeners are added without clearing earlier ones.
void Lumo_StorePanel::Awake() {
    if (engine::ui::Button* close = CloseButton.Get())
        close->onClick.Add([this] { Close(); }, static_cast<const engine::Object*>(this));
    if (engine::ui::Button* restore = RestoreButton.Get())
        restore->onClick.Add([this] { RestorePurchases(); },
                             static_cast<const engine::Object*>(this));
}

void Lumo_StorePanel::OnEnable() {
    if (!engine::ui::EventSystem::current()) gameObject()->AddComponent<engine::ui::EventSystem>();
}

// Closing through the store also restores the time scale and plays the click; without a store the
// panel just hides its own object.
void Lumo_StorePanel::Close() {
    if (Lumo_StoreManager* store = Lumo_StoreManager::Instance.Get())
        store->CloseStore();
    else
        gameObject()->SetActive(false);
}

void Lumo_StorePanel::RestorePurchases() {
    if (Lumo_InAppController* controller = Lumo_InAppController::Instance.Get())
        controller->RestorePurchases();
    else
        Shared::SharedUtils::ShowError_Lumo(
            "Lumo_InAppController is not present in the scene or it is disabled: "
            "RestorePurchases()");
}

}  // namespace Quillmark::Lumora::Generic
