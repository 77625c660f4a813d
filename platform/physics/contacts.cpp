// Contacts of the physics world: filtering by layer, gathering during the step, delivering
// after it; and ray casts.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_world_impl.h"

namespace engine {
namespace {

// The plane's second axis is world z, so the plane vector (2, 5) becomes (2, y, 5). Normals and
// velocities keep y at 0; contact and hit points pass a height in.
glm::vec3 ToWorld(const b2Vec2& v, float y = 0.f) {
    return {v.x, y, v.y};
}

bool Usable(const Collider* c) {
    return IsAlive(c) && c->enabled() && c->gameObject()->activeInHierarchy();
}

// Calls fn on every enabled behaviour of the collider's object and, when its Rigidbody sits on
// another object, of that one too. Stops as soon as the other collider is destroyed.
template <class Fn>
void ForEachReceiver(Collider* self, const Collider* other, Rigidbody* attached, Fn&& fn) {
    GameObject* objects[2] = {self->gameObject(), nullptr};
    // The second slot stays empty when the Rigidbody sits on the collider's own object; otherwise
    // its behaviours would be called twice.
    if (IsAlive(attached) && attached->gameObject() != objects[0])
        objects[1] = attached->gameObject();
    for (GameObject* go : objects) {
        if (!go) continue;
        // A handler may add or remove components; walk a copy.
        const auto components = go->components();
        for (const auto& component : components) {
            // Asked again before each component, since the handler just run may have disabled or
            // destroyed the receiver or destroyed the other side. The other collider need only be
            // alive; being disabled does not stop the report.
            if (!Usable(self) || !IsAlive(other)) return;
            auto* b = dynamic_cast<Behaviour*>(component.get());
            if (b && b->isActiveAndEnabled()) fn(b);
        }
    }
}

}  // namespace

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Goes by the layers last synced, not the objects' current ones. SyncCollider refilters or
    // rebuilds the fixtures when it updates appliedLayer_, so existing pairs are judged again.
    return !Ignored(ColliderOf(a)->appliedLayer_, ColliderOf(b)->appliedLayer_);
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    // touching counts the touching fixture pairs of two colliders. If a collider of three pieces
    // lands flat on a wall, the count runs 1, 2, 3 and only the first queues an event.
    if (++touching[KeyOf(a, b)] != 1) return;
    PendingContact p;
    p.a = a;
    p.b = b;
    p.trigger = fa->IsSensor() || fb->IsSensor();
    // Copied now because the handlers run after the step, when the bounce has already changed the
    // velocities.
    p.velocityA = fa->GetBody()->GetLinearVelocity();
    p.velocityB = fb->GetBody()->GetLinearVelocity();
    if (!p.trigger) {
        b2WorldManifold wm;
        // Gives world-space points and a normal from a to b. Only the first pointCount entries
        // mean anything: one for a circle, up to two for a pair of boxes.
        contact->GetWorldManifold(&wm);
        p.pointCount = contact->GetManifold()->pointCount;
        p.normal = wm.normal;
        for (int i = 0; i < p.pointCount; ++i) {
            p.points[i] = wm.points[i];
            p.separations[i] = wm.separations[i];
        }
    }
    pending.push_back(std::move(p));
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
    auto it = touching.find(
        KeyOf(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB())));
    // Mirrors the count in BeginContact: with two pairs touching, the first end leaves 1; the
    // second reaches 0 and drops the entry, so that the next touch counts as a first one again.
    if (it != touching.end() && --it->second <= 0) touching.erase(it);
}

void PhysicsWorld::Impl::PreSolve(b2Contact* contact, const b2Manifold*) {
    // Materials may change at run time; combine them afresh every step.
    const PhysicMaterial& a = ColliderOf(contact->GetFixtureA())->effectiveMaterial();
    const PhysicMaterial& b = ColliderOf(contact->GetFixtureB())->effectiveMaterial();
    contact->SetFriction(
        PhysicMaterial::Combine(a.friction, a.frictionCombine, b.friction, b.frictionCombine));
    // Above 1 a bounce would make energy, which the sub-step count relies on never happening.
    contact->SetRestitution(std::clamp(
        PhysicMaterial::Combine(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine), 0.f,
        1.f));
    // A bullet with threshold 0 against a wall with threshold 1 gets 0, so it bounces even at a
    // slow approach.
    contact->SetRestitutionThreshold(std::min(a.bounceThreshold, b.bounceThreshold));
}

