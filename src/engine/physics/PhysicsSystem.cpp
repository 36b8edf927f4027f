// The physics step and queries; see PhysicsSystem.h for the rules. Pair state lives in vectors
// sorted by the colliders' registration serials, so finding what began and ended this step is a
// merge of two sorted lists, and a steady step allocates nothing.
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <numeric>

#include "engine/core/SceneObject.h"
#include "engine/core/SlotList.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsGeometry.h"

namespace engine {

namespace {
// Grows the box by `by` on every side, so the strict box test also finds neighbours across a small
// gap.
Bounds Padded(Bounds b, float by) {
    Vector3 pad{by, by, by};
    return {b.min - pad, b.max + pad};
}
}  // namespace

// Adds the system on first use, for callers that need one to exist. CurrentSystem below only looks
// and may return null.
PhysicsSystem& PhysicsSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<PhysicsSystem>()) return *s;
    return engine.AddSystem<PhysicsSystem>();
}

// --- Registration ---

void PhysicsSystem::Register(Collider& c) {
    if (!JoinSlotList(colliders_, c, &Collider::slot_)) return;
    // Serials rise with registration and a collider that registers again gets a new one. Pairs are
    // ordered by them, not by address, which keeps the order of pairs and events independent of
    // memory layout.
    c.serial_ = nextSerial_++;
    // The owning body is cached here and must be looked up again whenever a body registers or
    // leaves; the two PhysicsBody functions below do that.
    c.body_ = FindBody(c);
    ReserveForColliders();
}

void PhysicsSystem::ReserveForColliders() {
    // Room for twice the colliders there are, and a few pairs and events for each: a level's
    // colliders all register while it is built, so a race rarely goes beyond.
    constexpr size_t kPairsPerCollider = 4, kLeast = 64;
    const size_t n = colliders_.size();
    if (n <= reservedFor_) return;
    // The first collider reserves for 64, giving 256 pairs and 512 events. The 65th raises that to
    // 130 colliders, 520 pairs and 1040 events.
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
        // Exits are queued rather than called here, because a callback could unregister another
        // collider and change triggerPairs_ in the middle of the erase.
        if (p.ca != &c && p.cb != &c) return false;
        Queue(EventKind::TriggerExit, p.ca == &c ? *p.cb : *p.ca, c, nullptr);
        return true;
    });
    // Touches are dropped silently, as there is no event for the end of a collision. They must
    // still go, since they hold raw pointers to the collider.
    std::erase_if(touches_, [&](const Touch& t) { return t.pair.ca == &c || t.pair.cb == &c; });
    // Cleared only after the exits are queued, because Queue reads the body of the leaving
    // collider.
    c.body_ = nullptr;
    // Delivered at once, while the collider's handle can still resolve; DeliverOne drops events
    // whose other party does not. If a delivery is already running, its loop picks up the new
    // events instead.
    if (!delivering_ && !events_.empty()) Deliver();
}

void PhysicsSystem::Register(PhysicsBody& b) {
    if (!JoinSlotList(bodies_, b, &PhysicsBody::slot_)) return;
    // Colliders beneath the new body may have belonged to a body higher up or to none. FindBody
    // decides afresh, so one with a closer registered body keeps that one.
    for (Collider* c : colliders_)
        if (c->transform().IsChildOf(b.transform())) c->body_ = FindBody(*c);
}

void PhysicsSystem::Unregister(PhysicsBody& b) {
    if (!LeaveSlotList(bodies_, b, &PhysicsBody::slot_)) return;
    // The body has already left the list, so the search passes over it and its colliders fall to
    // the next registered body above, or to none.
    for (Collider* c : colliders_)
        if (c->body_ == &b) c->body_ = FindBody(*c);
}

void PhysicsSystem::Register(BallJoint& j) {
    if (!JoinSlotList(joints_, j, &BallJoint::slot_)) return;
    // The solver's scratch grows with the joints, so a step never has to.
    solverJoints_.reserve(joints_.size());
    // A joint brings in at most two bodies, and bodies shared between joints are stored once, so
    // this is an upper bound.
    solverBodies_.reserve(2 * joints_.size());
}

