/*
 * Registers the arena's templates and builds the gameplay screen, both from one configuration.
 * Running the builder that RegisterArena returns sets up the layers and the navigation mesh, then
 * places the camera, floor, walls, gate, finish, hurdles and characters, then the HUD and the
 * effects. The level controller comes last because it takes references to what was made before it.
 * It is handed to the gameplay flow inactive, together with the players and the touch area.
 */
#include "game/arena_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "game/arena_characters.h"
#include "game/arena_hud.h"
#include "game/arena_objects.h"
#include "game/effects/arena_effects.h"
#include "game/screens/gameplay_screen.h"
#include "gameplay/app_controller.h"
#include "gameplay/diamond_controller.h"
#include "gameplay/layers.h"
#include "gameplay/level_complete.h"
#include "kit/shared/enums.h"
#include "platform/animation/animator_controllers.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;
using namespace arena;

namespace {

// A solid wall of the arena: a box on the wall layer that bullets bounce off.
GameObject* Wall(const std::string& name, Transform* parent, const glm::vec3& center,
                 const glm::vec3& size, const glm::vec4& color) {
    GameObject* w = MakeObject(name, parent, center);
    w->SetTag(GameTags::Bounce);
    w->SetLayer(GameLayers::Wall);
    auto* box = w->AddComponent<BoxCollider>();
    box->size = size;
    box->sharedMaterial = Bouncy();
    Look(w, PrimitiveMesh::Box, size, color, {0, 0, 0});
    return w;
}

// Registration and lookup both go through this name, for example "Arena/EnemyLeader0", so the two
// can't drift apart.
std::string TemplatePath(const char* kind, int index) {
    return std::string("Arena/") + kind + std::to_string(index);
}

void SetUpLayers() {
    LayerMask::Define(GameLayers::Runner, "Runner");
    LayerMask::Define(GameLayers::PlayerBody, "PlayerBody");
    LayerMask::Define(GameLayers::Boundary, "Boundary");
    LayerMask::Define(GameLayers::Bullet, "Bullet");
    LayerMask::Define(GameLayers::Wall, "Wall");
    LayerMask::Define(GameLayers::PassableHurdle, "PassableHurdle");
    // The boundary only keeps the character in; everything else passes.
    for (int layer = 0; layer < 32; ++layer)
        if (layer != GameLayers::PlayerBody)
            Physics::IgnoreLayerCollision(GameLayers::Boundary, layer, true);
    // Bullets fly through a passable hurdle, but apart from the boundary the other layers still
    // collide with it.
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
    // The corridor reaches one unit into the floor so that the two areas overlap and join: with
    // MinZ -10 and FinishDepth 4 the centre is -11.5 and the half size 2.5, which spans z -14 to
    // -9.
    corridor.rect.center = {0, f.MinZ - c.FinishDepth / 2 + 0.5f};
    corridor.rect.halfSize = {c.GateWidth / 2, c.FinishDepth / 2 + 0.5f};
    in.walkable.push_back(corridor);
    in.settings.agentRadius = c.FigureRadius;
    NavMesh::Current().Bake(in);
}

void BuildArena(const ArenaConfig& c, GameObject* screen) {
    SetUpLayers();
    BakeNavigation(c);
    const ArenaRect& f = c.Floor;
    const float t = c.WallThickness, h = c.WallHeight;
    const float width = f.MaxX - f.MinX, depth = f.MaxZ - f.MinZ;
    const glm::vec4 wallColour = Rgba(c.WallColour);

    GameObject* scene = MakeObject("Scene-GamePlay", screen->transform());
    // Looks steeply down the arena from behind the player's end; it backs off until the whole
    // arena, walls and finish corridor included, fits the screen.
    GameObject* cameraObj = MakeObject("Main Camera", scene->transform());
    cameraObj->SetTag("MainCamera");
    cameraObj->transform()->SetEulerAngles({55, 0, 0});
    auto* camera = cameraObj->AddComponent<Camera>();
    camera->fieldOfView = 40;
    camera->backgroundColor = {0.07f, 0.08f, 0.12f, 1};
    camera->frameBounds = true;
    // The framed box goes past the front wall by the finish depth, so the camera backs off far
    // enough to show the corridor's end.
    camera->boundsMin = {f.MinX - t, 0, f.MinZ - t - c.FinishDepth};
    camera->boundsMax = {f.MaxX + t, h, f.MaxZ + t};
    camera->frameMargin = 0.02f;
    GameObject* floor =
        MakeObject("Floor", scene->transform(), {(f.MinX + f.MaxX) / 2, 0, (f.MinZ + f.MaxZ) / 2});
    // The model is one wall thickness larger on each side, so the floor runs on under the walls
    // and no gap opens at their feet.
    floor->AddComponent<MeshRenderer>()->model =
        TiledFloor(width + 2 * t, depth + 2 * t, 2, c.FloorColour);
    // Lifted by 0.001 because it overlaps the floor model under the front wall, where two planes
    // at one height would flicker.
    GameObject* runway =
        MakeObject("Runway", scene->transform(), {0, 0.001f, f.MinZ - c.FinishDepth / 2});
    Look(runway, PrimitiveMesh::Plane, {c.GateWidth, 0, c.FinishDepth}, Rgba(c.FloorColour * 1.3f));

    // Each outer wall is centred half a thickness outside the floor's edge, so its inner face lies
    // on that edge and the playing area keeps its full size. The side walls are longer by a
    // thickness at both ends to close the corners.
    Wall("WallLeft", scene->transform(), {f.MinX - t / 2, h / 2, (f.MinZ + f.MaxZ) / 2},
         {t, h, depth + 2 * t}, wallColour);
    Wall("WallRight", scene->transform(), {f.MaxX + t / 2, h / 2, (f.MinZ + f.MaxZ) / 2},
         {t, h, depth + 2 * t}, wallColour);
    Wall("WallBack", scene->transform(), {0, h / 2, f.MaxZ + t / 2}, {width + 2 * t, h, t},
         wallColour);
    // What the gate leaves of the front is split evenly: width 12 and gate 4 give two pieces of 4.
    // The gate stands at x 0, so the gap lines up with it only if the floor is centred on x 0.
    const float side = (width - c.GateWidth) / 2;
    Wall("WallFrontLeft", scene->transform(), {f.MinX + side / 2, h / 2, f.MinZ - t / 2},
         {side, h, t}, wallColour);
    Wall("WallFrontRight", scene->transform(), {f.MaxX - side / 2, h / 2, f.MinZ - t / 2},
         {side, h, t}, wallColour);
    Wall("FinishLeft", scene->transform(),
         {-c.GateWidth / 2 - t / 2, h / 2, f.MinZ - t - c.FinishDepth / 2}, {t, h, c.FinishDepth},
         wallColour);
    Wall("FinishRight", scene->transform(),
         {c.GateWidth / 2 + t / 2, h / 2, f.MinZ - t - c.FinishDepth / 2}, {t, h, c.FinishDepth},
         wallColour);

    // Closes the gap in the front as an ordinary bouncing wall. The visible bars are a separate
    // object without a collider, so opening the gate takes both: the level gets this wall and the
    // bars' animator.
    GameObject* gateWall =
        Wall("GateWall", scene->transform(), {0, h / 2, f.MinZ - t / 2}, {c.GateWidth, h, t},
             Rgba(c.WallColour * 0.75f + glm::vec3(0.25f, 0.2f, 0.0f)));
    GameObject* gate = MakeObject("Gate", scene->transform(), {0, 0, f.MinZ - t / 2});
    GameObject* bars = MakeObject("Bars", gate->transform(), {0, h / 2, 0});
    Look(bars, PrimitiveMesh::Box, {c.GateWidth, h * 1.4f, t * 0.3f}, {0.95f, 0.75f, 0.2f, 1});
    auto* gateAnim = gate->AddComponent<Animator>();
    gateAnim->SetController(AnimatorControllers::Load("Animation/Gate"));
    // Disabled so that the gate's animation doesn't run until something enables the animator.
    gateAnim->SetEnabled(false);

    GameObject* finish =
        MakeObject("Finish", scene->transform(), {0, h / 2, f.MinZ - t - c.FinishDepth * 0.6f});
    // Out of the preview's sight, like every trigger in the field.
    finish->SetLayer(Physics::IgnoreRaycastLayer);
    auto* finishBox = finish->AddComponent<BoxCollider>();
    // Half as long as the corridor and centred at 0.6 of its length: with FinishDepth 10 the
    // trigger covers 3.5 to 8.5 units beyond the front wall.
    finishBox->size = {c.GateWidth, h, c.FinishDepth * 0.5f};
    finishBox->isTrigger = true;
    // The object sits at half the wall height, so the plane is lowered by that much, then raised
    // 0.01 to lie above the runway.
    Look(finish, PrimitiveMesh::Plane, {c.GateWidth, 0, c.FinishDepth * 0.5f},
         {0.3f, 0.9f, 0.4f, 0.6f}, {0, -h / 2 + 0.01f, 0});
    auto* levelComplete = finish->AddComponent<LevelComplete>();

    GameObject* boundary =
        MakeObject("PlayerBoundary", scene->transform(), {0, h / 2, c.BoundaryZ});
    // SetUpLayers leaves this layer colliding with PlayerBody alone; on another layer the box
    // would also stop bullets.
    boundary->SetLayer(GameLayers::Boundary);
    boundary->AddComponent<BoxCollider>()->size = {width, h, 0.3f};
    Look(boundary, PrimitiveMesh::Box, {width, 0.05f, 0.12f}, {0.9f, 0.9f, 1.f, 0.35f},
         {0, -h / 2, 0});

    GameObject* hurdles = MakeObject("Hurdles", scene->transform());
    // A slot marks the hurdle's foot, so the collider and the cylinder are both raised by half the
    // height. The hurdles begin inactive under one parent, which the level receives.
    for (size_t i = 0; i < c.HurdleSlots.size(); ++i) {
        GameObject* hd =
            MakeObject("Hurdle" + std::to_string(i), hurdles->transform(), c.HurdleSlots[i]);
        hd->SetTag(GameTags::Bounce);
        auto* cap = hd->AddComponent<CapsuleCollider>();
        cap->radius = c.HurdleRadius;
        cap->height = c.HurdleHeight;
        cap->center = {0, c.HurdleHeight / 2, 0};
        cap->sharedMaterial = Bouncy();
        Look(hd, PrimitiveMesh::Cylinder, {c.HurdleRadius * 2, c.HurdleHeight, c.HurdleRadius * 2},
             Rgba(c.HurdleColour), {0, c.HurdleHeight / 2, 0});
        hd->SetActive(false);
    }
    GameObject* playerTeam = MakeObject("PlayerTeam", scene->transform());
    GameObject* enemyTeam = MakeObject("EnemyTeam", scene->transform());
    for (const DiamondPlacement& d : c.Diamonds) {
        GameObject* gem = MakeObject("Diamond", scene->transform(), d.Start);
        Look(gem, PrimitiveMesh::Sphere, {0.35f, 0.5f, 0.35f}, {0.6f, 0.95f, 1.f, 1});
        gem->GetComponent<MeshRenderer>()->emission = 0.5f;
        auto* dc = gem->AddComponent<DiamondController>();
        dc->destinationPoint = d.Destination;
        dc->speed = d.Speed;
    }

    std::vector<Ref<GameObject>> players;
    for (int i = 0; i < static_cast<int>(ArenaConfig::kCharacters); ++i) {
        GameObject* player = BuildPlayerCharacter(i, c);
        player->transform()->SetParent(screen->transform(), false);
        players.emplace_back(player);
    }

    const ArenaHud hud = BuildArenaHud(screen, camera);
    auto* shake = cameraObj->AddComponent<ScreenShake>();
    auto* effects = MakeObject("ArenaEffects", screen->transform())->AddComponent<ArenaEffects>();
    effects->shake.Reset(shake);
    effects->flash.Reset(hud.flash);
    effects->banner.Reset(hud.banner);
    // The confetti region reaches from the end of the finish corridor to the middle of the floor,
    // 3.5 to 6.5 units up.
    effects->confettiMin = {f.MinX, 3.5f, f.MinZ - c.FinishDepth};
    effects->confettiMax = {f.MaxX, 6.5f, (f.MinZ + f.MaxZ) / 2};

    // The level controller, which starts once the gameplay flow has chosen the character.
    GameObject* levelObj = MakeObject("LevelController", screen->transform());
    // Deactivated before the component is added, so that AppController doesn't start while its
    // fields are still being filled.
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
    // The three lists are filled in step, so entry i of each belongs to character i. The templates
    // must be registered by now, which RegisterArena does before it returns the builder.
    for (int i = 0; i < static_cast<int>(ArenaConfig::kCharacters); ++i) {
        level->EnemyObj.push_back(Resources::LoadTemplate(TemplatePath("EnemyLeader", i)));
        level->PlayerTeamMember.push_back(Resources::LoadTemplate(TemplatePath("TeamMember", i)));
        level->EnemyTeamMember.push_back(Resources::LoadTemplate(TemplatePath("EnemyMember", i)));
    }
    level->PowerUpObj = Resources::LoadTemplate("Arena/PowerUp");
    level->hurdelparent.Reset(hurdles);
    level->TutorialPanel.Reset(hud.tutorialPanel);
    level->coinTxt.Reset(hud.coinText);
    level->GateAnim.Reset(gateAnim);
    level->gateWall.Reset(gateWall);
    // The finish and the banner were made before the level existed, so their references to it are
    // filled in only now.
    levelComplete->gameManager.Reset(level);
    hud.banner->level.Reset(level);

    screens::BuildGamePlayFlow(screen, {players, hud.touch, level, hud.top});
}

}  // namespace

std::function<void(GameObject*)> RegisterArena(const ArenaConfig& config) {
    // The lambdas share this copy, so they stay valid after the caller's config is gone. They
    // capture i by value because a factory can run long after the loop has ended.
    auto c = std::make_shared<ArenaConfig>(config);
    for (int i = 0; i < static_cast<int>(ArenaConfig::kCharacters); ++i) {
        Resources::RegisterTemplate(TemplatePath("EnemyLeader", i),
                                    [c, i] { return BuildEnemyLeader(i, *c); });
        Resources::RegisterTemplate(TemplatePath("TeamMember", i),
                                    [c, i] { return BuildTeamMember(i, *c); });
        Resources::RegisterTemplate(TemplatePath("EnemyMember", i),
                                    [c, i] { return BuildEnemyMember(i, *c); });
    }
    Resources::RegisterTemplate("Arena/PowerUp", [c] { return BuildPowerUp(*c); });
    return [c](GameObject* screen) { BuildArena(*c, screen); };
}
