#pragma once
// The contact rules both bullets share: "Bounce" spends the budget and speeds the bullet up 1 %;
// "Player" ends the shot; "PlayerTeam" and "Enemy" take the figure out and end the shot.
#include "gameplay/app_controller.h"
#include "gameplay/layers.h"
#include "gameplay/sound.h"
#include "platform/physics/rigidbody.h"

template <class Power, class BackToPool>
void ResolveBulletContact(engine::GameObject* o, engine::Rigidbody* rb, AppController* level,
                          Power& power, BackToPool backToPool) {
    if (o->CompareTag(GameTags::Bounce)) {
        PlayGameplaySound(Quillmark::Shared::SoundType::BulletHit);
        power -= 1;
        // The velocity is already the one after the physics bounce.
        if (rb) rb->SetVelocity(rb->velocity() * 1.01f);
        if (power > 0) return;
        backToPool();
    } else if (o->CompareTag(GameTags::Player)) {
        backToPool();
    } else if (o->CompareTag(GameTags::PlayerTeam)) {
        if (level) {
            level->PlayerTeamSize -= 1;
            level->checkGameStatus();
        }
        backToPool();
        o->SetActive(false);
    } else if (o->CompareTag(GameTags::Enemy)) {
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
