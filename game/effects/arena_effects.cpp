/*
 * Turns ShotFeedback's announcements into effects for as long as the component is enabled. Most
 * handlers spawn short-lived bursts, flares or figure copies and then forget them, and they drive
 * the shake, flash and banner where those are set. Bullet trails are what is kept between events:
 * trails_ maps a bullet to its trail, which OnShot restarts and OnBounce gives a corner.
 */
#include "game/effects/arena_effects.h"

#include <glm/geometric.hpp>

#include "game/effects/bursts.h"
#include "game/effects/fallen_figure.h"
#include "game/effects/flare.h"
#include "gameplay/layers.h"
#include "gameplay/shot_feedback.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

// The colour a bullet is drawn in, brightened.
glm::vec4 GlowOf(GameObject* o) {
    // A missing object or renderer counts as white. Otherwise each channel moves 35% of the way to
    // white, so 0.2 becomes 0.48, and alpha is set to 1 whatever the bullet's own was.
    auto* r = o ? o->GetComponent<MeshRenderer>() : nullptr;
    const glm::vec3 c = r ? glm::vec3(r->color) : glm::vec3(1.f);
    return {glm::mix(c, glm::vec3(1.f), 0.35f), 1.f};
}

// The main colour of a figure's model: its largest part.
glm::vec4 ColourOf(GameObject* figure) {
    for (MeshRenderer* r : figure->GetComponentsInChildren<MeshRenderer>()) {
        if (!r->model || r->model->parts.empty()) continue;
        // Starting from the first part means a model whose parts all have zero volume still yields
        // a colour. The first renderer with a non-empty model decides; later ones are not looked
        // at.
        const MeshPart* best = &r->model->parts.front();
        float most = 0;
        for (const MeshPart& p : r->model->parts) {
            const float v = p.size.x * p.size.y * p.size.z;
            if (v > most) {
                most = v;
                best = &p;
            }
        }
        return best->color;
    }
    return glm::vec4(1.f);
}

}  // namespace

// The lambdas capture this object, so they must be gone before it is. `this` is also the key
// OnDisable removes them by: a signal added here needs its matching Remove there.
void ArenaEffects::OnEnable() {
    ShotFeedback& f = ShotFeedback::Get();
    f.shot.Add([this](GameObject* b) { OnShot(b); }, this);
    f.bounce.Add([this](GameObject* b, glm::vec3 p) { OnBounce(b, p); }, this);
    f.figureHit.Add([this](GameObject* o, glm::vec3 push) { OnFigureHit(o, push); }, this);
    f.leaderLeaves.Add([this](GameObject* o) { OnLeaderLeaves(o); }, this);
    f.reachedFinish.Add([this](GameObject* o) { OnReachedFinish(o); }, this);
    f.won.Add([this] { OnWon(); }, this);
    f.lost.Add([this] { OnLost(); }, this);
}

void ArenaEffects::OnDisable() {
    ShotFeedback& f = ShotFeedback::Get();
    f.shot.Remove(this);
    f.bounce.Remove(this);
    f.figureHit.Remove(this);
    f.leaderLeaves.Remove(this);
    f.reachedFinish.Remove(this);
    f.won.Remove(this);
    f.lost.Remove(this);
}

BulletTrail* ArenaEffects::TrailFor(GameObject* bullet) {
    // The lookup inserts an empty ref for a new bullet, which the block below fills. The trail
    // gets an object of its own, not a child of the bullet, so it can fade after the bullet is
    // switched off. Its colour is taken once, at creation.
    auto& ref = trails_[bullet];
    if (!ref) {
        GameObject* o = GameObject::Create("BulletTrail");
        auto* trail = o->AddComponent<TrailRenderer>();
        trail->time = 0.16f;
        trail->width = 0.3f;
        trail->endWidthScale = 0.15f;
        trail->color = GlowOf(bullet) * glm::vec4(1, 1, 1, 0.9f);
        ref.Reset(o->AddComponent<BulletTrail>());
        ref->bullet.Reset(bullet);
    }
    return ref.Get();
}