void PhysicsSystem::Unregister(BallJoint& j) {
    LeaveSlotList(joints_, j, &BallJoint::slot_);
}

// Whether some joint links the two bodies, in either order. FindCandidates uses it to leave joined
// neighbours out of solid contacts, where the contact push would fight the joint. It scans the
// whole joint list and does not ask whether the joint is live.
bool PhysicsSystem::Joined(const PhysicsBody* a, const PhysicsBody* b) const {
    for (const BallJoint* j : joints_) {
        const PhysicsBody* x = j->body_.get();
        const PhysicsBody* y = j->connectedBody.get();
        if ((x == a && y == b) || (x == b && y == a)) return true;
    }
    return false;
}

// Walks from the collider's own object towards the root and returns the first registered body, so
// the nearest one owns the collider. Unregistered bodies are passed over.
PhysicsBody* PhysicsSystem::FindBody(const Collider& c) const {
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* b = ComponentCast<PhysicsBody>(comp.get());
                b && b->slot_ != PhysicsBody::kNotRegistered)
                return b;
    return nullptr;
}

// Routes a dying component to the matching Unregister, so that the lists and pairs keep no raw
// pointer to it. Other kinds of component are ignored.
void PhysicsSystem::OnComponentDestroyed(Component& c) {
    if (auto* collider = ComponentCast<Collider>(&c))
        Unregister(*collider);
    else if (auto* body = ComponentCast<PhysicsBody>(&c))
        Unregister(*body);
    else if (auto* joint = ComponentCast<BallJoint>(&c))
        Unregister(*joint);
}

// --- Step ---

void PhysicsSystem::PhysicsStep(float dt) {
    // The order matters: joints take their anchors before anything moves, proxies are built from
    // the integrated and joint-corrected poses, and triggers are tested after contacts have pushed
    // bodies apart. Callbacks run last, when the pair lists already hold this step's result, so
    // one that unregisters a collider edits finished lists.
    if (!joints_.empty()) WakeJoints();
    Integrate(dt);
    if (!joints_.empty()) SolveJoints(dt);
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
            // A kinematic body does not respond to forces; dropping what was queued keeps it from
            // bursting out when the body turns dynamic later.
            b->pendingAcceleration_ = b->pendingAngularAcceleration_ = Vector3::zero();
            continue;
        }
        Vector3 v = b->velocity + b->pendingAcceleration_ * dt;
        if (b->useGravity) v += gravity * dt;
        // Dividing by 1 + drag * dt slows without ever reversing the motion, however large the
        // drag. Drag 1 at dt 0.02 keeps 1 / 1.02, about 98 percent.
        if (b->drag > 0) v *= 1.0f / (1.0f + b->drag * dt);
        Vector3 w = b->angularVelocity + b->pendingAngularAcceleration_ * dt;
        if (b->angularDrag > 0) w *= 1.0f / (1.0f + b->angularDrag * dt);
        w = Vector3::ClampMagnitude(w, b->maxAngularVelocity);
        b->velocity = v;
        b->angularVelocity = w;
        // Only SolveJoints reads these values. An axis with practically no inertia gets 0, which
        // the solver takes as unable to turn rather than dividing by zero.
        if (!joints_.empty()) {
            const Vector3 inertia = b->inertiaTensor();
            auto inverse = [](float i) { return i > 1e-9f ? 1.0f / i : 0.0f; };
            b->stepInverseInertia_ = {inverse(inertia.x), inverse(inertia.y), inverse(inertia.z)};
        }
        b->pendingAcceleration_ = b->pendingAngularAcceleration_ = Vector3::zero();

        Transform& t = b->transform();
        // The position moves by the velocity just updated, not the old one (semi-implicit Euler),
        // which stays steadier than the explicit form.
        t.SetPosition(t.position() + v * dt);
        float speed = w.magnitude();
        // Guards the division that makes the axis unit. The turn is multiplied on the left because
        // the angular velocity is in world space: 2 rad/s over 0.02 s is 0.04 rad, or about 2.3
        // degrees.
        if (speed > 1e-6f)
            t.SetRotation(Quaternion::AngleAxis(speed * dt * Mathf::Rad2Deg, w / speed) *
                          t.rotation());
    }
}

