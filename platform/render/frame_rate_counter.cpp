/*
 * Counts frames against unscaled time, so the game's time scale does not distort the rate, and
 * writes each interval's average to a Text. The mode and this component's active state decide
 * together whether that Text is shown.
 */
#include "platform/render/frame_rate_counter.h"

#include <cmath>
#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace engine {

ui::Text* FrameRateCounter::Label() const {
    if (ui::Text* t = label.Get()) return t;
    return GetComponent<ui::Text>();
}

void FrameRateCounter::SetMode(Mode mode) {
    mode_ = mode;
    Show();
}

void FrameRateCounter::Awake() {
    Show();
}

void FrameRateCounter::OnEnable() {
    Show();
}

void FrameRateCounter::OnDisable() {
    if (ui::Text* t = Label()) t->SetEnabled(false);
}

void FrameRateCounter::Show() {
    ui::Text* t = Label();
    if (!t) return;
    t->SetEnabled(mode_ == Mode::Normal && isActiveAndEnabled());
    // Only an empty label is filled here; other text stays until the first average is ready.
    if (t->text.empty()) t->text = Format(fps_);
}

void FrameRateCounter::Update() {
    if (mode_ == Mode::Off) return;
    elapsed_ += Time::unscaledDeltaTime();
    ++frames_;
    if (elapsed_ < updateInterval) return;
    // For example, 30 frames in 0.5 s give 60.
    fps_ = static_cast<float>(frames_) / elapsed_;
    elapsed_ = 0;
    frames_ = 0;
    if (ui::Text* t = Label()) t->text = Format(fps_);
}

std::string FrameRateCounter::Format(float fps) {
    char buf[32];
    const float ms = fps > 0 ? 1000.f / fps : 0.f;
    // A rate of 60 reads "60 FPS (16.7 ms)"; an infinite one, from zero elapsed time, reads as 0.
    std::snprintf(buf, sizeof buf, "%.0f FPS (%.1f ms)", std::isfinite(fps) ? fps : 0.f, ms);
    return buf;
}

}  // namespace engine