void ArenaEffects::OnShot(GameObject* bullet) {
    if (!bullet) return;
    // Clearing the old points first keeps a streak from being drawn between the last shot's end
    // and the muzzle.
    TrailFor(bullet)->Restart();
    const glm::vec3 at = bullet->transform()->position();
    glm::vec3 ahead = bullet->transform()->forward();
    ahead.y = 0;
    const glm::vec4 glow = GlowOf(bullet);
    // A white-hot flash at the gun's mouth, sparks thrown forward in the bullet's colour.
    SpawnFlare(at + ahead * 0.2f, {1.f, 0.96f, 0.8f, 1.f}, 0.35f, 1.2f, 0.1f);
    bursts::Sparks(at, glow, 14, 6, ahead * 5.f);
    if (shake) shake->Jolt(0.12f);
}

void ArenaEffects::OnBounce(GameObject* bullet, const glm::vec3& point) {
    // Only the trail needs a bullet; without one the sparks and flare still appear, in white.
    if (bullet) TrailFor(bullet)->Corner(point);
    bursts::Sparks(point, GlowOf(bullet), 8, 4);
    SpawnFlare(point, GlowOf(bullet) * glm::vec4(1, 1, 1, 0.8f), 0.2f, 0.6f, 0.08f);
}

void ArenaEffects::OnFigureHit(GameObject* figure, const glm::vec3& push) {
    if (!figure) return;
    // The colour, model and position are all read from the figure during this call, so the
    // announcement has to come while it still exists with its model.
    const glm::vec4 colour = ColourOf(figure);
    SpawnFallenFigure(figure, push, FallenFigure::Exit::Fall, colour);
    const glm::vec3 at = figure->transform()->position() + glm::vec3(0, 0.9f, 0);
    bursts::Sparks(at, {1.f, 0.95f, 0.7f, 1.f}, 16, 7, push * 3.f);
    SpawnFlare(at, {1, 1, 1, 0.9f}, 0.4f, 1.6f, 0.12f);
    // Losing a team member is made to feel worse than hitting an enemy: a stronger jolt, and a red
    // flash in place of a white one.
    const bool ours = figure->CompareTag(GameTags::PlayerTeam);
    if (shake) shake->Jolt(ours ? 0.6f : 0.45f);
    if (flash)
        flash->Flash(ours ? ui::Color{0.9f, 0.1f, 0.1f, 0.35f} : ui::Color{1, 1, 1, 0.28f}, 0.25f);
}

void ArenaEffects::OnLeaderLeaves(GameObject* leader) {
    if (!leader) return;
    // Leave moves the copy against its push, so this push of -z carries the leader off towards +z
    // as it rises.
    SpawnFallenFigure(leader, {0, 0, -1}, FallenFigure::Exit::Leave, {1.f, 0.8f, 0.25f, 1.f});
    if (banner) banner->Show("GATE OPEN!", {0.95f, 0.66f, 0.16f, 1.f}, 1.6f);
}

void ArenaEffects::OnReachedFinish(GameObject* runner) {
    if (!runner) return;
    const glm::vec3 at = runner->transform()->position() + glm::vec3(0, 0.8f, 0);
    bursts::Sparks(at, {0.5f, 1.f, 0.6f, 1.f}, 14, 4, {0, 2.5f, 0});
}

void ArenaEffects::OnWon() {
    // The confetti needs no wired reference, so a win shows it even without a banner.
    bursts::Confetti(confettiMin, confettiMax, 260);
    if (banner) {
        banner->Finish();
        banner->Show("VICTORY!", {1.f, 0.78f, 0.22f, 1.f}, 3.f);
    }
}

void ArenaEffects::OnLost() {
    // Banner, flash and shake are checked separately, so a scene may leave out any of them.
    if (banner) {
        banner->Finish();
        banner->Show("DEFEATED", {0.75f, 0.12f, 0.14f, 1.f}, 4.f);
    }
    if (flash) flash->Settle({0.45f, 0.02f, 0.05f, 0.55f}, 0.8f);
    if (shake) shake->Jolt(0.8f);
}
