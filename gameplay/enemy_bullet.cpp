/*
 * Carries the enemy leader's shot to its end, by a contact or by a lost flight. BackToPool resets
 * the bullet, then either sends the leader off and calls MoveTeam, or opens the player's turn and
 * lets the leader move again.
 */
#include "gameplay/enemy_bullet.h"

#include "gameplay/ai.h"
#include "gameplay/app_controller.h"
#include "gameplay/bullet_contact.h"
#include "gameplay/shot_feedback.h"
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
    if (ShotIsLost(flight, bounds, transform()->position())) BackToPool();
}

void EnemyBullet::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !gameObject()->activeInHierarchy()) return;
    ResolveBulletContact(collision, gameObject(), rb.Get(), gameController.Get(), power,
                         [this] { BackToPool(); });
}

void EnemyBullet::BackToPool() {
    power = BulletPower;
    // Without this the next shot would inherit the time: after 9 s in the air, a following one
    // would be lost 6 s in.
    flight = 0;
    if (rb) rb->SetVelocity(glm::vec3(0.f));
    transform()->SetLocalPosition(glm::vec3(0.f));
    // A half turn about the vertical axis, so the bullet rests facing backwards relative to its
    // parent.
    transform()->SetLocalRotation(glm::normalize(glm::quat(0.f, 0.f, 1.f, 0.f)));
    gameObject()->SetActive(false);
    if (AiScript && AiScript->bot) AiScript->bot->SetIsStopped(false);
    if (gameController && gameController->EnemyTeamSize <= 0) {
        if (AiScript) {
            ShotFeedback::Get().leaderLeaves.Invoke(AiScript->gameObject());
            AiScript->gameObject()->SetActive(false);
        }
        gameController->MoveTeam();
    } else {
        if (player) player->PlayerTurn();
        if (AiScript) AiScript->CallRandomMove();
    }
}
