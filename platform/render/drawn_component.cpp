/*
 * Joins the component's own switch with its object's state, checking that there is an object
 * before asking it.
 */
#include "platform/render/drawn_component.h"

#include "platform/core/game_object.h"

namespace engine {

bool DrawnComponent::isActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && gameObject() && gameObject()->activeInHierarchy();
}

}  // namespace engine
