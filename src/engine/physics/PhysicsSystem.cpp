// The physics step and queries; see PhysicsSystem.h for the rules. Pair state lives in vectors
// sorted by the colliders' registration serials, so finding what began and ended this step is a
// merge of two sorted lists, and a steady step allocates nothing.
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <numeric>

#include "engine/core/SceneObject.h"
#include "engine/core/SlotList.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsGeometry.h"

namespace engine {

namespace {
Bounds Padded(Bounds b, float by) {
    Vector3 pad{by, by, by};
    return {b.min - pad, b.max + pad};
}
}  // namespace

PhysicsSystem& PhysicsSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<PhysicsSystem>()) return *s;
    return engine.AddSystem<PhysicsSystem>();
}

// --- Registration ---

void PhysicsSystem::Register(Collider& c) {
    if (!JoinSlotList(colliders_, c, &Collider::slot_)) return;
    c.serial_ = nextSerial_++;
    c.body_ = FindBody(c);
    ReserveForColliders();
}

void PhysicsSystem::ReserveForColliders() {
    // Room for twice the colliders there are, and a few pairs and events for each: a level's
    // colliders all register while it is built, so a race rarely goes beyond.
    constexpr size_t kPairsPerCollider = 4, kLeast = 64;
    const size_t n = colliders_.size();
    if (n <= reservedFor_) return;
    reservedFor_ = std::max(kLeast, 2 * n);
    const size_t pairs = kPairsPerCollider * reservedFor_;
    colliders_.reserve(reservedFor_);
    proxies_.reserve(reservedFor_);
    boxes_.reserve(reservedFor_);
    sweepOrder_.reserve(reservedFor_);
    for (auto* list : {&solidCandidates_, &triggerCandidates_}) list->reserve(pairs);
    for (auto* list : {&newTriggerPairs_, &triggerPairs_}) list->reserve(pairs);
    for (auto* list : {&newTouches_, &touches_}) list->reserve(pairs);
    events_.reserve(2 * pairs);
}

void PhysicsSystem::Unregister(Collider& c) {
    if (!LeaveSlotList(colliders_, c, &Collider::slot_)) return;

    // The overlaps it leaves end for the other party now; order of the rest is kept.
    std::erase_if(triggerPairs_, [&](const Pair& p) {
        if (p.ca != &c && p.cb != &c) return false;
        Queue(EventKind::TriggerExit, p.ca == &c ? *p.cb : *p.ca, c, nullptr);
        return true;
    });
    std::erase_if(touches_, [&](const Touch& t) { return t.pair.ca == &c || t.pair.cb == &c; });
    c.body_ = nullptr;
    if (!delivering_ && !events_.empty()) Deliver();
}

void PhysicsSystem::Register(PhysicsBody& b) {
    if (!JoinSlotList(bodies_, b, &PhysicsBody::slot_)) return;
    for (Collider* c : colliders_)
        if (c->transform().IsChildOf(b.transform())) c->body_ = FindBody(*c);
}

void PhysicsSystem::Unregister(PhysicsBody& b) {
    if (!LeaveSlotList(bodies_, b, &PhysicsBody::slot_)) return;
    for (Collider* c : colliders_)
        if (c->body_ == &b) c->body_ = FindBody(*c);
}

PhysicsBody* PhysicsSystem::FindBody(const Collider& c) const {
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* b = ComponentCast<PhysicsBody>(comp.get());
                b && b->slot_ != PhysicsBody::kNotRegistered)
                return b;
    return nullptr;
}

void PhysicsSystem::OnComponentDestroyed(Component& c) {
    if (auto* collider = ComponentCast<Collider>(&c))
        Unregister(*collider);
    else if (auto* body = ComponentCast<PhysicsBody>(&c))
        Unregister(*body);
}

// --- Step ---

