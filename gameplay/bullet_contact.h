#pragma once
// The contact rules both bullets share: "Bounce" spends the budget and speeds the bullet up 1 %;
// "Player" ends the shot; "PlayerTeam" and "Enemy" take the figure out and end the shot.
#include <glm/geometric.hpp>

#include "gameplay/app_controller.h"
#include "gameplay/layers.h"
#include "gameplay/shot_feedback.h"
#include "gameplay/sound.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

// The way the bullet pushes a figure it hits: from the bullet to the figure, on the floor.
inline glm::vec3 PushOf(engine::GameObject* bullet, engine::GameObject* figure) {
    glm::vec3 d = figure->transform()->position() - bullet->transform()->position();
    d.y = 0;
    return glm::length(d) > 1e-5f ? glm::normalize(d) : glm::vec3(0, 0, 1);
}

// A figure taken out is announced while it still stands, and sounds like a hit.
inline void AnnounceFigureHit(engine::GameObject* bullet, engine::GameObject* figure) {
    ShotFeedback::Get().figureHit.Invoke(figure, PushOf(bullet, figure));
    PlayGameplaySound(Quillmark::Shared::SoundType::BulletHit);
}

template <class Power, class BackToPool>
void ResolveBulletContact(const engine::Collision& contact, engine::GameObject* bullet,
                          engine::Rigidbody* rb, AppController* level, Power& power,
                          BackToPool backToPool) {
    engine::GameObject* o = contact.gameObject;
    if (o->CompareTag(GameTags::Bounce)) {
        ShotFeedback::Get().bounce.Invoke(bullet, contact.contacts.empty()
                                                      ? bullet->transform()->position()
                                                      : contact.contacts.front().point);
        PlayGameplaySound(Quillmark::Shared::SoundType::BulletHit);
        power -= 1;
        // The velocity is already the one after the physics bounce.
        if (rb) rb->SetVelocity(rb->velocity() * 1.01f);
        if (power > 0) return;
        backToPool();
    } else if (o->CompareTag(GameTags::Player)) {
        backToPool();
    } else if (o->CompareTag(GameTags::PlayerTeam)) {
        AnnounceFigureHit(bullet, o);
        if (level) {
            level->PlayerTeamSize -= 1;
            level->checkGameStatus();
        }
        backToPool();
        o->SetActive(false);
    } else if (o->CompareTag(GameTags::Enemy)) {
        AnnounceFigureHit(bullet, o);
        o->SetActive(false);
        if (level) {
            level->EnemyTeamSize -= 1;
            level->checkGameStatus();
        }
        backToPool();
    }
}

// A shot that flies too long or leaves the arena ends.
inline bool ShotIsLost(float& flight, const BulletBounds& bounds, const glm::vec3& position) {
    flight += engine::Time::deltaTime();
    return flight > bounds.maxFlightSeconds || bounds.Outside(position);
}