// --- Joints ---

namespace {
bool Movable(const PhysicsBody* b) {
    return b && !b->isKinematic;
}
}  // namespace

void PhysicsSystem::WakeJoints() {
    // A joint comes to life with its first dynamic body: that is when automatic anchors are
    // taken (before the step moves anything), so a ragdoll switched on mid-animation starts
    // from the pose it was in.
    for (BallJoint* j : joints_) {
        PhysicsBody* a = j->body_.get();
        PhysicsBody* b = j->connectedBody.get();
        // Both ends must be registered, a missing second body meaning the world, and at least one
        // must be dynamic. Between two immovable ends there is nothing to solve.
        const bool live = a && a->slot_ != PhysicsBody::kNotRegistered &&
                          (!b || b->slot_ != PhysicsBody::kNotRegistered) &&
                          (Movable(a) || Movable(b));
        // Only the change from idle to live takes anchors. A joint whose bodies all turn kinematic
        // goes idle, and takes them again from the current pose when it next wakes.
        if (live && !j->live_ && j->autoConfigureConnectedAnchor) {
            const Transform& ta = a->transform();
            const Vector3 worldAnchor = ta.TransformPoint(j->anchor);
            const Vector3 worldAxis = ta.rotation() * j->axis;
            // The point is stored in b's space, or as a plain world point when there is no second
            // body; SolveJoints reads it under the same rule.
            j->connectedAnchor =
                b ? b->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
            j->connectedAxis =
                b ? Quaternion::Inverse(b->transform().rotation()) * worldAxis : worldAxis;
        }
        j->live_ = live;
    }
}

