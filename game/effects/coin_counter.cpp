#include "game/effects/coin_counter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/save/save_data.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

using namespace engine;
using Quillmark::Lumora::Generic::SaveData;

void CoinCounter::Start() {
    text_.Reset(GetComponent<ui::Text>());
    if (text_) baseSize_ = text_->fontSize;
}

void CoinCounter::Update() {
    if (!text_ || !SaveData::Instance) return;
    const int balance = SaveData::Instance->Coins;
    if (shown_ < 0) {
        // The level shows the balance it started with; counting starts from there.
        shown_ = text_->text.empty() ? balance : std::atoi(text_->text.c_str());
        from_ = to_ = static_cast<float>(shown_);
        elapsed_ = countSeconds;
    }
    if (static_cast<float>(balance) != to_) {
        from_ = static_cast<float>(shown_);
        to_ = static_cast<float>(balance);
        elapsed_ = 0;
    }
    if (elapsed_ >= countSeconds && shown_ == balance) return;
    elapsed_ += Time::deltaTime();
    const float t = std::clamp(elapsed_ / std::max(countSeconds, 1e-3f), 0.f, 1.f);
    shown_ = static_cast<int>(std::lround(from_ + (to_ - from_) * t));
    text_->text = std::to_string(shown_);
    text_->fontSize = baseSize_ + static_cast<int>(std::lround(4.f * std::sin(3.14159f * t)));
}
