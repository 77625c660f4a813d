/*
 * Traces a ball across the floor plane leg by leg. Follow casts a ray at the walls, compares that
 * distance with the nearest entry in a list of circles, and reflects the heading off whichever
 * comes first. RoundsOn builds the circles from the scene's capsules, and LateUpdate joins the two
 * each frame, passing the points to the path and the ending figure to the marker. Follow keeps no
 * state between calls, so AimLaser shares it with its own masks and budget.
 */
#include "game/effects/aim_line.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "gameplay/layers.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"

using namespace engine;

namespace {

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return v;
}

// How far along d (unit, flat) a ball of radius r from p first touches a circle; < 0 if never.
float Touch(const glm::vec3& p, const glm::vec3& d, float r, const AimLine::Round& c) {
    // Solves |m + t*d| = reach for the smaller t. With a centre 5 ahead and a reach of 0.68, b is
    // -5 and disc is 0.4624, so the touch comes at 5 - 0.68 = 4.32.
    const glm::vec3 m = Flat(p - c.centre);
    const float reach = c.radius + r;
    const float outside = glm::dot(m, m) - reach * reach;
    if (outside <= 0) return -1;  // already against it: the bullet left it behind
    const float b = glm::dot(m, d);
    const float disc = b * b - outside;
    // b >= 0 means the circle lies beside or behind the heading; a negative disc means the ball
    // passes wide of it.
    if (b >= 0 || disc < 0) return -1;
    return -b - std::sqrt(disc);
}

bool Ends(GameObject* o) {
    return o->CompareTag(GameTags::Enemy) || o->CompareTag(GameTags::PlayerTeam) ||
           o->CompareTag(GameTags::Player);
}

}  // namespace

AimLine::Trace AimLine::Follow(const glm::vec3& from, const glm::vec3& direction, float radius,
                               int budget, float reach, int wallMask,
                               const std::vector<Round>& rounds) {
    Trace out;
    glm::vec3 p = from;
    glm::vec3 d = Flat(direction);
    out.points.push_back(p);
    // A direction with no flat part cannot be normalised, so the trace is then the start point
    // alone.
    if (glm::length(d) < 1e-6f) return out;
    d = glm::normalize(d);
    int left = budget;
    // Free turns (off the leader) are bounded too, so a trace never runs on for ever.
    for (int leg = 0; leg < budget + 8 && left > 0; ++leg) {
        // A leg that meets nothing keeps this length, so the line still runs out to full reach.
        float best = reach;
        glm::vec3 normal(0.f);
        const Round* round = nullptr;
        RaycastHit hit;
        if (Physics::Raycast(p, d, hit, reach, wallMask, QueryTriggerInteraction::Ignore)) {
            // The ball meets the face a radius before its centre would.
            const glm::vec3 n = glm::normalize(Flat(hit.normal));
            // The back-off grows as the angle gets shallower. With radius 0.18 and a ray hit at
            // 10, a head-on ball stops at 9.82, one at 45 degrees at about 9.75.
            const float facing = std::abs(glm::dot(d, n));
            best = std::max(0.f, hit.distance - (facing > 1e-3f ? radius / facing : 0.f));
            normal = n;
        }
        for (const Round& c : rounds) {
            const float t = Touch(p, d, radius, c);
            // A round that is nearer replaces the wall as the thing met; on a tie the wall, or the
            // earlier round, stands.
            if (t >= 0 && t < best) {
                best = t;
                round = &c;
            }
        }
        const glm::vec3 at = p + d * best;
        out.points.push_back(at);
        if (round) {
            if (round->object && Ends(round->object)) {
                out.end = round->object;
                return out;
            }
            normal = glm::normalize(Flat(at - round->centre));
            // Only what is tagged to bounce spends the budget; the leader turns it for free.
            if (round->object && round->object->CompareTag(GameTags::Bounce)) --left;
        } else if (glm::length(normal) > 0) {
            --left;
        } else {
            return out;  // nothing in reach
        }
        // Mirror reflection: (0.6, 0, 0.8) off a wall facing (-1, 0, 0) becomes (-0.6, 0, 0.8).
        // The small step along the normal then starts the next leg clear of the surface.
        d = glm::normalize(d - 2.f * glm::dot(d, normal) * normal);
        p = at + normal * 1e-3f;
    }
    return out;
}

std::vector<AimLine::Round> AimLine::RoundsOn(int mask) {
    std::vector<Round> out;
    for (CapsuleCollider* c : FindObjectsOfType<CapsuleCollider>()) {
        GameObject* o = c->gameObject();
        if (!c->enabled() || c->isTrigger || !(mask & (1 << o->layer()))) continue;
        // TransformPoint scales the centre but not the radius, so the wider horizontal scale is
        // applied by hand: radius 0.5 at scale (2, 1, -3) gives 1.5. Height is ignored, as the
        // trace is flat.
        const glm::vec3 scale = c->transform()->lossyScale();
        out.push_back({c->transform()->TransformPoint(c->center),
                       c->radius * std::max(std::abs(scale.x), std::abs(scale.z)), o});
    }
    return out;
}

void AimLine::LateUpdate() {
    if (!render::Renderer::AnyLive()) return;  // only the picture needs it
    const bool shown = preview && preview->enabled();
    if (path) path->SetEnabled(shown);
    if (!shown) {
        if (marker) marker->SetEnabled(false);
        return;
    }
    const Trace trace = Follow(transform()->position(), transform()->forward(), radius, budget,
                               reach, wallMask, RoundsOn(roundMask));
    if (path) path->SetPositions(trace.points);
    if (marker) {
        marker->SetEnabled(trace.end != nullptr);
        if (trace.end) {
            // Ends lets through just three tags, so a figure that is not an enemy is on the
            // player's side.
            const bool ours = !trace.end->CompareTag(GameTags::Enemy);
            glm::vec3 at = trace.end->transform()->position();
            at.y = 0.03f;
            marker->transform()->SetPosition(at);
            marker->color =
                ours ? glm::vec4(1.f, 0.65f, 0.1f, 1.f) : glm::vec4(1.f, 0.2f, 0.2f, 1.f);
        }
    }
}
