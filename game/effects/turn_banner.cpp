/*
 * Each frame Update asks Current whose turn it is, calls Show when that changes, and then derives
 * the banner's opacity and height from its age. Finish stops the polling, while Show still works
 * for the outcome.
 */
#include "game/effects/turn_banner.h"

#include <algorithm>

#include "gameplay/ai.h"

using namespace engine;

namespace {
const ui::Color kPlayerColor{0.3f, 0.78f, 0.42f, 1.f};
const ui::Color kEnemyColor{0.92f, 0.32f, 0.3f, 1.f};
constexpr float kIn = 0.18f, kOut = 0.3f;
}  // namespace

// Applies the hidden state at once, before the first regular update.
void TurnBanner::Start() {
    Update();
}

TurnBanner::Turn TurnBanner::Current() const {
    if (!level || level->EnemyTeamSize <= 0 || level->gameIsWin || level->gameIsLoose)
        return Turn::None;
    GameObject* leader = level->EnemyLeader();
    // Looks the component up again only when the leader is a different object.
    if (leader && (!ai_ || ai_->gameObject() != leader)) ai_.Reset(leader->GetComponent<Ai>());
    if (leader && leader->activeInHierarchy() && ai_ && ai_->bot && ai_->bot->isStopped())
        return Turn::Enemy;
    PlayerController* pc = touch ? touch->player.Get() : nullptr;
    if (pc && pc->isPlayerTurn && !pc->isFiring) return Turn::Player;
    return Turn::None;
}

void TurnBanner::Show(const std::string& words, const ui::Color& color, float hold) {
    words_ = words;
    color_ = color;
    // Finish must come before the outcome's Show, because it decides whether the slide-in is
    // skipped.
    hold_ = hold;
    // The outcome of a level is there at once; turns slide in.
    age_ = finished_ ? kIn : 0;
}

void TurnBanner::Update() {
    if (!finished_) {
        const Turn now = Current();
        if (now != last_ && now != Turn::None) {
            if (now == Turn::Player) Show("YOUR TURN", kPlayerColor, holdSeconds);
            if (now == Turn::Enemy) Show("ENEMY TURN", kEnemyColor, holdSeconds);
        }
        // None is remembered too, so the same side is announced again after a pause.
        last_ = now;
    }
    float alpha = 0, drop = 0;
    if (age_ >= 0) {
        // With the default hold a turn lasts 0.18 + 1.1 + 0.3 = 1.58 seconds; afterwards an age of
        // -1 means hidden.
        const float t = age_;
        age_ += Time::deltaTime();
        if (t < kIn) {
            alpha = t / kIn;
            drop = (1.f - alpha) * 30.f;
        } else if (t < kIn + hold_) {
            alpha = 1;
        } else if (t < kIn + hold_ + kOut) {
            alpha = 1.f - (t - kIn - hold_) / kOut;
        } else {
            age_ = -1;
        }
    }
    if (text) {
        text->text = words_;
        text->color = {1, 1, 1, alpha};
    }
    if (back) {
        back->color = {glm::vec3(color_), 0.92f * alpha};
        // Slides down into its slot from a little above.
        if (auto* rect = back->GetComponent<ui::UIRect>()) rect->anchoredPosition.y = drop;
    }
}
