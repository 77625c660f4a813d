#include "game/arena_characters.h"

#include <string>

#include "game/arena_objects.h"
#include "game/effects/aim_laser.h"
#include "game/effects/aim_line.h"
#include "game/effects/figure_models.h"
#include "game/effects/leader_pose.h"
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

// Figures are drawn larger than they collide, so that they read on a phone held at arm's
// length. Their bodies are slimmer than their capsules, so a bullet that misses still looks
// like a miss.
constexpr float kLookScale = 1.45f;

float LookScale(const ArenaConfig& c) {
    return c.FigureHeight / figures::kHeight * kLookScale;
}

// Shows a model on an object, scaled to the arena's figures.
MeshRenderer* Show(GameObject* o, std::shared_ptr<const MeshModel> model, const ArenaConfig& c,
                   float scale = 1) {
    auto* r = o->AddComponent<MeshRenderer>();
    r->model = std::move(model);
    o->transform()->SetLocalScale(glm::vec3(LookScale(c) * scale));
    return r;
}

// A figure of either team: a capsule collider standing in the field, and a bobbing visual
// child that carries its animator.
GameObject* Figure(const std::string& name, const ArenaConfig& c,
                   std::shared_ptr<const MeshModel> model, const char* tag) {
    GameObject* f = GameObject::Create(name);
    f->SetTag(tag);
    f->SetLayer(GameLayers::Figure);
    auto* capsule = f->AddComponent<CapsuleCollider>();
    capsule->radius = c.FigureRadius;
    capsule->height = c.FigureHeight;
    capsule->center = {0, c.FigureHeight / 2, 0};
    GameObject* body = MakeObject("Body", f->transform());
    Show(body, std::move(model), c);
    body->AddComponent<Animator>()->SetController(AnimatorControllers::Load("Animation/1"));
    return f;
}

