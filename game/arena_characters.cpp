#include "game/arena_characters.h"

#include <string>

#include "game/arena_objects.h"
#include "gameplay/ai.h"
#include "gameplay/bullet.h"
#include "gameplay/enemy_bullet.h"
#include "gameplay/layers.h"
#include "gameplay/player_controller.h"
#include "gameplay/power_up_controller.h"
#include "gameplay/raycast_reflection.h"
#include "platform/animation/animator_controllers.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;
using namespace arena;

namespace {

// A figure of either team: a capsule body with a bobbing visual child that carries its animator.
GameObject* Figure(const std::string& name, const ArenaConfig& c, const glm::vec3& colour,
                   const char* tag) {
    GameObject* f = GameObject::Create(name);
    f->SetTag(tag);
    auto* capsule = f->AddComponent<CapsuleCollider>();
    capsule->radius = c.FigureRadius;
    capsule->height = c.FigureHeight;
    capsule->center = {0, c.FigureHeight / 2, 0};
    GameObject* body = MakeObject("Body", f->transform());
    Look(body, PrimitiveMesh::Capsule, {c.FigureRadius * 2, c.FigureHeight, c.FigureRadius * 2},
         Rgba(colour), {0, c.FigureHeight / 2, 0});
    body->AddComponent<Animator>()->SetController(AnimatorControllers::Load("Animation/1"));
    return f;
}

GameObject* BulletObject(const std::string& name, Transform* muzzle, const ArenaConfig& c,
                         const glm::vec3& colour) {
    GameObject* b = MakeObject(name, muzzle);
    b->SetLayer(GameLayers::Bullet);
    auto* rb = b->AddComponent<Rigidbody>();
    rb->mass = 0.05f;
    rb->useGravity = false;
    rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
    auto* sphere = b->AddComponent<SphereCollider>();
    sphere->radius = c.BulletRadius;
    sphere->sharedMaterial = Bouncy();
    // Drawn larger than it collides, so a shot is easy to follow on a phone.
    Look(b, PrimitiveMesh::Sphere, glm::vec3(c.BulletRadius * 4),
         Rgba(glm::mix(colour, glm::vec3(1.f), 0.35f)));
    b->GetComponent<MeshRenderer>()->emission = 1;
    return b;
}

BulletBounds BoundsFor(const ArenaConfig& c) {
    BulletBounds b;
    const float margin = 3;
    b.min = {c.Floor.MinX - margin, -10, c.Floor.MinZ - c.FinishDepth - margin};
    b.max = {c.Floor.MaxX + margin, 10, c.Floor.MaxZ + margin};
    b.maxFlightSeconds = c.MaxFlightSeconds;
    return b;
}

}  // namespace

GameObject* BuildPlayerCharacter(int index, const ArenaConfig& c) {
    const CharacterLook& look = c.Characters[index];
    GameObject* root = MakeObject("Player" + std::to_string(index), nullptr, c.PlayerStart);
    root->SetLayer(GameLayers::PlayerBody);
    AddBody(root, 5);
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->speed = c.RunnerSpeed;
    root->AddComponent<Animator>()->SetController(AnimatorControllers::Load("Animation/AimSwing"));

    GameObject* ch = MakeObject("Character", root->transform());
    ch->SetTag(GameTags::Player);
    ch->SetLayer(GameLayers::PlayerBody);
    auto* capsule = ch->AddComponent<CapsuleCollider>();
    capsule->radius = c.FigureRadius * 1.1f;
    capsule->height = c.FigureHeight * 1.1f;
    capsule->center = {0, c.FigureHeight * 0.55f, 0};
    Look(ch, PrimitiveMesh::Capsule,
         {c.FigureRadius * 2.2f, c.FigureHeight * 1.1f, c.FigureRadius * 2.2f}, Rgba(look.Colour),
         {0, c.FigureHeight * 0.55f, 0});
    // The character's own animator only bobs: a lean would leak into the heading that steering
    // derives from the character's rotation.
    ch->AddComponent<Animator>()->SetController(AnimatorControllers::Load("Animation/PlayerBody"));
    auto* pc = ch->AddComponent<PlayerController>();
    pc->MoveSpeed = c.MoveSpeed;
    pc->RotationSpeed = c.RotationSpeed;
    pc->bulletSpeed = c.BulletSpeed;

    GameObject* muzzle =
        MakeObject("Muzzle", ch->transform(),
                   {0, c.FigureHeight * 0.6f, c.FigureRadius * 1.1f + c.BulletRadius + 0.12f});
    auto* line = muzzle->AddComponent<LineRenderer>();
    line->width = 0.08f;
    line->color = {1, 1, 1, 0.85f};
    auto* preview = muzzle->AddComponent<RaycastReflection>();
    preview->nReflections = c.PreviewReflections;
    preview->distance = c.PreviewDistance;
    preview->layerMask = 1 << GameLayers::Wall;
    preview->player.Reset(pc);

    GameObject* bulletObj = BulletObject("Bullet", muzzle->transform(), c, look.Colour);
    auto* bullet = bulletObj->AddComponent<Bullet>();
    bullet->BulletPower = c.BulletPower;
    bullet->rb.Reset(bulletObj->GetComponent<Rigidbody>());
    bullet->player.Reset(pc);
    bullet->bounds = BoundsFor(c);
    bulletObj->SetActive(false);
    pc->Bullet.Reset(bulletObj->GetComponent<Rigidbody>());
    root->SetActive(false);
    return root;
}

