#include "game/arena_scene.h"

#include <memory>

#include "game/arena_start.h"
#include "gameplay/ai.h"
#include "gameplay/app_controller.h"
#include "gameplay/bullet.h"
#include "gameplay/diamond_controller.h"
#include "gameplay/enemy_bullet.h"
#include "gameplay/layers.h"
#include "gameplay/level_complete.h"
#include "gameplay/player_controller.h"
#include "gameplay/power_up_controller.h"
#include "gameplay/raycast_reflection.h"
#include "gameplay/touch_controller.h"
#include "kit/gameplay/lumo_gameplay.h"
#include "kit/shared/enums.h"
#include "platform/animation/animator_controllers.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/frame_rate_counter.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace {

std::shared_ptr<PhysicMaterial> Bouncy() {
    auto m = std::make_shared<PhysicMaterial>();
    m->name = "Bouncy";
    m->bounciness = 1;
    m->friction = 0;
    m->bounceThreshold = 0;
    m->bounceCombine = PhysicMaterialCombine::Maximum;
    m->frictionCombine = PhysicMaterialCombine::Minimum;
    return m;
}

glm::vec4 Rgba(const glm::vec3& c, float a = 1) { return {c, a}; }

GameObject* Object(const std::string& name, Transform* parent, const glm::vec3& local = glm::vec3(0.f)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(local);
    return o;
}

void Look(GameObject* o, PrimitiveMesh mesh, const glm::vec3& size, const glm::vec4& color,
          const glm::vec3& offset = glm::vec3(0.f)) {
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->color = color;
    r->offset = offset;
}

// A solid wall of the arena: a box on the wall layer that bullets bounce off.
GameObject* Wall(const std::string& name, Transform* parent, const glm::vec3& center, const glm::vec3& size,
                 const glm::vec4& color) {
    GameObject* w = Object(name, parent, center);
    w->SetTag(GameTags::Bounce);
    w->SetLayer(GameLayers::Wall);
    auto* box = w->AddComponent<BoxCollider>();
    box->size = size;
    box->sharedMaterial = Bouncy();
    Look(w, PrimitiveMesh::Box, size, color, {0, 0, 0});
    return w;
}

void AddBody(GameObject* o, float mass) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->useGravity = false;
}

// A figure of either team: a capsule body with a bobbing visual child that carries its animator.
GameObject* Figure(const std::string& name, const ArenaConfig& c, const glm::vec3& colour, const char* tag) {
    GameObject* f = GameObject::Create(name);
    f->SetTag(tag);
    auto* capsule = f->AddComponent<CapsuleCollider>();
    capsule->radius = c.FigureRadius;
    capsule->height = c.FigureHeight;
    capsule->center = {0, c.FigureHeight / 2, 0};
    GameObject* body = Object("Body", f->transform());
    Look(body, PrimitiveMesh::Capsule, {c.FigureRadius * 2, c.FigureHeight, c.FigureRadius * 2}, Rgba(colour),
         {0, c.FigureHeight / 2, 0});
    body->AddComponent<Animator>()->SetController(AnimatorControllers::Load("Animation/1"));
    return f;
}

