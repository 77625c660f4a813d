/*
 * Carries the player's shot to its end. Update watches for a lost flight and collisions go through
 * the shared contact rules; both finish in BackToPool, which resets the bullet and settles who
 * acts next.
 */
#include "gameplay/bullet.h"

#include "gameplay/ai.h"
#include "gameplay/app_controller.h"
#include "gameplay/bullet_contact.h"
#include "gameplay/shot_feedback.h"

using namespace engine;

void Bullet::Start() {
    power = BulletPower;
    Enemy.Reset(FindObjectOfType<Ai>());
    gameController.Reset(FindObjectOfType<AppController>());
}

void Bullet::Update() {
    if (ShotIsLost(flight, bounds, transform()->position())) BackToPool();
}

void Bullet::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !gameObject()->activeInHierarchy()) return;
    // power is passed by reference, so with a budget of 3 two bounces fly on and the third ends
    // the shot.
    ResolveBulletContact(collision, gameObject(), rb.Get(), gameController.Get(), power,
                         [this] { BackToPool(); });
}

void Bullet::BackToPool() {
    power = BulletPower;
    flight = 0;
    if (rb) rb->SetVelocity(glm::vec3(0.f));
    transform()->SetLocalPosition(glm::vec3(0.f));
    transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    gameObject()->SetActive(false);
    // Shoot stays blocked after this until PlayerTurn reopens the turn.
    if (player) player->isFiring = false;
    // An enemy hit lowers EnemyTeamSize before calling here, so the last one is already counted.
    if (gameController && gameController->EnemyTeamSize <= 0) {
        if (Enemy) {
            ShotFeedback::Get().leaderLeaves.Invoke(Enemy->gameObject());
            Enemy->gameObject()->SetActive(false);
        }
        gameController->MoveTeam();
    } else if (Enemy) {
        Enemy->AiShoot();
    }
    if (gameController) gameController->turnOFFPowerUp();
}
