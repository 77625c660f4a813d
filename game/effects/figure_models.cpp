/*
 * Assembles low-poly figures as lists of coloured primitives and hands out shared, read-only
 * models. The public functions go through Shared, which returns a living model for the same kind,
 * index and colour or calls the matching Build function. That function sets up a Builder with a
 * scale, fills in a Build, lets Body lay down the common legs, torso, arms and gun, then adds
 * headgear and extras around the head Body has placed. Done sets the shadow and releases the
 * model. Coordinates are written for an unscaled figure; the Builder applies the scale.
 */
#include "game/effects/figure_models.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <map>
#include <tuple>

using engine::MeshModel;
using engine::MeshPart;
using engine::PrimitiveMesh;

namespace figures {
namespace {

using glm::vec3;
using glm::vec4;

// Shading or a caller's tint can push a channel outside 0..1, so the colour is clamped here; alpha
// is passed through as given.
vec4 C(const vec3& c, float a = 1) {
    return {glm::clamp(c, vec3(0.f), vec3(1.f)), a};
}
vec3 Shade(const vec3& c, float k) {
    return c * k;
}

const vec3 kDark{0.11f, 0.12f, 0.16f};
const vec3 kMetal{0.28f, 0.30f, 0.36f};
const vec3 kGold{1.f, 0.78f, 0.22f};

// Places parts in a figure 1.6 units tall standing on the origin, scaled as a whole.
class Builder {
  public:
    // The scale multiplies sizes, offsets and the shadow but not angles, so the same part list
    // serves a small and a large figure.
    explicit Builder(float scale) : scale_(scale) {}

    // `at` is the centre of the part, not its foot: a boot 0.1 tall at y 0.05 rests on the floor.
    Builder& Add(PrimitiveMesh mesh, const vec3& size, const vec3& at, const vec4& color,
                 float emission = 0, const vec3& eulerDegrees = vec3(0.f)) {
        MeshPart p;
        p.mesh = mesh;
        p.size = size * scale_;
        p.offset = at * scale_;
        p.rotation = glm::quat(glm::radians(eulerDegrees));
        p.color = color;
        p.emission = emission;
        model_->parts.push_back(p);
        return *this;
    }
    // A box of square section `thickness` from one point to another (an arm).
    Builder& Limb(const vec3& from, const vec3& to, float thickness, const vec4& color) {
        const vec3 d = to - from;
        const float len = glm::length(d);
        // Dividing by a length near zero would give an unusable direction, so a limb between two
        // equal points adds nothing.
        if (len < 1e-5f) return *this;
        const vec3 dir = d / len;
        MeshPart p;
        p.mesh = PrimitiveMesh::Box;
        // The long side is Z, so the rotation below has to carry +Z onto the limb's direction.
        p.size = vec3(thickness, thickness, len) * scale_;
        p.offset = (from + to) * 0.5f * scale_;
        const vec3 z(0, 0, 1);
        // The cross product gives the axis to turn about and its length is the sine of the angle;
        // with the dot product as cosine, atan2 yields the angle. For a limb along +X the axis is
        // +Y and the angle 90 degrees.
        const vec3 axis = glm::cross(z, dir);
        const float s = glm::length(axis);
        const float angle = std::atan2(s, glm::dot(z, dir));
        // Along Z the axis has no length and cannot be normalised. No turn is needed then, and for
        // -Z none either, since a box looks the same end for end.
        p.rotation = s > 1e-6f ? glm::angleAxis(angle, axis / s) : glm::quat(1, 0, 0, 0);
        p.color = color;
        model_->parts.push_back(p);
        return *this;
    }
    // The returned pointer is the builder's own model, not a copy, so parts added after this call
    // would appear in the shared model too.
    std::shared_ptr<const MeshModel> Done(float shadow) {
        model_->shadowSize = shadow * scale_;
        return model_;
    }