void PhysicsSystem::PhysicsStep(float dt) {
    Integrate(dt);
    BuildProxies();
    FindCandidates();
    SolveContacts(dt);
    FindTriggerOverlaps();
    CollectEvents();
    if (!events_.empty()) Deliver();
}

void PhysicsSystem::Integrate(float dt) {
    for (PhysicsBody* b : bodies_) {
        if (b->isKinematic) {
            b->pendingAcceleration_ = b->pendingAngularAcceleration_ = Vector3::zero();
            continue;
        }
        Vector3 v = b->velocity + b->pendingAcceleration_ * dt;
        if (b->useGravity) v += gravity * dt;
        if (b->drag > 0) v *= 1.0f / (1.0f + b->drag * dt);
        Vector3 w = b->angularVelocity + b->pendingAngularAcceleration_ * dt;
        if (b->angularDrag > 0) w *= 1.0f / (1.0f + b->angularDrag * dt);
        w = Vector3::ClampMagnitude(w, b->maxAngularVelocity);
        b->velocity = v;
        b->angularVelocity = w;
        b->pendingAcceleration_ = b->pendingAngularAcceleration_ = Vector3::zero();

        Transform& t = b->transform();
        t.SetPosition(t.position() + v * dt);
        float speed = w.magnitude();
        if (speed > 1e-6f)
            t.SetRotation(Quaternion::AngleAxis(speed * dt * Mathf::Rad2Deg, w / speed) *
                          t.rotation());
    }
}

void PhysicsSystem::BuildProxies() {
    // Written over the last step's proxies, noting whether they are still the same colliders in
    // the same places (then the last sweep order is a good start).
    size_t n = 0;
    bool same = true;
    for (Collider* c : colliders_) {
        PhysicsBody* body = c->body_;
        if (body && !body->detectCollisions) continue;
        const bool dynamic = body && !body->isKinematic;
        const Collider::KeptShape& kept = c->keptShape();
        const Proxy proxy{c, kept.shape, dynamic ? Padded(kept.box, contactOffset) : kept.box,
                          dynamic};
        if (n < proxies_.size()) {
            same = same && proxies_[n].collider == c;
            proxies_[n] = proxy;
        } else {
            same = false;
            proxies_.push_back(proxy);
        }
        ++n;
    }
    sameProxies_ = same && n == proxies_.size();
    proxies_.resize(n);
}