void PhysicsSystem::SolveJoints(float dt) {
    // The sweeps work on copies of the joined bodies' world poses, written back once at the end:
    // going through the transforms (and their parents) at every correction would cost more
    // than the solving.
    solverBodies_.clear();
    solverJoints_.clear();
    auto index = [this](PhysicsBody* b) -> int {
        if (!b) return -1;
        // solverIndex_ is -1 outside this function. The first joint to reach a body copies it and
        // later ones find the same copy, so all its joints correct one shared pose.
        if (b->solverIndex_ < 0) {
            const Transform& t = b->transform();
            SolverBody s{b, t.position(), t.rotation(), t.lossyScale(), {}, 0};
            // Kinematic bodies keep an inverse mass and inertia of 0: joints can pull against them
            // but never move them.
            if (Movable(b)) {
                s.inverseMass = 1.0f / b->safeMass();
                s.inverseInertia = b->stepInverseInertia_;
            }
            b->solverIndex_ = static_cast<int>(solverBodies_.size());
            solverBodies_.push_back(s);
        }
        return b->solverIndex_;
    };
    for (BallJoint* j : joints_)
        if (j->live_)
            solverJoints_.push_back({j, index(j->body_.get()), index(j->connectedBody.get())});

    // With a zero dt the poses are still corrected, but no velocity is derived from the
    // correction.
    const float inverseDt = dt > 0 ? 1.0f / dt : 0.0f;
    // World inverse inertia times a world vector.
    auto inverseInertiaTimes = [](const SolverBody& s, Vector3 v) {
        // The inertia is diagonal only in the body's own axes, so the vector is turned into them,
        // scaled and turned back.
        return s.rotation * Vector3::Scale(s.inverseInertia, Quaternion::Inverse(s.rotation) * v);
    };
    auto anchorOf = [](const SolverBody& s, Vector3 local) {
        return s.position + s.rotation * Vector3::Scale(s.scale, local);
    };
    auto angularWeight = [&](const SolverBody* s, Vector3 r, Vector3 n) {
        if (!s || s->inverseMass == 0) return 0.0f;
        // How readily the point at arm r gives way along n: the inverse mass plus what turning
        // adds. When the arm lies along n the cross product vanishes and a mass of 2 gives 0.5.
        const Vector3 rn = Vector3::Cross(r, n);
        return s->inverseMass + Vector3::Dot(rn, inverseInertiaTimes(*s, rn));
    };
    // Corrections are small turns: the first-order update of the quaternion, normalised, is
    // as good as an exact rotation and far cheaper.
    auto turn = [&](SolverBody& s, Vector3 by) {
        const Quaternion spin = Quaternion(by.x, by.y, by.z, 0) * s.rotation;
        const Quaternion q = s.rotation;
        s.rotation = Quaternion(q.x + 0.5f * spin.x, q.y + 0.5f * spin.y, q.z + 0.5f * spin.z,
                                q.w + 0.5f * spin.w)
                         .normalized();
        // The correction divided by the step time becomes velocity, so the next Integrate carries
        // the joint's effect on instead of undoing it.
        s.body->angularVelocity += by * inverseDt;
    };
    // Moves a side by the positional impulse `p` applied at arm `r`, and keeps the change in
    // its velocities.
    auto push = [&](SolverBody* s, Vector3 r, Vector3 p) {
        if (!s || s->inverseMass == 0) return;
        const Vector3 move = p * s->inverseMass;
        s->position += move;
        s->body->velocity += move * inverseDt;
        turn(*s, inverseInertiaTimes(*s, Vector3::Cross(r, p)));
    };
    auto twist = [&](SolverBody* s, Vector3 angular) {
        if (!s || s->inverseMass == 0) return;
        turn(*s, inverseInertiaTimes(*s, angular));
    };

    // Each joint sees the corrections of those before it, and fixing one disturbs its neighbours;
    // repeated sweeps spread the error along a chain.
    for (int sweep = 0; sweep < jointIterations; ++sweep) {
        for (const SolverJoint& sj : solverJoints_) {
            const BallJoint& j = *sj.joint;
            SolverBody* a = &solverBodies_[static_cast<size_t>(sj.a)];
            SolverBody* b = sj.b >= 0 ? &solverBodies_[static_cast<size_t>(sj.b)] : nullptr;

            // The anchors together.
            const Vector3 pa = anchorOf(*a, j.anchor);
            const Vector3 pb = b ? anchorOf(*b, j.connectedAnchor) : j.connectedAnchor;
            const Vector3 gap = pb - pa;
            const float length = gap.magnitude();
            if (length > 1e-6f) {
                const Vector3 n = gap / length;
                const Vector3 ra = pa - a->position;
                const Vector3 rb = b ? pb - b->position : Vector3::zero();
                // Both weights are 0 when neither side can move, which the test below keeps out of
                // the division.
                const float w = angularWeight(a, ra, n) + angularWeight(b, rb, n);
                if (w > 1e-9f) {
                    // Sized so that the two anchors together close the gap. With masses of 1 and
                    // arms along n, w is 2 and a gap of 0.1 gives p = 0.05, so each side moves
                    // 0.05.
                    const Vector3 p = n * (length / w);
                    push(a, ra, p);
                    push(b, rb, -p);
                }
            }

            // The cone: the twist axes no further apart than the limit.
            if (!j.useConeLimit) continue;
            // Read after the anchor correction, which may just have turned both bodies.
            const Vector3 axisA = (a->rotation * j.axis).normalized();
            const Vector3 axisB =
                (b ? b->rotation * j.connectedAxis : j.connectedAxis).normalized();
            // Rounding can push the dot product slightly past 1, where acos returns NaN; the clamp
            // prevents that.
            const float angle = std::acos(Mathf::Clamp(Vector3::Dot(axisA, axisB), -1.0f, 1.0f));
            // The limit is in degrees and a negative one counts as 0. Axes 40 degrees apart under
            // a limit of 30 leave 10 degrees, about 0.175 rad, to take back.
            const float over = angle - std::max(0.0f, j.coneLimit) * Mathf::Deg2Rad;
            if (over <= 0) continue;
            Vector3 n = Vector3::Cross(axisA, axisB);
            // Parallel or opposite axes have no cross product, so a perpendicular axis is picked.
            // The second fallback serves an axis that itself runs along right.
            if (n.sqrMagnitude() < 1e-12f) n = Vector3::Cross(axisA, Vector3::right());
            if (n.sqrMagnitude() < 1e-12f) n = Vector3::Cross(axisA, Vector3::forward());
            n = n.normalized();
            auto inertial = [&](const SolverBody* s) {
                return !s || s->inverseMass == 0 ? 0.0f
                                                 : Vector3::Dot(n, inverseInertiaTimes(*s, n));
            };
            const float w = inertial(a) + inertial(b);
            if (w <= 1e-9f) continue;
            // Turning a about n brings its axis towards b's; b turns the other way.
            const Vector3 angular = n * (over / w);
            twist(a, angular);
            twist(b, -angular);
        }
    }

    for (SolverBody& s : solverBodies_) {
        // Reset for immovable bodies too, before they are skipped: a stale index would make the
        // next step use the wrong copy.
        s.body->solverIndex_ = -1;
        if (s.inverseMass == 0) continue;
        Transform& t = s.body->transform();
        t.SetPosition(s.position);
        t.SetRotation(s.rotation);
    }
}

