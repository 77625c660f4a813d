#pragma once
// Base of the components the renderer only reads (meshes, lines, trails): data with an on/off
// switch and no callbacks, so the engine's frame loop never has to visit them.
#include "platform/core/component.h"

namespace engine {

class DrawnComponent : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    // Enabled, on an active object, and not destroyed: drawn.
    bool isActiveAndEnabled() const;

  private:
    bool enabled_ = true;
};

}  // namespace engine