namespace {
float Along(Vector3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The axis along which the boxes spread most: a track runs along z, so sweeping on x alone would
// leave nearly every pair to the other two tests.
int SpreadAxis(const std::vector<Bounds>& boxes) {
    Vector3 sum, sumSq;
    for (const Bounds& b : boxes) {
        Vector3 c = b.center();
        sum += c;
        sumSq += Vector3::Scale(c, c);
    }
    float n = static_cast<float>(std::max<size_t>(boxes.size(), 1));
    Vector3 mean = sum / n;
    Vector3 variance = sumSq / n - Vector3::Scale(mean, mean);
    if (variance.z >= variance.x && variance.z >= variance.y) return 2;
    return variance.x >= variance.y ? 0 : 1;
}
}  // namespace

void PhysicsSystem::FindCandidates() {
    solidCandidates_.clear();
    triggerCandidates_.clear();
    boxes_.clear();
    for (const Proxy& p : proxies_) boxes_.push_back(p.box);
    const int axis = SpreadAxis(boxes_);
    // Ties go by proxy index, so any sort gives the one order.
    auto before = [&](uint32_t x, uint32_t y) {
        const float a = Along(boxes_[x].min, axis), b = Along(boxes_[y].min, axis);
        return a != b ? a < b : x < y;
    };
    if (sameProxies_ && axis == sweepAxis_ && sweepOrder_.size() == proxies_.size()) {
        // Last step's order is nearly right: only what moved is moved along.
        for (size_t i = 1; i < sweepOrder_.size(); ++i) {
            const uint32_t v = sweepOrder_[i];
            size_t j = i;
            for (; j > 0 && before(v, sweepOrder_[j - 1]); --j) sweepOrder_[j] = sweepOrder_[j - 1];
            sweepOrder_[j] = v;
        }
    } else {
        sweepOrder_.resize(proxies_.size());
        std::iota(sweepOrder_.begin(), sweepOrder_.end(), 0u);
        std::sort(sweepOrder_.begin(), sweepOrder_.end(), before);
    }
    sweepAxis_ = axis;

    for (size_t i = 0; i < sweepOrder_.size(); ++i) {
        const Bounds& pb = boxes_[sweepOrder_[i]];
        const float end = Along(pb.max, axis);
        for (size_t j = i + 1; j < sweepOrder_.size(); ++j) {
            const Bounds& qb = boxes_[sweepOrder_[j]];
            if (Along(qb.min, axis) > end) break;
            // Strict: boxes that only touch hold no trigger overlap, and solid contacts within the
            // contact offset are caught by the dynamic side's padding.
            if (!(pb.min.x < qb.max.x && qb.min.x < pb.max.x && pb.min.y < qb.max.y &&
                  qb.min.y < pb.max.y && pb.min.z < qb.max.z && qb.min.z < pb.max.z))
                continue;
            const Proxy& p = proxies_[sweepOrder_[i]];
            const Proxy& q = proxies_[sweepOrder_[j]];
            Collider* a = p.collider;
            Collider* b = q.collider;
            if (&a->object() == &b->object() || (a->body_ && a->body_ == b->body_)) continue;
            if (a->isTrigger || b->isTrigger) {
                if (a->isTrigger && b->isTrigger && !a->body_ && !b->body_) continue;
                triggerCandidates_.emplace_back(sweepOrder_[i], sweepOrder_[j]);
            } else if (p.dynamic != q.dynamic) {
                // Dynamic side first.
                if (p.dynamic)
                    solidCandidates_.emplace_back(sweepOrder_[i], sweepOrder_[j]);
                else
                    solidCandidates_.emplace_back(sweepOrder_[j], sweepOrder_[i]);
            }
        }
    }
}

void PhysicsSystem::SolveContacts(float dt) {
    newTouches_.clear();
    bool moved = false;
    for (auto [di, si] : solidCandidates_) {
        Collider& dc = *proxies_[di].collider;
        Collider& sc = *proxies_[si].collider;
        PhysicsBody& body = *dc.body_;
        // Earlier contacts this step may have moved the body: take its shape afresh.
        auto contact = geometry::Contact(dc.worldShape(), proxies_[si].shape, contactOffset);
        if (!contact) continue;
        Vector3 n = contact->normal;  // out of the static collider, towards the body
        Vector3 otherVelocity = sc.body_ ? sc.body_->velocity : Vector3::zero();
        Vector3 rel = body.velocity - otherVelocity;

        Touch touch;
        touch.pair = MakePair(dc, sc);
        bool bodyIsA = touch.pair.ca == &dc;
        touch.point = contact->point;
        touch.normal = bodyIsA ? n : -n;
        touch.relativeVelocity = bodyIsA ? -rel : rel;
        newTouches_.push_back(touch);

        if (contact->depth > 0) {
            Transform& t = body.transform();
            t.SetPosition(t.position() + n * contact->depth);
            moved = true;
        }
        float vn = Vector3::Dot(rel, n);
        if (vn >= 0) continue;  // already separating
        float bounce = (dc.bounciness + sc.bounciness) * 0.5f;
        if (-vn < bounceThreshold) bounce = 0;
        float dvn = -(1.0f + bounce) * vn;
        Vector3 tangent = rel - n * vn;
        float slide = tangent.magnitude();
        float friction = std::max(0.0f, (dc.friction + sc.friction) * 0.5f);
        Vector3 v = body.velocity + n * dvn;
        if (slide > 1e-6f) v -= tangent * (std::min(slide, friction * dvn) / slide);
        body.velocity = v;
        body.angularVelocity *= 1.0f / (1.0f + friction * 10.0f * dt);
    }
    if (moved)
        for (Proxy& p : proxies_)
            if (p.dynamic) {
                p.shape = p.collider->worldShape();
                p.box = Padded(p.shape.bounds(), contactOffset);
            }
    std::sort(newTouches_.begin(), newTouches_.end(),
              [](const Touch& x, const Touch& y) { return x.pair < y.pair; });
}

void PhysicsSystem::FindTriggerOverlaps() {
    newTriggerPairs_.clear();
    for (auto [i, j] : triggerCandidates_)
        if (geometry::Overlap(proxies_[i].shape, proxies_[j].shape))
            newTriggerPairs_.push_back(MakePair(*proxies_[i].collider, *proxies_[j].collider));
    std::sort(newTriggerPairs_.begin(), newTriggerPairs_.end());
}

// Walks two sorted lists, calling `onlyInA` for each key of `a` missing from `b`.
template <class A, class B, class Key, class F>
static void Difference(const std::vector<A>& a, const std::vector<B>& b, Key key, F onlyInA) {
    size_t j = 0;
    for (const A& x : a) {
        while (j < b.size() && key(b[j]) < key(x)) ++j;
        if (j < b.size() && key(b[j]) == key(x)) continue;
        onlyInA(x);
    }
}

void PhysicsSystem::CollectEvents() {
    auto pairOf = [](const Pair& p) { return p; };
    auto touchPair = [](const Touch& t) { return t.pair; };
    Difference(triggerPairs_, newTriggerPairs_, pairOf, [&](const Pair& p) {
        Queue(EventKind::TriggerExit, *p.ca, *p.cb, nullptr);
        Queue(EventKind::TriggerExit, *p.cb, *p.ca, nullptr);
    });
    Difference(newTriggerPairs_, triggerPairs_, pairOf, [&](const Pair& p) {
        Queue(EventKind::TriggerEnter, *p.ca, *p.cb, nullptr);
        Queue(EventKind::TriggerEnter, *p.cb, *p.ca, nullptr);
    });
    Difference(newTouches_, touches_, touchPair, [&](const Touch& t) {
        Queue(EventKind::CollisionEnter, *t.pair.ca, *t.pair.cb, &t);
        Queue(EventKind::CollisionEnter, *t.pair.cb, *t.pair.ca, &t);
    });
    std::swap(triggerPairs_, newTriggerPairs_);
    std::swap(touches_, newTouches_);
}

PhysicsSystem::Pair PhysicsSystem::MakePair(Collider& x, Collider& y) {
    return x.serial_ < y.serial_ ? Pair{x.serial_, y.serial_, &x, &y}
                                 : Pair{y.serial_, x.serial_, &y, &x};
}

// --- Delivery ---

void PhysicsSystem::Queue(EventKind kind, const Collider& receiver, const Collider& other,
                          const Touch* touch) {
    Event e{kind,
            receiver.handle(),
            other.handle(),
            other.body_ ? other.body_->handle() : Handle{},
            {},
            {},
            {}};
    if (touch) {
        bool receiverIsA = touch->pair.ca == &receiver;
        e.point = touch->point;
        e.normal = receiverIsA ? touch->normal : -touch->normal;
        e.relativeVelocity = receiverIsA ? touch->relativeVelocity : -touch->relativeVelocity;
    }
    events_.push_back(e);
}

void PhysicsSystem::Deliver() {
    delivering_ = true;
    // Callbacks may queue more (exits of colliders they take away); those are delivered too.
    for (size_t i = 0; i < events_.size(); ++i) {
        Event e = events_[i];
        DeliverOne(e);
    }
    events_.clear();
    delivering_ = false;
}

void PhysicsSystem::DeliverOne(const Event& e) {
    auto* receiver = static_cast<Collider*>(Object::Resolve(e.receiver));
    if (!receiver || !Object::Resolve(e.other)) return;
    if (receiver->slot_ == Collider::kNotRegistered || receiver->object().destroyed()) return;
    SceneObject& object = receiver->object();
    Handle objectHandle = object.handle();
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* comp = object.components()[i].get();
        if (!comp->isActiveAndEnabled()) continue;
        auto* other = static_cast<Collider*>(Object::Resolve(e.other));
        switch (e.kind) {
            case EventKind::TriggerEnter:
                Engine::Guard("OnTriggerEnter", comp,
                              [comp, other] { comp->OnTriggerEnter(*other); });
                break;
            case EventKind::TriggerExit:
                Engine::Guard("OnTriggerExit", comp,
                              [comp, other] { comp->OnTriggerExit(*other); });
                break;
            case EventKind::CollisionEnter: {
                Collision record{other, static_cast<PhysicsBody*>(Object::Resolve(e.otherBody)),
                                 e.point, e.normal, e.relativeVelocity};
                const Collision* r = &record;
                Engine::Guard("OnCollisionEnter", comp, [comp, r] { comp->OnCollisionEnter(*r); });
                break;
            }
        }
        // The callback may have taken either party away.
        if (!Object::Resolve(objectHandle) || !object.activeInHierarchy() ||
            !Object::Resolve(e.other))
            return;
    }
}

