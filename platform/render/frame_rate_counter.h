#pragma once
// The on-screen frame-rate counter: frames per second of real time, averaged over half a
// second, shown in a Text. Off hides the text; Normal shows it. Release builds switch it off.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphics.h"

namespace engine {

class FrameRateCounter : public Behaviour {
  public:
    enum class Mode { Off, Normal };

    // Where the figure is written; the Text on the same object when left empty.
    Ref<ui::Text> label;
    float updateInterval = 0.5f;  // seconds of real time per average

    Mode mode() const { return mode_; }
    void SetMode(Mode mode);
    float framesPerSecond() const { return fps_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnEnable() override;

    // The text shown for a rate.
    static std::string Format(float fps);

  private:
    ui::Text* Label() const;
    void Show();

    Mode mode_ = Mode::Normal;
    float fps_ = 0;
    float elapsed_ = 0;
    int frames_ = 0;
};

}  // namespace engine
