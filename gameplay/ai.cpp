#include "gameplay/ai.h"

#include "gameplay/shot_feedback.h"
#include "gameplay/sound.h"
#include "gameplay/touch_controller.h"
#include "platform/navigation/nav_mesh.h"

using namespace engine;

void Ai::OnEnable() {
    bot.Reset(GetComponent<NavMeshAgent>());
    if (GameObject* touch = GameObject::Find("TouchControl"))
        if (auto* tc = touch->GetComponent<TouchController>()) player = tc->player;
    if (player && player->Bullet) playerBullet.Reset(player->Bullet->gameObject());
    Invoke([this] { CallRandomMove(); }, 0.5f);
}

void Ai::OnDisable() {
    // Delayed calls outlive deactivation; a wander step due now would ask an inactive agent.
    CancelInvoke();
}

void Ai::Update() {
    if (!isMovingRandomly || !bot || bot->remainingDistance() >= 0.2f) return;
    if (anim) anim->SetBool("isRuning", false);
    isMovingRandomly = false;
    transform()->SetRotation(Transform::Euler({0, 180, 0}));
    if (player && !player->isFiring) Invoke([this] { CallRandomMove(); }, 1.f);
    if (playerBullet && playerBullet->activeInHierarchy()) CatchPlayerBullet();
}

void Ai::CallRandomMove() {
    MoveRandomly();
    if (bot) bot->SetDestination(movePos);
    if (anim) anim->SetBool("isRuning", true);
}

void Ai::MoveRandomly() {
    // Bounded search: a rectangle that the mesh does not reach keeps the leader where it is.
    const glm::vec3 here = transform()->position();
    glm::vec3 chosen = here;
    for (int i = 0; i < kMaxWanderTries; ++i) {
        const glm::vec3 candidate = Random::InsideUnitSphere() * walkRadius + here;
        NavMeshHit hit;
        if (!NavMesh::Current().SamplePosition(candidate, walkRadius, 1, hit)) continue;
        const glm::vec3 p = hit.position;
        if (p.x > xMinPos && p.x < xMaxPos && p.z > zMinPos && p.z < zMaxPos) {
            chosen = p;
            break;
        }
    }
    isMovingRandomly = true;
    movePos = chosen;
}

void Ai::CatchPlayerBullet() {
    // In the ground plane: the bullet flies at muzzle height, and a leader tilted towards it
    // would fire its next shot into the floor, losing speed in the plane.
    const glm::vec3 here = transform()->position();
    glm::vec3 target = playerBullet->transform()->position();
    target.y = here.y;
    const glm::vec3 d = target - here;
    const float step = Time::deltaTime() * moveSpeed;
    const float len = glm::length(d);
    transform()->SetPosition(len <= step || len == 0 ? target : here + d / len * step);
    if (len > 1e-6f) transform()->LookAt(target);
}

void Ai::AiShoot() {
    if (rotatorAnim) rotatorAnim->SetEnabled(true);
    isMovingRandomly = false;
    if (bot) bot->SetIsStopped(true);
    if (anim) anim->SetBool("isRuning", false);
    CancelInvoke();  // a wander step still pending would walk off while aiming
    Invoke([this] { Shoot(); }, Random::Range(0.f, 5.f));
}

void Ai::Shoot() {
    if (rotatorAnim) rotatorAnim->SetEnabled(false);
    if (enemyBullet) {
        enemyBullet->gameObject()->SetActive(true);
        enemyBullet->SetVelocity(enemyBullet->transform()->forward() * kShotSpeed);
        ShotFeedback::Get().shot.Invoke(enemyBullet->gameObject());
    }
    PlayGameplaySound(Quillmark::Shared::SoundType::BulletShoot);
}
