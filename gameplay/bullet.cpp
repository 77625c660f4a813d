#include "gameplay/bullet.h"

#include "gameplay/ai.h"
#include "gameplay/app_controller.h"
#include "gameplay/layers.h"
#include "gameplay/sound.h"

using namespace engine;

void Bullet::Start() {
    power = BulletPower;
    Enemy.Reset(FindObjectOfType<Ai>());
    gameController.Reset(FindObjectOfType<AppController>());
}

void Bullet::Update() {
    flight += Time::deltaTime();
    if (flight > bounds.maxFlightSeconds || bounds.Outside(transform()->position())) BackToPool();
}

void Bullet::OnCollisionEnter(const Collision& collision) {
    GameObject* o = collision.gameObject;
    if (!o || !gameObject()->activeInHierarchy()) return;
    if (o->CompareTag(GameTags::Bounce)) {
        PlayGameplaySound(Quillmark::Shared::SoundType::BulletHit);
        power -= 1;
        if (rb) rb->SetVelocity(rb->velocity() * 1.01f);
        if (power > 0) return;
        BackToPool();
    } else if (o->CompareTag(GameTags::Player)) {
        BackToPool();
    } else if (o->CompareTag(GameTags::PlayerTeam)) {
        if (gameController) {
            gameController->PlayerTeamSize -= 1;
            gameController->checkGameStatus();
        }
        BackToPool();
        o->SetActive(false);
    } else if (o->CompareTag(GameTags::Enemy)) {
        o->SetActive(false);
        if (gameController) {
            gameController->EnemyTeamSize -= 1;
            gameController->checkGameStatus();
        }
        BackToPool();
    }
}

void Bullet::BackToPool() {
    power = BulletPower;
    flight = 0;
    if (rb) rb->SetVelocity(glm::vec3(0.f));
    transform()->SetLocalPosition(glm::vec3(0.f));
    transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    gameObject()->SetActive(false);
    if (player) player->isFiring = false;
    if (gameController && gameController->EnemyTeamSize <= 0) {
        if (Enemy) Enemy->gameObject()->SetActive(false);
        gameController->MoveTeam();
    } else if (Enemy) {
        Enemy->AiShoot();
    }
    if (gameController) gameController->turnOFFPowerUp();
}