// The drawn shot: as wide as the bullet, so what it grazes on screen the bullet grazes too,
// fading towards its end.
void AddAimLine(GameObject* muzzle, LineRenderer* preview, const glm::vec3& colour,
                const ArenaConfig& c) {
    auto* aim = MakeObject("AimLine", muzzle->transform())->AddComponent<AimLine>();
    aim->preview.Reset(preview);
    aim->radius = c.BulletRadius;
    aim->budget = c.BulletPower;
    aim->reach = c.PreviewDistance;
    aim->wallMask = 1 << GameLayers::Wall;
    aim->roundMask =
        (1 << GameLayers::Default) | (1 << GameLayers::Figure) | (1 << GameLayers::PlayerBody);
    auto* path = MakeObject("Path", aim->transform())->AddComponent<LineRenderer>();
    path->width = c.BulletRadius * 2;
    path->color = {1, 1, 1, 0.92f};
    path->endColor = glm::vec4(1, 1, 1, 0.45f);
    path->glowWidth = c.BulletRadius * 1.2f;
    path->glowColor = Rgba(glm::mix(colour, glm::vec3(1.f), 0.3f), 0.3f);
    aim->path.Reset(path);
    GameObject* ring = MakeObject("AimTarget", aim->transform());
    Look(ring, PrimitiveMesh::Ring, {c.FigureRadius * 3.2f, 0, c.FigureRadius * 3.2f},
         {1, 0.2f, 0.2f, 1});
    ring->GetComponent<MeshRenderer>()->emission = 0.8f;
    ring->GetComponent<MeshRenderer>()->SetEnabled(false);
    aim->marker.Reset(ring->GetComponent<MeshRenderer>());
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
    Look(b, PrimitiveMesh::Sphere, glm::vec3(c.BulletRadius * 3),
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
    Show(MakeObject("Look", ch->transform()), figures::PlayerCharacter(index, look.Colour), c);
    // The character's own animator only bobs: a lean would leak into the heading that steering
    // derives from the character's rotation.
    ch->AddComponent<Animator>()->SetController(AnimatorControllers::Load("Animation/PlayerBody"));
    auto* pc = ch->AddComponent<PlayerController>();
    pc->MoveSpeed = c.MoveSpeed;
    pc->RotationSpeed = c.RotationSpeed;
    pc->bulletSpeed = c.BulletSpeed;

    // Just clear of the character's capsule, inside the end of its gun.
    GameObject* muzzle = MakeObject(
        "Muzzle", ch->transform(),
        {0, figures::kGunY * LookScale(c), c.FigureRadius * 1.1f + c.BulletRadius + 0.12f});
    // The preview keeps its points here; AimLine draws them.
    auto* line = muzzle->AddComponent<LineRenderer>();
    line->color = glm::vec4(0.f);
    auto* preview = muzzle->AddComponent<RaycastReflection>();
    preview->nReflections = c.PreviewReflections;
    preview->distance = c.PreviewDistance;
    // The walls and the solid hurdles: a hurdle made passable leaves the preview's sight.
    preview->layerMask = (1 << GameLayers::Wall) | (1 << GameLayers::Default);
    preview->player.Reset(pc);
    AddAimLine(muzzle, line, look.Colour, c);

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
    (void)index;
    GameObject* leader = GameObject::Create("EnemyLeader" + std::to_string(index));
    leader->SetLayer(GameLayers::Figure);
    AddBody(leader, 50);
    auto* capsule = leader->AddComponent<CapsuleCollider>();
    capsule->radius = c.FigureRadius * 1.15f;
    capsule->height = c.FigureHeight * 1.15f;
    capsule->center = {0, c.FigureHeight * 0.6f, 0};
    auto* agent = leader->AddComponent<NavMeshAgent>();
    agent->speed = c.EnemyAgentSpeed;

    GameObject* rotator = MakeObject("Rotator", leader->transform());
    auto* aim = rotator->AddComponent<Animator>();
    aim->SetController(AnimatorControllers::Load("Animation/EnemyAim"));
    // The figure turns with the aim on the leader's turn, so the player sees it take aim.
    GameObject* turn = MakeObject("Turn", leader->transform());
    turn->AddComponent<LeaderPose>()->aim.Reset(rotator->transform());
    GameObject* body = MakeObject("Body", turn->transform());
    Show(body, figures::EnemyLeader(c.EnemyColour), c);
    Show(MakeObject("Marker", leader->transform()), figures::LeaderMarker(), c);
    auto* bodyAnim = body->AddComponent<Animator>();
    bodyAnim->SetController(AnimatorControllers::Load("Animation/2"));
    // Just clear of the leader's capsule, inside the end of its gun (only the height is drawn:
    // the shot starts where it always did). The bullet rests half a turn round on its muzzle;
    // the muzzle is turned likewise, so the shot leaves towards the player's side.
    const float scale = figures::kLeaderScale * LookScale(c);
    GameObject* muzzle =
        MakeObject("Muzzle", rotator->transform(),
                   {0, figures::kGunY * scale, c.FigureRadius * 1.2f + c.BulletRadius + 0.12f});
    muzzle->transform()->SetLocalRotation(Transform::Euler({0, 180, 0}));
    GameObject* bulletObj = BulletObject("EnemyBullet", muzzle->transform(), c, c.EnemyColour);
    bulletObj->transform()->SetLocalRotation(Transform::Euler({0, 180, 0}));
    auto* eb = bulletObj->AddComponent<EnemyBullet>();
    eb->BulletPower = c.EnemyBulletPower;
    eb->bounds = BoundsFor(c);
    bulletObj->SetActive(false);
    AddAimLaser(muzzle, c);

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
    GameObject* m = Figure(
        "TeamMember" + std::to_string(index), c,
        figures::TeamMember(index, glm::mix(c.TeamColour, c.Characters[index].Colour, 0.35f)),
        GameTags::PlayerTeam);
    AddBody(m, 5);
    m->AddComponent<NavMeshAgent>()->speed = c.RunnerSpeed;
    return m;
}

GameObject* BuildEnemyMember(int index, const ArenaConfig& c) {
    (void)index;
    return Figure("EnemyMember", c, figures::EnemySoldier(c.EnemyColour), GameTags::Enemy);
}

GameObject* BuildPowerUp(const ArenaConfig&) {
    GameObject* p = GameObject::Create("PowerUp");
    // Out of the preview's sight: the bullet passes through the pickup, so the line does too.
    p->SetLayer(Physics::IgnoreRaycastLayer);
    auto* sphere = p->AddComponent<SphereCollider>();
    sphere->radius = 0.6f;
    sphere->isTrigger = true;
    Look(p, PrimitiveMesh::Sphere, glm::vec3(0.7f), {0.3f, 1.f, 0.9f, 1.f});
    p->GetComponent<MeshRenderer>()->emission = 0.6f;
    p->AddComponent<PowerUpController>();
    return p;
}