void PhysicsSystem::BuildProxies() {
    // Written over the last step's proxies, noting whether they are still the same colliders in
    // the same places (then the last sweep order is a good start).
    size_t n = 0;
    bool same = true;
    for (Collider* c : colliders_) {
        PhysicsBody* body = c->body_;
        // A body that detects no collisions gets no proxies, so trigger pairs it was part of are
        // missing from the new list and end as exits.
        if (body && !body->detectCollisions) continue;
        const bool dynamic = body && !body->isKinematic;
        const Collider::KeptShape& kept = c->keptShape();
        // Only dynamic boxes are padded. A solid candidate has at least one dynamic side, so that
        // side's padding alone covers the contact offset.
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
    // The count comparison catches colliders dropped from the end, which the element checks cannot
    // see. FindCandidates reuses the old order only when this holds.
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
    // Variance is the mean of the squares minus the square of the mean. Centres at 0 and 10 give
    // 50 - 25 = 25.
    Vector3 sum, sumSq;
    for (const Bounds& b : boxes) {
        Vector3 c = b.center();
        sum += c;
        sumSq += Vector3::Scale(c, c);
    }
    // At least 1, so an empty scene does not divide by zero.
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
    // The stored order is a list of proxy indices, so it means something only if the proxies and
    // the axis are unchanged. The insertion sort below is then close to linear.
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
        // Boxes are sorted by their lower end, so once one begins past this end all later ones do
        // too and the inner loop can stop. With an end of 5, a box starting at 6 rules out the
        // rest.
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
            // Colliders of one object or one body never meet each other. The null check keeps two
            // colliders without a body from counting as the same one.
            if (&a->object() == &b->object() || (a->body_ && a->body_ == b->body_)) continue;
            if (a->isTrigger || b->isTrigger) {
                // Two triggers meet only if at least one belongs to a body; fixed trigger zones
                // that overlap each other would report nothing useful.
                if (a->isTrigger && b->isTrigger && !a->body_ && !b->body_) continue;
                triggerCandidates_.emplace_back(sweepOrder_[i], sweepOrder_[j]);
            } else if (p.dynamic && q.dynamic) {
                if (!Joined(a->body_, b->body_))
                    solidCandidates_.emplace_back(sweepOrder_[i], sweepOrder_[j]);
            } else if (p.dynamic || q.dynamic) {
                // Dynamic side first; a body lying inside the one that carries it stays there.
                const uint32_t di = p.dynamic ? sweepOrder_[i] : sweepOrder_[j];
                const uint32_t si = p.dynamic ? sweepOrder_[j] : sweepOrder_[i];
                // The other side is not dynamic, so any body it has is kinematic, such as one
                // carrying a loose part.
                const PhysicsBody* carrier = proxies_[si].collider->body_;
                if (carrier &&
                    proxies_[di].collider->body_->transform().IsChildOf(carrier->transform()))
                    continue;
                if (carrier && Joined(proxies_[di].collider->body_, carrier)) continue;
                solidCandidates_.emplace_back(di, si);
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
        // A second dynamic body takes its share of the push and of the impulse.
        PhysicsBody* other = proxies_[si].dynamic ? sc.body_ : nullptr;
        // Earlier contacts this step may have moved the bodies: take their shapes afresh.
        auto contact = geometry::Contact(
            dc.worldShape(), other ? sc.worldShape() : proxies_[si].shape, contactOffset);
        if (!contact) continue;
        Vector3 n = contact->normal;  // out of the other collider, towards the body
        // Taken from sc.body_ and not from `other`, so that a moving kinematic body's velocity
        // counts although it receives no push.
        Vector3 otherVelocity = sc.body_ ? sc.body_->velocity : Vector3::zero();
        Vector3 rel = body.velocity - otherVelocity;

        Touch touch;
        touch.pair = MakePair(dc, sc);
        bool bodyIsA = touch.pair.ca == &dc;
        // Everything in the touch is stored as seen by the pair's first collider; Queue turns it
        // round for the second. It is recorded before the response, so it keeps the velocity of
        // the impact.
        touch.point = contact->point;
        touch.normal = bodyIsA ? n : -n;
        touch.relativeVelocity = bodyIsA ? -rel : rel;
        newTouches_.push_back(touch);

        // The body's share of the response: all of it against a static or kinematic collider.
        float share = 1.0f;
        if (other) {
            const float wb = 1.0f / body.safeMass(), wo = 1.0f / other->safeMass();
            // The lighter body gives way more. Masses 1 and 3 weigh 1 and 0.333, so the body of
            // mass 1 takes 0.75 of the push and the other 0.25.
            share = wb / (wb + wo);
        }
        if (contact->depth > 0) {
            Transform& t = body.transform();
            t.SetPosition(t.position() + n * (contact->depth * share));
            if (other) {
                Transform& to = other->transform();
                to.SetPosition(to.position() - n * (contact->depth * (1.0f - share)));
            }
            moved = true;
        }
        // Negative while the body approaches along the normal.
        float vn = Vector3::Dot(rel, n);
        if (vn >= 0) continue;  // already separating
        // Slow impacts do not bounce, so a body pulled down a little by gravity each step comes to
        // rest instead of jittering.
        const float bounce = -vn < bounceThreshold ? 0 : (dc.bounciness + sc.bounciness) * 0.5f;
        // The change that stops the approach and adds the bounce: vn = -4 with bounce 0.5 gives 6,
        // leaving the body departing at 2.
        const float dvn = -(1.0f + bounce) * vn;
        if (other) {
            // Normal impulse only, so two bodies never slide each other along.
            const Vector3 change = n * dvn;
            body.velocity += change * share;
            other->velocity -= change * (1.0f - share);
            continue;
        }
        Vector3 tangent = rel - n * vn;
        float slide = tangent.magnitude();
        float friction = std::max(0.0f, (dc.friction + sc.friction) * 0.5f);
        Vector3 v = body.velocity + n * dvn;
        // Friction removes at most friction * dvn and never more than the slide itself, so it
        // cannot reverse it. A slide of 3 with friction 0.5 and dvn 4 drops by 2 to 1.
        if (slide > 1e-6f) v -= tangent * (std::min(slide, friction * dvn) / slide);
        body.velocity = v;
        // A simple damping in place of a contact torque: friction 0.5 at dt 0.02 keeps 1 / 1.1,
        // about 91 percent of the spin.
        body.angularVelocity *= 1.0f / (1.0f + friction * 10.0f * dt);
    }
    // The trigger test reads the proxies' shapes, so the pushes above have to be carried into
    // them.
    if (moved)
        for (Proxy& p : proxies_)
            if (p.dynamic) {
                p.shape = p.collider->worldShape();
                p.box = Padded(p.shape.bounds(), contactOffset);
            }
    // CollectEvents merges this list with the previous one, which works only if both are sorted by
    // pair.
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
    // Both lists must be sorted by the same key. j only moves forward, so the walk is linear: keys
    // 1, 3, 5 against 3, 4 call onlyInA for 1 and 5.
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
    // Held last step but not now is an exit, the reverse an enter, and a pair in both lists stays
    // silent. Each party gets its own event, with the roles swapped.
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
    // The new lists become the reference for the next step. Swapping keeps both allocations, and
    // the old contents are cleared before they are filled again.
    std::swap(triggerPairs_, newTriggerPairs_);
    std::swap(touches_, newTouches_);
}

PhysicsSystem::Pair PhysicsSystem::MakePair(Collider& x, Collider& y) {
    // The lower serial comes first, so a pair has one form whichever way it was found: serials 7
    // and 3 give (3, 7) in either order. Sorting and comparing between steps depend on this.
    return x.serial_ < y.serial_ ? Pair{x.serial_, y.serial_, &x, &y}
                                 : Pair{y.serial_, x.serial_, &y, &x};
}

// --- Delivery ---

void PhysicsSystem::Queue(EventKind kind, const Collider& receiver, const Collider& other,
                          const Touch* touch) {
    // Parties are kept as handles, not pointers, because an earlier callback may destroy them
    // before this event's turn comes.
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
        // The stored normal points towards the first collider, so after this each receiver sees a
        // normal pointing towards itself.
        e.normal = receiverIsA ? touch->normal : -touch->normal;
        e.relativeVelocity = receiverIsA ? touch->relativeVelocity : -touch->relativeVelocity;
    }
    events_.push_back(e);
}

