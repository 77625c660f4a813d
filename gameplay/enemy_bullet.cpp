#include "gameplay/enemy_bullet.h"

#include "gameplay/ai.h"
#include "gameplay/app_controller.h"
#include "gameplay/layers.h"
#include "gameplay/sound.h"
#include "gameplay/touch_controller.h"
#include "platform/navigation/nav_mesh_agent.h"

using namespace engine;

void EnemyBullet::Start() {
    rb.Reset(GetComponent<Rigidbody>());
    power = BulletPower;
    if (GameObject* touch = GameObject::Find("TouchControl"))
        if (auto* tc = touch->GetComponent<TouchController>()) player = tc->player;
    gameController.Reset(FindObjectOfType<AppController>());
}

void EnemyBullet::Update() {
    flight += Time::deltaTime();
    if (flight > bounds.maxFlightSeconds || bounds.Outside(transform()->position())) BackToPool();
}

void EnemyBullet::OnCollisionEnter(const Collision& collision) {
    GameObject* o = collision.gameObject;
    if (!o || !gameObject()->activeInHierarchy()) return;
    if (o->CompareTag(GameTags::Bounce)) {
        PlayGameplaySound(Quillmark::Shared::SoundType::BulletHit);
        power -= 1.f;
        if (rb) rb->SetVelocity(rb->velocity() * 1.01f);
        if (power > 0) return;
        BackToPool();
    } else if (o->CompareTag(GameTags::PlayerTeam)) {
        if (gameController) {
            gameController->PlayerTeamSize -= 1;
            gameController->checkGameStatus();
        }
        BackToPool();
        o->SetActive(false);
    } else if (o->CompareTag(GameTags::Player)) {
        BackToPool();
    } else if (o->CompareTag(GameTags::Enemy)) {
        o->SetActive(false);
        if (gameController) {
            gameController->EnemyTeamSize -= 1;
            gameController->checkGameStatus();
        }
        BackToPool();
    }
}

void EnemyBullet::BackToPool() {
    power = BulletPower;
    flight = 0;
    if (rb) rb->SetVelocity(glm::vec3(0.f));
    transform()->SetLocalPosition(glm::vec3(0.f));
    transform()->SetLocalRotation(glm::normalize(glm::quat(0.f, 0.f, 1.f, 0.f)));
    gameObject()->SetActive(false);
    if (AiScript && AiScript->bot) AiScript->bot->SetIsStopped(false);
    if (gameController && gameController->EnemyTeamSize <= 0) {
        if (AiScript) AiScript->gameObject()->SetActive(false);
        gameController->MoveTeam();
    } else {
        if (player) player->PlayerTurn();
        if (AiScript) AiScript->CallRandomMove();
    }
}