// --- Queries ---

std::optional<RaycastHit> PhysicsSystem::Raycast(Vector3 origin, Vector3 direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 TriggerQuery triggers) const {
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0 || !(maxDistance >= 0)) return std::nullopt;
    std::optional<RaycastHit> best;
    for (Collider* c : colliders_) {
        if (!(Physics::LayerBit(c->object().layer) & layerMask)) continue;
        if (c->isTrigger && triggers == TriggerQuery::Ignore) continue;
        float reach = best ? best->distance : maxDistance;
        ColliderShape shape = c->worldShape();
        if (!geometry::RayHitsBounds(shape.bounds(), origin, dir, reach)) continue;
        if (auto hit = geometry::Raycast(shape, origin, dir, reach))
            best = RaycastHit{origin + dir * hit->distance, hit->normal, hit->distance, c};
    }
    return best;
}

void PhysicsSystem::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                               uint32_t layerMask, TriggerQuery triggers,
                               std::vector<RaycastHit>& out) const {
    out.clear();
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0 || !(maxDistance >= 0)) return;
    for (Collider* c : colliders_) {
        if (!(Physics::LayerBit(c->object().layer) & layerMask)) continue;
        if (c->isTrigger && triggers == TriggerQuery::Ignore) continue;
        ColliderShape shape = c->worldShape();
        if (!geometry::RayHitsBounds(shape.bounds(), origin, dir, maxDistance)) continue;
        if (auto hit = geometry::Raycast(shape, origin, dir, maxDistance))
            out.push_back({origin + dir * hit->distance, hit->normal, hit->distance, c});
    }
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
}

// --- Physics facade ---

namespace {
PhysicsSystem* CurrentSystem() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<PhysicsSystem>() : nullptr;
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           uint32_t layerMask, TriggerQuery triggers) {
    PhysicsSystem* s = CurrentSystem();
    return s ? s->Raycast(origin, direction, maxDistance, layerMask, triggers) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            uint32_t layerMask, TriggerQuery triggers) {
    std::vector<RaycastHit> out;
    if (PhysicsSystem* s = CurrentSystem())
        s->RaycastAll(origin, direction, maxDistance, layerMask, triggers, out);
    return out;
}

Vector3 Physics::gravity() {
    PhysicsSystem* s = CurrentSystem();
    return s ? s->gravity : PhysicsSystem::kDefaultGravity;
}

void Physics::SetGravity(Vector3 g) {
    PhysicsSystem::Of(Engine::Current()).gravity = g;
}

SceneObject& RaycastHit::object() const {
    return collider->object();
}
SceneObject& Collision::object() const {
    return collider->object();
}

}  // namespace engine