// Box2D makes no contacts between two bodies that are not dynamic, yet a kinematic body still
// enters static and kinematic triggers. Those pairs are found here, once per step.
void PhysicsWorld::Impl::ScanKinematicTriggers() {
    std::vector<PairKey> now;
    std::vector<std::pair<Collider*, Collider*>> entered;
    struct Query : b2QueryCallback {
        Impl* w;
        b2Fixture* f;
        std::vector<PairKey>* now;
        std::vector<std::pair<Collider*, Collider*>>* entered;
        const std::vector<PairKey>* before;
        bool ReportFixture(b2Fixture* g) override {
            b2Body* bodyF = f->GetBody();
            b2Body* bodyG = g->GetBody();
            // Box2D itself reports pairs with a dynamic body through BeginContact; taking them
            // here too would report the enter twice.
            if (bodyG == bodyF || bodyG->GetType() == b2_dynamicBody) return true;
            if (!f->IsSensor() && !g->IsSensor()) return true;
            Collider* cf = ColliderOf(f);
            Collider* cg = ColliderOf(g);
            if (w->Ignored(cf->appliedLayer_, cg->appliedLayer_)) return true;
            // The query only compares bounding boxes, so the exact shapes are tested here. Circles
            // and polygons have a single child, hence index 0.
            if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, bodyF->GetTransform(),
                               bodyG->GetTransform()))
                return true;
            const PairKey key = KeyOf(cf, cg);
            // now is not sorted until the scan ends, so it is searched from front to back.
            // Colliders of several fixtures can meet here more than once but count once.
            if (std::find(now->begin(), now->end(), key) != now->end()) return true;
            now->push_back(key);
            // before is the list of the previous scan, which sorted it as the binary search needs.
            // A pair found there was already overlapping and stays silent.
            if (!std::binary_search(before->begin(), before->end(), key))
                entered->push_back({cf, cg});
            return true;
        }
    };
    for (Rigidbody* rb : bodies) {
        b2Body* body = rb->body_;
        if (!body || body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Query q;
            q.w = this;
            q.f = f;
            q.now = &now;
            q.entered = &entered;
            q.before = &kinematicOverlaps;
            world.QueryAABB(&q, f->GetAABB(0));
        }
    }
    for (auto& [a, b] : entered) {
        PendingContact p;
        p.a = a;
        p.b = b;
        p.trigger = true;
        pending.push_back(std::move(p));
    }
    // The new list replaces the old one whole: a pair overlapping in step 1 enters, in step 2 is
    // silent, apart in step 3 drops out, and overlapping in step 4 enters again.
    std::sort(now.begin(), now.end());
    kinematicOverlaps = std::move(now);
}

void PhysicsWorld::Impl::Deliver() {
    if (pending.empty()) return;
    // Taken out before the handlers run, so contacts they cause go into the emptied queue for the
    // next Deliver and the list walked here does not change.
    const auto events = std::move(pending);
    pending.clear();
    for (const PendingContact& e : events) {
        for (int side = 0; side < 2; ++side) {
            // Looked up anew for each side, because the handlers of side 0 may have destroyed one
            // of the two.
            Collider* self = (side == 0 ? e.a : e.b).Get();
            Collider* other = (side == 0 ? e.b : e.a).Get();
            if (!Usable(self) || !IsAlive(other)) continue;
            Rigidbody* attached = self->attached_;
            if (e.trigger) {
                ForEachReceiver(self, other, attached,
                                [&](Behaviour* b) { b->OnTriggerEnter(other); });
                continue;
            }
            Collision collision;
            collision.collider = other;
            collision.rigidbody = IsAlive(other->attached_) ? other->attached_ : nullptr;
            collision.gameObject = other->gameObject();
            collision.transform = other->transform();
            const b2Vec2 selfV = side == 0 ? e.velocityA : e.velocityB;
            const b2Vec2 otherV = side == 0 ? e.velocityB : e.velocityA;
            // If a moves at (3, 0) into a resting b, a is told (-3, 0, 0) and b is told (3, 0, 0).
            collision.relativeVelocity = ToWorld(otherV - selfV);
            const float y = self->transform()->position().y;
            // Box2D's normal points from a to b; ours points out of the other collider.
            const b2Vec2 normal = side == 0 ? -e.normal : e.normal;
            for (int i = 0; i < e.pointCount; ++i)
                collision.contacts.push_back(
                    {ToWorld(e.points[i], y), ToWorld(normal), e.separations[i], self, other});
            ForEachReceiver(self, other, attached,
                            [&](Behaviour* b) { b->OnCollisionEnter(collision); });
        }
    }
}

// ---- ray casts -----------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    if (autoSyncTransforms) impl_->Sync();
    b2Vec2 d(ray.direction.x, ray.direction.z);
    const float length = d.Length();
    // A ray pointing straight up or down has no length in the plane and hits nothing. The negated
    // comparisons also turn away NaN.
    if (!(length > 1e-6f) || !(maxDistance > 0.f)) return false;
    d *= 1.f / length;
    // Box2D needs a finite segment; nothing in an arena is this far away.
    const float reach = std::min(maxDistance, 1e5f);
    const b2Vec2 p1(ray.origin.x, ray.origin.z);
    const b2Vec2 p2 = p1 + reach * d;
    const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);

    struct Closest : b2RayCastCallback {
        int mask = 0;
        bool hitTriggers = true;
        Collider* collider = nullptr;
        b2Vec2 point, normal;
        // Starts above the 0 to 1 that Box2D reports, so the first accepted hit is taken.
        float fraction = 2.f;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float t) override {
            Collider* c = ColliderOf(f);
            // Fields may have changed since the last sync; judge by what they say now.
            if (!Usable(c) || !((mask >> c->gameObject()->layer()) & 1)) return -1.f;
            if (c->isTrigger && !hitTriggers) return -1.f;
            if (t < fraction) {
                fraction = t;
                collider = c;
                point = p;
                normal = n;
            }
            // Returning t cuts the ray at this hit, so what lies farther is skipped, while the -1
            // above passes over a fixture and leaves the length alone. Fixtures arrive in no
            // particular order.
            return t;
        }
    } closest;
    closest.mask = layerMask;
    closest.hitTriggers = hitTriggers;
    impl_->world.RayCast(&closest, p1, p2);
    if (!closest.collider) return false;
    hit.point = ToWorld(closest.point, ray.origin.y);
    hit.normal = ToWorld(closest.normal);
    hit.distance = closest.fraction * reach;
    hit.collider = closest.collider;
    hit.rigidbody = closest.collider->attached_;
    hit.transform = closest.collider->transform();
    return true;
}

}  // namespace engine