  private:
    float scale_;
    std::shared_ptr<MeshModel> model_ = std::make_shared<MeshModel>();
};

enum class Gun { Blaster, Rifle, Twin, Standard, Heavy };

struct Build {
    float shoulders = 0.48f;  // torso width
    bool round = false;       // a belly under the chest
    // These three have no default here, so they must be set before Body is called.
    vec3 suit, trim, skin;
    vec3 legs = kDark;
    Gun gun = Gun::Standard;
    // The gun and the hands are placed backwards from this point, so changing it moves them
    // together.
    float tip = kTip;  // where the gun ends, ahead of the figure
    vec3 gunColour = kMetal;
    vec3 glow{1.f, 0.9f, 0.5f};  // the gun's tip
    bool eyes = true;
    vec3 eyeColour = vec3(0.06f);
    float eyeGlow = 0;
};

// Legs, body, head, arms reaching forward to a gun held at the centre at muzzle height.
void Body(Builder& b, const Build& f) {
    const vec4 legs = C(f.legs), boots = C(Shade(f.legs, 0.6f));
    for (float x : {-0.1f, 0.1f}) {
        b.Add(PrimitiveMesh::Box, {0.15f, 0.46f, 0.17f}, {x, 0.27f, 0}, legs);
        b.Add(PrimitiveMesh::Box, {0.17f, 0.1f, 0.25f}, {x, 0.05f, 0.03f}, boots);
    }
    const float w = f.shoulders;
    // Slightly wider and deeper than the torso, so the faces do not coincide where the two
    // overlap.
    b.Add(PrimitiveMesh::Box, {w * 1.02f, 0.08f, 0.3f}, {0, 0.53f, 0}, C(f.trim));
    b.Add(PrimitiveMesh::Box, {w, 0.46f, 0.28f}, {0, 0.79f, 0}, C(f.suit));
    // The belly reaches about z 0.24 while the torso's front is at 0.14, which is why the badge
    // moves out from 0.145 to 0.22 on a round figure.
    if (f.round) b.Add(PrimitiveMesh::LowSphere, {w, 0.44f, 0.42f}, {0, 0.72f, 0.03f}, C(f.suit));
    // The badge on the chest shows which way the figure faces.
    b.Add(PrimitiveMesh::Box, {0.13f, 0.12f, 0.03f}, {0, 0.87f, f.round ? 0.22f : 0.145f},
          C(f.trim), 0.3f);
    b.Add(PrimitiveMesh::Box, {0.12f, 0.07f, 0.12f}, {0, 1.05f, 0}, C(f.skin));
    b.Add(PrimitiveMesh::LowSphere, {0.34f, 0.36f, 0.34f}, {0, 1.24f, 0.02f}, C(f.skin));
    if (f.eyes)
        for (float x : {-0.07f, 0.07f})
            b.Add(PrimitiveMesh::Box, {0.055f, 0.07f, 0.03f}, {x, 1.27f, 0.18f}, C(f.eyeColour),
                  f.eyeGlow);

    // Both hands on the gun, held at the hip with its tip over the figure's muzzle.
    const vec3 grip(0, kGunY - 0.03f, f.tip - 0.42f);
    // A little darker than the suit, so the arms stand out against the torso.
    const vec4 sleeve = C(Shade(f.suit, 0.85f));
    for (float side : {-1.f, 1.f}) {
        // The arm starts just outside the torso: at a width of 0.48 the shoulder is at x 0.29, the
        // elbow at 0.27 and the hand at 0.07.
        const vec3 shoulder(side * (w / 2 + 0.05f), 0.97f, 0);
        const vec3 elbow(side * (w / 2 + 0.03f), 0.78f, 0.06f);
        b.Limb(shoulder, elbow, 0.12f, sleeve);
        b.Limb(elbow, grip + vec3(side * 0.07f, 0, 0), 0.11f, sleeve);
    }
    // One sphere 0.18 wide covers both arm ends, which lie 0.07 either side of the grip.
    b.Add(PrimitiveMesh::LowSphere, {0.18f, 0.11f, 0.12f}, grip, C(f.skin));

    const vec4 metal = C(f.gunColour), dark = C(Shade(f.gunColour, 0.55f));
    const vec4 tip = C(f.glow);
    // A barrel along +Z of this diameter and length, ending at the tip, with a glowing end.
    auto barrel = [&](float x, float diameter, float length, float glow) {
        // The cylinder's length runs along Y, so a quarter turn about X lays it along Z. Its
        // centre is half a length behind the tip: with the tip at 0.62 and a length of 0.2 it
        // spans 0.42 to 0.62.
        b.Add(PrimitiveMesh::Cylinder, {diameter, length, diameter}, {x, kGunY, f.tip - length / 2},
              dark, 0, {90, 0, 0});
        // The glowing disc stands 0.005 proud of the barrel's end, so the two faces do not share a
        // plane.
        b.Add(PrimitiveMesh::Cylinder, {diameter * 0.8f, 0.02f, diameter * 0.8f},
              {x, kGunY, f.tip - 0.005f}, tip, glow, {90, 0, 0});
    };
    // `back` is the distance from the tip to the front of the box, and the box extends backwards
    // from there.
    auto body = [&](const vec3& size, float back, const vec4& colour) {
        b.Add(PrimitiveMesh::Box, size, {0, kGunY, f.tip - back - size.z / 2}, colour);
    };
    // In every case the barrel is at least 0.02 longer than the body's `back`, so it sinks into
    // the body and leaves no gap. For Standard the body starts at 0.18 and the barrel is 0.2 long.
    // Keep this when changing either number.
    switch (f.gun) {
        case Gun::Blaster:
            body({0.17f, 0.19f, 0.32f}, 0.16f, metal);
            b.Add(PrimitiveMesh::Box, {0.18f, 0.05f, 0.2f}, {0, kGunY + 0.11f, f.tip - 0.3f},
                  C(f.trim), 0.3f);
            barrel(0, 0.11f, 0.18f, 0.9f);
            break;
        case Gun::Rifle:
            body({0.08f, 0.11f, 0.5f}, 0.2f, metal);
            b.Add(PrimitiveMesh::Box, {0.07f, 0.15f, 0.09f}, {0, kGunY - 0.09f, f.tip - 0.5f},
                  dark);
            b.Add(PrimitiveMesh::Cylinder, {0.06f, 0.2f, 0.06f}, {0, kGunY + 0.09f, f.tip - 0.4f},
                  C(f.trim), 0.4f, {90, 0, 0});
            barrel(0, 0.05f, 0.24f, 0.9f);
            break;
        case Gun::Twin:
            body({0.19f, 0.14f, 0.3f}, 0.2f, metal);
            // The pair sits evenly about the centre line, so the middle of the gun still points
            // where a single barrel would.
            for (float x : {-0.05f, 0.05f}) barrel(x, 0.065f, 0.22f, 0.9f);
            break;
        case Gun::Standard:
            body({0.11f, 0.14f, 0.32f}, 0.18f, metal);
            barrel(0, 0.07f, 0.2f, 0.8f);
            break;
        case Gun::Heavy:
            body({0.18f, 0.2f, 0.4f}, 0.2f, metal);
            b.Add(PrimitiveMesh::Box, {0.2f, 0.06f, 0.28f}, {0, kGunY + 0.12f, f.tip - 0.36f},
                  C(kGold), 0.3f);
            barrel(0, 0.12f, 0.22f, 1.f);
            break;
    }
}

vec3 SkinOf(int index) {
    static const vec3 skins[] = {
        {0.93f, 0.72f, 0.55f}, {0.96f, 0.84f, 0.76f}, {0.62f, 0.43f, 0.3f}};
    // An index outside the table takes the nearest entry instead of reading past the array.
    return skins[std::clamp(index, 0, 2)];
}

// Each character's headgear and build; `colour` is its main colour, `bright` its accent.
void Character(Builder& b, int index, const vec3& colour, const vec3& accent, const vec3& skin) {
    // Body reads these settings when it is called, so each case must finish changing them first.
    // The index is clamped as in AccentOf, so build and accent stay matched even for an index out
    // of range.
    Build f;
    f.suit = colour;
    f.trim = accent;
    f.skin = skin;
    switch (std::clamp(index, 0, 2)) {
        case 0: {  // the brawler: broad, a crest of spikes, a chunky blaster
            f.shoulders = 0.56f;
            f.gun = Gun::Blaster;
            f.legs = {0.2f, 0.16f, 0.14f};
            Body(b, f);
            // Wider than the head but set back: its front is near z 0.14 and the face reaches
            // 0.19, so the eyes stay uncovered.
            b.Add(PrimitiveMesh::LowSphere, {0.36f, 0.3f, 0.34f}, {0, 1.31f, -0.03f},
                  C({0.25f, 0.14f, 0.1f}));
            b.Add(PrimitiveMesh::Box, {0.37f, 0.06f, 0.36f}, {0, 1.3f, 0.02f},
                  C(Shade(colour, 0.8f)));
            // The spikes run from front to back, each smaller, lower and leaning further back: the
            // first is 0.2 tall at z 0.1 tilted 18 degrees, the last 0.14 tall at z -0.17 tilted
            // 42.
            for (int i = 0; i < 4; ++i)
                b.Add(PrimitiveMesh::Cone, {0.1f, 0.2f - 0.02f * i, 0.12f},
                      {0, 1.47f - 0.015f * i, 0.1f - 0.09f * i}, C(accent), 0.25f,
                      {-18.f - 8.f * i, 0, 0});
            break;
        }
        case 1: {  // the scout: slim, a pointed hood and a scarf, a long rifle
            f.shoulders = 0.42f;
            f.gun = Gun::Rifle;
            f.legs = {0.16f, 0.2f, 0.3f};
            f.glow = {0.6f, 0.9f, 1.f};
            Body(b, f);
            // The hood encloses the top, sides and back of the head but ends near z 0.15, just
            // behind the eyes.
            b.Add(PrimitiveMesh::LowSphere, {0.42f, 0.42f, 0.4f}, {0, 1.27f, -0.05f}, C(colour));
            b.Add(PrimitiveMesh::Cone, {0.24f, 0.34f, 0.24f}, {0, 1.52f, -0.12f}, C(colour), 0,
                  {-28, 0, 0});
            b.Add(PrimitiveMesh::Box, {0.32f, 0.08f, 0.3f}, {0, 1.07f, 0.01f}, C(accent));
            b.Add(PrimitiveMesh::Box, {0.09f, 0.28f, 0.04f}, {0.1f, 0.92f, -0.16f}, C(accent), 0,
                  {10, 0, 8});
            break;
        }
        default: {  // the engineer: stocky, a peaked cap, goggles, tanks on the back
            f.shoulders = 0.5f;
            f.round = true;
            f.gun = Gun::Twin;
            // The glowing bar added below takes the place of the eyes, at almost the same height
            // and depth.
            f.eyes = false;
            f.legs = {0.18f, 0.22f, 0.16f};
            f.glow = {0.7f, 1.f, 0.5f};
            Body(b, f);
            b.Add(PrimitiveMesh::Cylinder, {0.37f, 0.12f, 0.37f}, {0, 1.38f, 0.01f}, C(colour));
            b.Add(PrimitiveMesh::Box, {0.3f, 0.03f, 0.17f}, {0, 1.34f, 0.22f},
                  C(Shade(colour, 0.7f)));
            b.Add(PrimitiveMesh::Box, {0.3f, 0.08f, 0.05f}, {0, 1.26f, 0.17f},
                  C({0.45f, 0.95f, 1.f}), 0.7f);
            // The tanks stand just behind the torso's back at z -0.14; their tops are at y 1.05,
            // and the spheres at 1.06 round them off.
            for (float x : {-0.11f, 0.11f}) {
                b.Add(PrimitiveMesh::Cylinder, {0.14f, 0.38f, 0.14f}, {x, 0.86f, -0.22f},
                      C({0.62f, 0.64f, 0.68f}));
                b.Add(PrimitiveMesh::LowSphere, {0.14f, 0.1f, 0.14f}, {x, 1.06f, -0.22f}, C(accent),
                      0.3f);
            }
            break;
        }
    }
}

// Each character's second colour, kept well apart from its main colour and from skin.
vec3 AccentOf(int index) {
    static const vec3 accents[] = {{1.f, 0.86f, 0.18f}, {0.92f, 0.98f, 1.f}, {1.f, 0.62f, 0.12f}};
    return accents[std::clamp(index, 0, 2)];
}

// Part of the cache key. Soldier and leader both use index 0, so without it two of them in the
// same colour would get one model; a new sort of figure needs its own entry.
enum class Kind { Player, Team, Soldier, Leader, Marker };

// Figures that look the same share one model, so that the renderer draws them all at once;
// a model lives as long as a figure shows it.
std::shared_ptr<const MeshModel> Shared(Kind kind, int index, const vec3& colour,
                                        std::shared_ptr<const MeshModel> (*build)(int,
                                                                                  const vec3&)) {
    using Key = std::tuple<Kind, int, float, float, float>;
    // Weak pointers keep the cache from holding models alive; expired entries stay until the same
    // key is asked for again. Nothing locks the map, so calls must not run at the same time on
    // several threads.
    static std::map<Key, std::weak_ptr<const MeshModel>> cache;
    // Colours are compared exactly, so even a tiny difference makes a separate model.
    const Key key{kind, index, colour.r, colour.g, colour.b};
    // A key never seen and a model already gone both give null here, and both lead to a fresh
    // build.
    if (auto model = cache[key].lock()) return model;
    auto model = build(index, colour);
    // Only the returned pointer owns the model, so a caller that drops it at once makes the next
    // call build again.
    cache[key] = model;
    return model;
}

std::shared_ptr<const MeshModel> BuildPlayerCharacter(int index, const vec3& colour) {
    Builder b(1.f);
    Character(b, index, colour, AccentOf(index), SkinOf(index));
    return b.Done(0.9f);
}

// Smaller than the player's character at nine tenths, and the skin is taken one place further on
// (index 2 wraps to 0), so a member differs from the player's character of the same index.
std::shared_ptr<const MeshModel> BuildTeamMember(int index, const vec3& colour) {
    Builder b(0.9f);
    Character(b, index, colour, AccentOf(index), SkinOf((index + 1) % 3));
    return b.Done(0.85f);
}

// The unnamed index is there only to fit the function pointer that Shared takes.
std::shared_ptr<const MeshModel> BuildEnemySoldier(int, const vec3& colour) {
    Builder b(1.f);
    Build f;
    f.suit = colour;
    f.trim = Shade(colour, 0.6f);
    f.skin = {0.85f, 0.68f, 0.55f};
    f.legs = {0.16f, 0.1f, 0.12f};
    // The glowing visor below sits where the eyes would be.
    f.eyes = false;
    f.glow = {1.f, 0.5f, 0.3f};
    Body(b, f);
    const vec4 shell = C(Shade(colour, 0.7f));
    b.Add(PrimitiveMesh::LowSphere, {0.4f, 0.32f, 0.4f}, {0, 1.33f, 0}, shell);
    b.Add(PrimitiveMesh::Cylinder, {0.43f, 0.05f, 0.43f}, {0, 1.24f, 0}, shell);
    b.Add(PrimitiveMesh::Box, {0.28f, 0.07f, 0.05f}, {0, 1.25f, 0.18f}, C({1.f, 0.75f, 0.2f}),
          0.9f);
    for (float x : {-0.3f, 0.3f})
        b.Add(PrimitiveMesh::Box, {0.16f, 0.08f, 0.24f}, {x, 1.02f, 0}, shell);
    return b.Done(0.9f);
}

std::shared_ptr<const MeshModel> BuildEnemyLeader(int, const vec3& colour) {
    Builder b(kLeaderScale);
    Build f;
    f.suit = Shade(colour, 0.55f);
    f.trim = kGold;
    f.skin = {0.55f, 0.5f, 0.62f};
    f.legs = {0.12f, 0.08f, 0.12f};
    f.shoulders = 0.54f;
    f.gun = Gun::Heavy;
    // The tip is scaled with the rest: 0.55 times 1.18 is about 0.65, near the ordinary 0.62,
    // whereas the default would end at about 0.73.
    f.tip = kLeaderTip;
    f.gunColour = {0.22f, 0.2f, 0.26f};
    f.glow = {1.f, 0.35f, 0.25f};
    f.eyeColour = {1.f, 0.9f, 0.2f};
    f.eyeGlow = 1;
    Body(b, f);
    // The cape behind, the crown above: a silhouette no soldier has.
    b.Add(PrimitiveMesh::Box, {0.6f, 0.86f, 0.04f}, {0, 0.66f, -0.21f}, C({0.36f, 0.1f, 0.42f}), 0,
          {10, 0, 0});
    b.Add(PrimitiveMesh::Cylinder, {0.36f, 0.1f, 0.36f}, {0, 1.42f, 0.02f}, C(kGold), 0.35f);
    // Five points, 72 degrees apart; starting at 90 puts the first at the front. Their bases at y
    // 1.46 sink slightly into the band, whose top is at 1.47.
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(90.f + 72.f * static_cast<float>(i));
        b.Add(PrimitiveMesh::Cone, {0.09f, 0.16f, 0.09f},
              {0.15f * std::cos(a), 1.54f, 0.02f + 0.15f * std::sin(a)}, C(kGold), 0.35f);
    }
    b.Add(PrimitiveMesh::Box, {0.06f, 0.06f, 0.03f}, {0, 1.42f, 0.2f}, C({1.f, 0.2f, 0.3f}), 0.9f);
    // Here x is only a side, -1 or 1; it mirrors both the position and the tilt, so each spike
    // leans outwards.
    for (float x : {-1.f, 1.f}) {
        b.Add(PrimitiveMesh::LowSphere, {0.24f, 0.16f, 0.28f}, {x * 0.33f, 1.0f, 0}, C(kGold),
              0.15f);
        b.Add(PrimitiveMesh::Cone, {0.07f, 0.14f, 0.07f}, {x * 0.38f, 1.12f, 0}, C(kGold), 0.15f,
              {0, 0, -x * 25.f});
    }
    return b.Done(0.95f);
}

// Built at the leader's scale, so the ring is about 1.36 across. It lies just above the floor to
// keep the two surfaces apart, and has no shadow.
std::shared_ptr<const MeshModel> BuildLeaderMarker(int, const vec3&) {
    Builder b(kLeaderScale);
    b.Add(PrimitiveMesh::Ring, {1.15f, 0, 1.15f}, {0, 0.02f, 0}, C(kGold), 0.7f);
    return b.Done(0);
}

}  // namespace

std::shared_ptr<const MeshModel> PlayerCharacter(int index, const vec3& colour) {
    return Shared(Kind::Player, index, colour, BuildPlayerCharacter);
}

std::shared_ptr<const MeshModel> TeamMember(int index, const vec3& colour) {
    return Shared(Kind::Team, index, colour, BuildTeamMember);
}

std::shared_ptr<const MeshModel> EnemySoldier(const vec3& colour) {
    return Shared(Kind::Soldier, 0, colour, BuildEnemySoldier);
}

std::shared_ptr<const MeshModel> EnemyLeader(const vec3& colour) {
    return Shared(Kind::Leader, 0, colour, BuildEnemyLeader);
}

std::shared_ptr<const MeshModel> LeaderMarker() {
    // The colour is only a constant key, since the builder ignores it; all markers therefore share
    // one model.
    return Shared(Kind::Marker, 0, vec3(0.f), BuildLeaderMarker);
}

}  // namespace figures