void PhysicsSystem::Deliver() {
    // While this is set, Unregister only queues. A nested Deliver would clear events_ under this
    // loop.
    delivering_ = true;
    // Callbacks may queue more (exits of colliders they take away); those are delivered too.
    for (size_t i = 0; i < events_.size(); ++i) {
        // A copy, and a loop by index, because a callback that queues an event can make the vector
        // reallocate.
        Event e = events_[i];
        DeliverOne(e);
    }
    events_.clear();
    delivering_ = false;
}

void PhysicsSystem::DeliverOne(const Event& e) {
    auto* receiver = static_cast<Collider*>(Object::Resolve(e.receiver));
    // Both parties must still exist when the event's turn comes, otherwise it is dropped.
    if (!receiver || !Object::Resolve(e.other)) return;
    if (receiver->slot_ == Collider::kNotRegistered || receiver->object().destroyed()) return;
    SceneObject& object = receiver->object();
    Handle objectHandle = object.handle();
    // The size is read on each pass because a callback may add or remove components.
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
                // The body is resolved separately from the collider and may be null, so receivers
                // have to check it.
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
    // Written as a negation so that a NaN distance is refused along with negative ones.
    if (dir.sqrMagnitude() == 0 || !(maxDistance >= 0)) return std::nullopt;
    std::optional<RaycastHit> best;
    for (Collider* c : colliders_) {
        if (!(Physics::LayerBit(c->object().layer) & layerMask)) continue;
        if (c->isTrigger && triggers == TriggerQuery::Ignore) continue;
        // Each hit shortens the ray for the colliders after it, so whatever is found later is no
        // farther away, and the bounds test rejects more.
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
    // Emptied before the argument checks, so a refused query leaves no old hits in the caller's
    // buffer.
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
    // Nearest first. The sort is not stable, so hits at equal distance come in no fixed order.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
}

// --- Physics facade ---

namespace {
// Null when there is no current engine or it has no physics system. The queries below then report
// no hits instead of creating one.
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
    // Goes through Of, so gravity set before the system exists creates it and is not lost.
    PhysicsSystem::Of(Engine::Current()).gravity = g;
}

SceneObject& RaycastHit::object() const {
    return collider->object();
}
SceneObject& Collision::object() const {
    return collider->object();
}

}  // namespace engine