GameObject* BuildEnemyLeader(int index, const ArenaConfig& c) {
    GameObject* leader = GameObject::Create("EnemyLeader" + std::to_string(index));
    AddBody(leader, 50);
    auto* capsule = leader->AddComponent<CapsuleCollider>();
    capsule->radius = c.FigureRadius * 1.15f;
    capsule->height = c.FigureHeight * 1.15f;
    capsule->center = {0, c.FigureHeight * 0.6f, 0};
    auto* agent = leader->AddComponent<NavMeshAgent>();
    agent->speed = c.EnemyAgentSpeed;
    GameObject* body = MakeObject("Body", leader->transform());
    Look(body, PrimitiveMesh::Capsule,
         {c.FigureRadius * 2.3f, c.FigureHeight * 1.15f, c.FigureRadius * 2.3f},
         Rgba(c.EnemyColour * 0.8f), {0, c.FigureHeight * 0.6f, 0});
    auto* bodyAnim = body->AddComponent<Animator>();
    bodyAnim->SetController(AnimatorControllers::Load("Animation/2"));

    GameObject* rotator = MakeObject("Rotator", leader->transform());
    auto* aim = rotator->AddComponent<Animator>();
    aim->SetController(AnimatorControllers::Load("Animation/EnemyAim"));
    // The bullet rests half a turn round on its muzzle; the muzzle is turned likewise, so the
    // shot leaves towards the player's side.
    GameObject* muzzle =
        MakeObject("Muzzle", rotator->transform(),
                   {0, c.FigureHeight * 0.6f, c.FigureRadius * 1.2f + c.BulletRadius + 0.12f});
    muzzle->transform()->SetLocalRotation(Transform::Euler({0, 180, 0}));
    muzzle->transform()->SetLocalPosition(
        {0, c.FigureHeight * 0.6f, c.FigureRadius * 1.2f + c.BulletRadius + 0.12f});
    GameObject* bulletObj = BulletObject("EnemyBullet", muzzle->transform(), c, c.EnemyColour);
    bulletObj->transform()->SetLocalRotation(Transform::Euler({0, 180, 0}));
    auto* eb = bulletObj->AddComponent<EnemyBullet>();
    eb->BulletPower = c.EnemyBulletPower;
    eb->bounds = BoundsFor(c);
    bulletObj->SetActive(false);

    auto* ai = leader->AddComponent<Ai>();
    ai->walkRadius = c.WalkRadius;
    ai->moveSpeed = c.EnemyMoveSpeed;
    ai->xMinPos = c.Wander.xMinPos;
    ai->xMaxPos = c.Wander.xMaxPos;
    ai->zMinPos = c.Wander.zMinPos;
    ai->zMaxPos = c.Wander.zMaxPos;
    ai->anim.Reset(bodyAnim);
    ai->rotatorAnim.Reset(aim);
    ai->enemyBullet.Reset(bulletObj->GetComponent<Rigidbody>());
    eb->AiScript.Reset(ai);
    return leader;
}

GameObject* BuildTeamMember(int index, const ArenaConfig& c) {
    GameObject* m =
        Figure("TeamMember" + std::to_string(index), c,
               glm::mix(c.TeamColour, c.Characters[index].Colour, 0.35f), GameTags::PlayerTeam);
    AddBody(m, 5);
    m->AddComponent<NavMeshAgent>()->speed = c.RunnerSpeed;
    return m;
}

GameObject* BuildEnemyMember(int index, const ArenaConfig& c) {
    (void)index;
    return Figure("EnemyMember", c, c.EnemyColour, GameTags::Enemy);
}

GameObject* BuildPowerUp(const ArenaConfig&) {
    GameObject* p = GameObject::Create("PowerUp");
    auto* sphere = p->AddComponent<SphereCollider>();
    sphere->radius = 0.6f;
    sphere->isTrigger = true;
    Look(p, PrimitiveMesh::Sphere, glm::vec3(0.7f), {0.3f, 1.f, 0.9f, 1.f});
    p->GetComponent<MeshRenderer>()->emission = 0.6f;
    p->AddComponent<PowerUpController>();
    return p;
}
