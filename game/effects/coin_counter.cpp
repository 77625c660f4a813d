/*
 * Compares the saved balance with the last one seen on every frame and rewrites the label. The win
 * signal only raises a flag; the next rise in the balance uses it up and starts the count, so the
 * win has to be announced before Update sees the new coins.
 */
#include "game/effects/coin_counter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/shot_feedback.h"
#include "kit/save/save_data.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

using namespace engine;
using Quillmark::Lumora::Generic::SaveData;

void CoinCounter::OnEnable() {
    ShotFeedback::Get().won.Add([this] { countNextGain_ = true; }, this);
}

void CoinCounter::OnDisable() {
    ShotFeedback::Get().won.Remove(this);
}

void CoinCounter::Start() {
    if (!label) label.Reset(GetComponent<ui::Text>());
    if (label) baseSize_ = label->fontSize;
}

void CoinCounter::Update() {
    ui::Text* text = label.Get();
    if (!text || !SaveData::Instance) return;
    const int balance = SaveData::Instance->Coins;
    // The first balance seen is shown as it is, so loading a save neither counts nor pops.
    if (!started_) {
        started_ = true;
        shown_ = target_ = balance;
        text->text = std::to_string(shown_);
    }
    if (balance != target_) {
        if (balance > shown_ && countNextGain_) {
            countNextGain_ = false;
            counting_ = true;
            // Counting starts from the figure on screen, so a win during a running count carries
            // on without a jump.
            from_ = static_cast<float>(shown_);
            elapsed_ = 0;
        } else {
            if (balance > shown_) pop_ = 1;
            counting_ = false;
            shown_ = balance;
        }
        target_ = balance;
    }
    float swell = 0;
    if (counting_) {
        elapsed_ += Time::deltaTime();
        const float t = std::clamp(elapsed_ / std::max(countSeconds, 1e-3f), 0.f, 1.f);
        // From 100 to 150 over 0.8 seconds, the label reads 125 after 0.4, when the swell peaks at
        // 4. At t = 1 it lands exactly on the target.
        shown_ = static_cast<int>(std::lround(from_ + (static_cast<float>(target_) - from_) * t));
        swell = 4.f * std::sin(3.14159f * t);
        counting_ = t < 1.f;
    }
    // The pop runs on unscaled time, so it fades at the same pace when game time is slowed; the
    // count follows game time.
    pop_ = std::max(0.f, pop_ - Time::unscaledDeltaTime() / kPopSeconds);
    text->text = std::to_string(shown_);
    text->fontSize = baseSize_ + static_cast<int>(std::lround(swell + 0.35f * baseSize_ * pop_));
}