GameObject* BulletObject(const std::string& name, Transform* muzzle, const ArenaConfig& c, const glm::vec3& colour) {
    GameObject* b = Object(name, muzzle);
    b->SetLayer(GameLayers::Bullet);
    auto* rb = b->AddComponent<Rigidbody>();
    rb->mass = 0.05f;
    rb->useGravity = false;
    rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
    auto* sphere = b->AddComponent<SphereCollider>();
    sphere->radius = c.BulletRadius;
    sphere->sharedMaterial = Bouncy();
    // Drawn larger than it collides, so a shot is easy to follow on a phone.
    Look(b, PrimitiveMesh::Sphere, glm::vec3(c.BulletRadius * 4), Rgba(glm::mix(colour, glm::vec3(1.f), 0.35f)));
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

// One selectable character: the root carries the body, the navigation agent and the aim swing;
// the child "Character" is the figure the bullets and the finish see.
GameObject* PlayerCharacter(int index, const ArenaConfig& c) {
    const CharacterLook& look = c.Characters[index];
    GameObject* root = Object("Player" + std::to_string(index), nullptr, c.PlayerStart);
    root->SetLayer(GameLayers::PlayerBody);
    AddBody(root, 5);
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->speed = c.RunnerSpeed;
    root->AddComponent<Animator>()->SetController(AnimatorControllers::Load("Animation/AimSwing"));

    GameObject* ch = Object("Character", root->transform());
    ch->SetTag(GameTags::Player);
    ch->SetLayer(GameLayers::PlayerBody);
    auto* capsule = ch->AddComponent<CapsuleCollider>();
    capsule->radius = c.FigureRadius * 1.1f;
    capsule->height = c.FigureHeight * 1.1f;
    capsule->center = {0, c.FigureHeight * 0.55f, 0};
    Look(ch, PrimitiveMesh::Capsule, {c.FigureRadius * 2.2f, c.FigureHeight * 1.1f, c.FigureRadius * 2.2f},
         Rgba(look.Colour), {0, c.FigureHeight * 0.55f, 0});
    // The character's own animator only bobs: a lean would leak into the heading that steering
    // derives from the character's rotation.
    ch->AddComponent<Animator>()->SetController(AnimatorControllers::Load("Animation/PlayerBody"));
    auto* pc = ch->AddComponent<PlayerController>();
    pc->MoveSpeed = c.MoveSpeed;
    pc->RotationSpeed = c.RotationSpeed;
    pc->bulletSpeed = c.BulletSpeed;

    GameObject* muzzle = Object("Muzzle", ch->transform(), {0, c.FigureHeight * 0.6f, c.FigureRadius * 1.1f + c.BulletRadius + 0.12f});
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

GameObject* EnemyLeader(int index, const ArenaConfig& c) {
    GameObject* leader = GameObject::Create("EnemyLeader" + std::to_string(index));
    AddBody(leader, 50);
    auto* capsule = leader->AddComponent<CapsuleCollider>();
    capsule->radius = c.FigureRadius * 1.15f;
    capsule->height = c.FigureHeight * 1.15f;
    capsule->center = {0, c.FigureHeight * 0.6f, 0};
    auto* agent = leader->AddComponent<NavMeshAgent>();
    agent->speed = c.EnemyAgentSpeed;
    GameObject* body = Object("Body", leader->transform());
    Look(body, PrimitiveMesh::Capsule, {c.FigureRadius * 2.3f, c.FigureHeight * 1.15f, c.FigureRadius * 2.3f},
         Rgba(c.EnemyColour * 0.8f), {0, c.FigureHeight * 0.6f, 0});
    auto* bodyAnim = body->AddComponent<Animator>();
    bodyAnim->SetController(AnimatorControllers::Load("Animation/2"));

    GameObject* rotator = Object("Rotator", leader->transform());
    auto* aim = rotator->AddComponent<Animator>();
    aim->SetController(AnimatorControllers::Load("Animation/EnemyAim"));
    // The bullet rests half a turn round on its muzzle; the muzzle is turned likewise, so the
    // shot leaves towards the player's side.
    GameObject* muzzle = Object("Muzzle", rotator->transform(), {0, c.FigureHeight * 0.6f, c.FigureRadius * 1.2f + c.BulletRadius + 0.12f});
    muzzle->transform()->SetLocalRotation(Transform::Euler({0, 180, 0}));
    muzzle->transform()->SetLocalPosition({0, c.FigureHeight * 0.6f, c.FigureRadius * 1.2f + c.BulletRadius + 0.12f});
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

GameObject* TeamMember(int index, const ArenaConfig& c) {
    GameObject* m = Figure("TeamMember" + std::to_string(index), c, glm::mix(c.TeamColour, c.Characters[index].Colour, 0.35f),
                           GameTags::PlayerTeam);
    AddBody(m, 5);
    m->AddComponent<NavMeshAgent>()->speed = c.RunnerSpeed;
    return m;
}

GameObject* EnemyMember(int index, const ArenaConfig& c) {
    (void)index;
    return Figure("EnemyMember", c, c.EnemyColour, GameTags::Enemy);
}

GameObject* PowerUp(const ArenaConfig&) {
    GameObject* p = GameObject::Create("PowerUp");
    auto* sphere = p->AddComponent<SphereCollider>();
    sphere->radius = 0.6f;
    sphere->isTrigger = true;
    Look(p, PrimitiveMesh::Sphere, glm::vec3(0.7f), {0.3f, 1.f, 0.9f, 1.f});
    p->GetComponent<MeshRenderer>()->emission = 0.6f;
    p->AddComponent<PowerUpController>();
    return p;
}

std::string TemplatePath(const char* kind, int index) { return std::string("Arena/") + kind + std::to_string(index); }

void SetUpLayers() {
    LayerMask::Define(GameLayers::Runner, "Runner");
    LayerMask::Define(GameLayers::PlayerBody, "PlayerBody");
    LayerMask::Define(GameLayers::Boundary, "Boundary");
    LayerMask::Define(GameLayers::Bullet, "Bullet");
    LayerMask::Define(GameLayers::Wall, "Wall");
    LayerMask::Define(GameLayers::PassableHurdle, "PassableHurdle");
    // The boundary only keeps the character in; everything else passes.
    for (int layer = 0; layer < 32; ++layer)
        if (layer != GameLayers::PlayerBody) Physics::IgnoreLayerCollision(GameLayers::Boundary, layer, true);
    Physics::IgnoreLayerCollision(GameLayers::PassableHurdle, GameLayers::Bullet, true);
    // Queries see the bodies as the last physics step left them instead of syncing before every
    // ray: the preview only sees the walls, which never move, and the bot syncs once a decision.
    Physics::SetAutoSyncTransforms(false);
}

void BakeNavigation(const ArenaConfig& c) {
    NavMeshBuildInput in;
    const ArenaRect& f = c.Floor;
    NavWalkableArea floor;
    floor.rect.center = {(f.MinX + f.MaxX) / 2, (f.MinZ + f.MaxZ) / 2};
    floor.rect.halfSize = {(f.MaxX - f.MinX) / 2, (f.MaxZ - f.MinZ) / 2};
    in.walkable.push_back(floor);
    // The corridor through the gate to the finish.
    NavWalkableArea corridor;
    corridor.rect.center = {0, f.MinZ - c.FinishDepth / 2 + 0.5f};
    corridor.rect.halfSize = {c.GateWidth / 2, c.FinishDepth / 2 + 0.5f};
    in.walkable.push_back(corridor);
    in.settings.agentRadius = c.FigureRadius;
    NavMesh::Current().Bake(in);
}

void BuildArena(const ArenaConfig& c) {
    SetUpLayers();
    BakeNavigation(c);
    const ArenaRect& f = c.Floor;
    const float t = c.WallThickness, h = c.WallHeight;
    const float width = f.MaxX - f.MinX, depth = f.MaxZ - f.MinZ;
    const glm::vec4 wallColour = Rgba(c.WallColour);

    GameObject* scene = Object("Scene-GamePlay", nullptr);
    // Looks steeply down the arena from behind the player's end; it backs off until the whole
    // arena, walls and finish corridor included, fits the screen.
    GameObject* cameraObj = Object("Main Camera", scene->transform());
    cameraObj->SetTag("MainCamera");
    cameraObj->transform()->SetEulerAngles({62, 0, 0});
    auto* camera = cameraObj->AddComponent<Camera>();
    camera->fieldOfView = 50;
    camera->backgroundColor = {0.07f, 0.08f, 0.12f, 1};
    camera->frameBounds = true;
    camera->boundsMin = {f.MinX - t, 0, f.MinZ - t - c.FinishDepth};
    camera->boundsMax = {f.MaxX + t, h, f.MaxZ + t};
    camera->frameMargin = 0.02f;
    GameObject* floor = Object("Floor", scene->transform(), {(f.MinX + f.MaxX) / 2, 0, (f.MinZ + f.MaxZ) / 2});
    Look(floor, PrimitiveMesh::Plane, {width + 2 * t, 0, depth + 2 * t}, Rgba(c.FloorColour));
    GameObject* runway = Object("Runway", scene->transform(), {0, 0.001f, f.MinZ - c.FinishDepth / 2});
    Look(runway, PrimitiveMesh::Plane, {c.GateWidth, 0, c.FinishDepth}, Rgba(c.FloorColour * 1.3f));

    Wall("WallLeft", scene->transform(), {f.MinX - t / 2, h / 2, (f.MinZ + f.MaxZ) / 2}, {t, h, depth + 2 * t}, wallColour);
    Wall("WallRight", scene->transform(), {f.MaxX + t / 2, h / 2, (f.MinZ + f.MaxZ) / 2}, {t, h, depth + 2 * t}, wallColour);
    Wall("WallBack", scene->transform(), {0, h / 2, f.MaxZ + t / 2}, {width + 2 * t, h, t}, wallColour);
    const float side = (width - c.GateWidth) / 2;
    Wall("WallFrontLeft", scene->transform(), {f.MinX + side / 2, h / 2, f.MinZ - t / 2}, {side, h, t}, wallColour);
    Wall("WallFrontRight", scene->transform(), {f.MaxX - side / 2, h / 2, f.MinZ - t / 2}, {side, h, t}, wallColour);
    Wall("FinishLeft", scene->transform(), {-c.GateWidth / 2 - t / 2, h / 2, f.MinZ - t - c.FinishDepth / 2}, {t, h, c.FinishDepth}, wallColour);
    Wall("FinishRight", scene->transform(), {c.GateWidth / 2 + t / 2, h / 2, f.MinZ - t - c.FinishDepth / 2}, {t, h, c.FinishDepth}, wallColour);

    GameObject* gateWall = Wall("GateWall", scene->transform(), {0, h / 2, f.MinZ - t / 2}, {c.GateWidth, h, t},
                                Rgba(c.WallColour * 0.75f + glm::vec3(0.25f, 0.2f, 0.0f)));
    GameObject* gate = Object("Gate", scene->transform(), {0, 0, f.MinZ - t / 2});
    GameObject* bars = Object("Bars", gate->transform(), {0, h / 2, 0});
    Look(bars, PrimitiveMesh::Box, {c.GateWidth, h * 1.4f, t * 0.3f}, {0.95f, 0.75f, 0.2f, 1});
    auto* gateAnim = gate->AddComponent<Animator>();
    gateAnim->SetController(AnimatorControllers::Load("Animation/Gate"));
    gateAnim->SetEnabled(false);

    GameObject* finish = Object("Finish", scene->transform(), {0, h / 2, f.MinZ - t - c.FinishDepth * 0.6f});
    auto* finishBox = finish->AddComponent<BoxCollider>();
    finishBox->size = {c.GateWidth, h, c.FinishDepth * 0.5f};
    finishBox->isTrigger = true;
    Look(finish, PrimitiveMesh::Plane, {c.GateWidth, 0, c.FinishDepth * 0.5f}, {0.3f, 0.9f, 0.4f, 0.6f}, {0, -h / 2 + 0.01f, 0});
    auto* levelComplete = finish->AddComponent<LevelComplete>();

    GameObject* boundary = Object("PlayerBoundary", scene->transform(), {0, h / 2, c.BoundaryZ});
    boundary->SetLayer(GameLayers::Boundary);
    boundary->AddComponent<BoxCollider>()->size = {width, h, 0.3f};
    Look(boundary, PrimitiveMesh::Box, {width, 0.05f, 0.12f}, {0.9f, 0.9f, 1.f, 0.35f}, {0, -h / 2, 0});

    GameObject* hurdles = Object("Hurdles", scene->transform());
    for (size_t i = 0; i < c.HurdleSlots.size(); ++i) {
        GameObject* hd = Object("Hurdle" + std::to_string(i), hurdles->transform(), c.HurdleSlots[i]);
        hd->SetTag(GameTags::Bounce);
        auto* cap = hd->AddComponent<CapsuleCollider>();
        cap->radius = c.HurdleRadius;
        cap->height = c.HurdleHeight;
        cap->center = {0, c.HurdleHeight / 2, 0};
        cap->sharedMaterial = Bouncy();
        Look(hd, PrimitiveMesh::Cylinder, {c.HurdleRadius * 2, c.HurdleHeight, c.HurdleRadius * 2}, Rgba(c.HurdleColour),
             {0, c.HurdleHeight / 2, 0});
        hd->SetActive(false);
    }
    GameObject* playerTeam = Object("PlayerTeam", scene->transform());
    GameObject* enemyTeam = Object("EnemyTeam", scene->transform());
    for (const DiamondPlacement& d : c.Diamonds) {
        GameObject* gem = Object("Diamond", scene->transform(), d.Start);
        Look(gem, PrimitiveMesh::Sphere, {0.35f, 0.5f, 0.35f}, {0.6f, 0.95f, 1.f, 1});
        gem->GetComponent<MeshRenderer>()->emission = 0.5f;
        auto* dc = gem->AddComponent<DiamondController>();
        dc->destinationPoint = d.Destination;
        dc->speed = d.Speed;
    }

    std::vector<Ref<GameObject>> players;
    for (int i = 0; i < static_cast<int>(ArenaConfig::kCharacters); ++i) players.emplace_back(PlayerCharacter(i, c));

    // The HUD and the full-screen touch area.
    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->SetLayer(5);
    // Halfway between width and height: the portrait HUD keeps its size in a landscape window.
    canvasObj->AddComponent<ui::Canvas>()->matchWidthOrHeight = 0.5f;
    GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    GameObject* touchObj = Object("TouchControl", canvasObj->transform());
    touchObj->AddComponent<ui::UIRect>()->StretchToParent();
    touchObj->AddComponent<ui::Image>()->color = {0, 0, 0, 0};
    auto* touch = touchObj->AddComponent<TouchController>();
    GameObject* coinObj = Object("CoinText", canvasObj->transform());
    auto* coinRect = coinObj->AddComponent<ui::UIRect>();
    coinRect->anchorMin = coinRect->anchorMax = {1, 1};
    coinRect->pivot = {1, 1};
    coinRect->anchoredPosition = {-24, -24};
    coinRect->sizeDelta = {180, 56};
    auto* coinTxt = coinObj->AddComponent<ui::Text>();
    coinTxt->fontSize = 40;
    coinTxt->alignment = ui::TextAnchor::MiddleRight;
    coinTxt->color = {1, 0.85f, 0.3f, 1};
    coinTxt->raycastTarget = false;
    GameObject* fpsObj = Object("FrameRateCounter", canvasObj->transform());
    auto* fpsRect = fpsObj->AddComponent<ui::UIRect>();
    fpsRect->anchorMin = fpsRect->anchorMax = {0, 1};
    fpsRect->pivot = {0, 1};
    fpsRect->anchoredPosition = {16, -16};
    fpsRect->sizeDelta = {280, 32};
    auto* fpsTxt = fpsObj->AddComponent<ui::Text>();
    fpsTxt->fontSize = 20;
    fpsTxt->alignment = ui::TextAnchor::UpperLeft;
    fpsTxt->color = {0.75f, 1, 0.75f, 0.9f};
    fpsTxt->raycastTarget = false;
    fpsObj->AddComponent<FrameRateCounter>();
    GameObject* tutorial = Object("TutorialPanel", canvasObj->transform());
    auto* tutRect = tutorial->AddComponent<ui::UIRect>();
    tutRect->anchorMin = {0, 0};
    tutRect->anchorMax = {1, 0};
    tutRect->pivot = {0.5f, 0};
    tutRect->anchoredPosition = {0, 40};
    tutRect->sizeDelta = {-60, 150};
    auto* tutBack = tutorial->AddComponent<ui::Image>();
    tutBack->color = {0, 0, 0, 0.55f};
    tutBack->raycastTarget = false;
    GameObject* tutText = Object("Text", tutorial->transform());
    tutText->AddComponent<ui::UIRect>()->StretchToParent();
    auto* tt = tutText->AddComponent<ui::Text>();
    tt->text = "Tap twice to shoot when the line lines up.\nHold and drag to run.";
    tt->fontSize = 20;
    tt->alignment = ui::TextAnchor::MiddleCenter;
    tt->raycastTarget = false;

    // The gameplay frame and the level controller, which starts once the character is chosen.
    GameObject* gameplay = GameObject::Create("GamePlay");
    gameplay->AddComponent<Quillmark::Lumora::GamePlay::Lumo_GamePlay>();
    GameObject* levelObj = Object("LevelController", gameplay->transform());
    levelObj->SetActive(false);
    auto* level = levelObj->AddComponent<AppController>();
    level->PlayerGatePos = c.PlayerGatePos;
    level->PlayerTeam.Reset(playerTeam);
    level->PlayerTeamParent.Reset(playerTeam);
    level->EnemyTeamParent.Reset(enemyTeam);
    level->PlayerBoundary.Reset(boundary);
    level->PlayerTeamPos = c.PlayerTeamPos;
    level->EnemyTeamPos = c.EnemyTeamPos;
    level->EnemyPos = c.EnemyPos;
    level->PowerUpPos = c.PowerUpPos;
    for (int i = 0; i < static_cast<int>(ArenaConfig::kCharacters); ++i) {
        level->EnemyObj.push_back(Resources::LoadTemplate(TemplatePath("EnemyLeader", i)));
        level->PlayerTeamMember.push_back(Resources::LoadTemplate(TemplatePath("TeamMember", i)));
        level->EnemyTeamMember.push_back(Resources::LoadTemplate(TemplatePath("EnemyMember", i)));
    }
    level->PowerUpObj = Resources::LoadTemplate("Arena/PowerUp");
    level->hurdelparent.Reset(hurdles);
    level->TutorialPanel.Reset(tutorial);
    level->coinTxt.Reset(coinTxt);
    level->GateAnim.Reset(gateAnim);
    level->gateWall.Reset(gateWall);
    levelComplete->gameManager.Reset(level);

    auto* start = GameObject::Create("ArenaStart")->AddComponent<ArenaStart>();
    start->Players = players;
    start->touch.Reset(touch);
    start->level.Reset(level);
}

}  // namespace

void RegisterArena(const ArenaConfig& config) {
    auto c = std::make_shared<ArenaConfig>(config);
    for (int i = 0; i < static_cast<int>(ArenaConfig::kCharacters); ++i) {
        Resources::RegisterTemplate(TemplatePath("EnemyLeader", i), [c, i] { return EnemyLeader(i, *c); });
        Resources::RegisterTemplate(TemplatePath("TeamMember", i), [c, i] { return TeamMember(i, *c); });
        Resources::RegisterTemplate(TemplatePath("EnemyMember", i), [c, i] { return EnemyMember(i, *c); });
    }
    Resources::RegisterTemplate("Arena/PowerUp", [c] { return PowerUp(*c); });
    Engine::RegisterScene(Quillmark::Shared::ToString(Quillmark::Shared::Scenes::GamePlay),
                          [c] { BuildArena(*c); });
}
