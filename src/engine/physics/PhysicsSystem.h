// The engine's physics: the registered colliders and bodies, the fixed step that moves dynamic
// bodies and finds contacts, and the ray casts behind Physics::Raycast.
//
// One step, PhysicsStep(dt), after the components' OnFixedUpdate:
//   1. dynamic bodies integrate gravity, pending forces, drag, velocity and spin;
//   1b. ball joints (BallJoint) are solved in a few sweeps: each pulls its two anchors together
//      (and turns the bodies back within its cone), moving and turning the bodies by their
//      inverse mass and inertia, and the correction joins the bodies' velocities so the next
//      step keeps it;
//   2. every participating collider's world shape is taken (kept from the step before when
//      neither its transform nor its own values changed), and candidate pairs found by a
//      sort-and-sweep of their world boxes along the axis they spread most on (the last step's
//      order, brought up to date);
//   3. solid contacts: a dynamic body's solid collider touching a solid collider without a
//      dynamic body (static or kinematic) is pushed out along the contact normal, the approach
//      speed reflected by the pair's bounciness (none below bounceThreshold), the sliding speed
//      and the spin reduced by the pair's friction. Two dynamic bodies push each other apart
//      by their masses (along the normal only). Contacts turn no body (there is no angular
//      response). Skipped: bodies joined by a ball joint, and a dynamic body against the
//      kinematic body it is carried by (an ancestor's), so limbs can lie inside their carrier;
//   4. trigger overlaps: a pair overlaps-for-triggers when at least one collider is a trigger,
//      except two triggers neither of which has a body (static trigger volumes never report each
//      other). A static trigger does report a static solid collider, so an object moved by hand
//      without a body still sets off the gates it crosses;
//   5. the events found are delivered after the step: trigger exits, then trigger enters, then
//      collision enters, in pair order. Each goes to every active-and-enabled component of the
//      collider's own object, and names the other collider. OnCollisionEnter comes on the first
//      step a pair touches (within contactOffset); it comes again only after the pair has been
//      apart for a step.
//
// Taking part: a collider takes part while it is enabled on an active object and, if its body
// has detectCollisions off, not at all. Two colliders on one object or one body never pair.
// When a collider stops taking part while it overlaps triggers (disabled, object deactivated or
// destroyed) the remaining party gets OnTriggerExit with it at once, from inside the call that
// took it away (for Destroy, the end-of-frame destruction; a scene unload too); the collider's own
// object gets nothing. If that happens inside a contact callback, the exit joins the events being
// delivered, after the current one. Turning detectCollisions off or changing isTrigger ends
// pairs at the next step, with ordinary exits to both. A callback may deactivate or destroy
// anything: events whose receiver is inactive or marked for destruction are dropped, and so are
// events naming a collider that no longer exists.
//
// Assumptions: steps are short next to speed / thickness (no sweeping of fast movers), and a
// collider's attached body is found when the collider or a body enables; re-parenting a collider
// under another body takes effect when it is next enabled.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

namespace engine {

class BallJoint;
class PhysicsBody;

class PhysicsSystem final : public System {
public:
    PhysicsSystem() = default;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The engine's physics system, added the first time it is asked for.
    static PhysicsSystem& Of(Engine& engine);

    static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};
    Vector3 gravity = kDefaultGravity;
    // Approach speeds below this don't bounce, so resting bodies settle.
    float bounceThreshold = 1.0f;
    // Solid pairs closer than this count as touching.
    float contactOffset = 0.01f;

    void PhysicsStep(float dt) override;
    void OnComponentDestroyed(Component& c) override;

    [[nodiscard]] std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                                    float maxDistance, uint32_t layerMask,
                                                    TriggerQuery triggers) const;
    // Appends every hit to `out` (cleared first), nearest first.
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                    TriggerQuery triggers, std::vector<RaycastHit>& out) const;

    [[nodiscard]] size_t colliderCount() const { return colliders_.size(); }
    [[nodiscard]] size_t bodyCount() const { return bodies_.size(); }
    [[nodiscard]] size_t jointCount() const { return joints_.size(); }
    // Sweeps over the joints per step: more hold long chains tighter.
    int jointIterations = 8;
    // Trigger pairs overlapping as of the last step (minus those that have left since).
    [[nodiscard]] size_t triggerPairCount() const { return triggerPairs_.size(); }

private:
    friend class BallJoint;
    friend class Collider;
    friend class PhysicsBody;

    enum class EventKind : uint8_t { TriggerExit, TriggerEnter, CollisionEnter };
    struct Pair {
        uint64_t a = 0, b = 0;  // serials, a < b
        Collider* ca = nullptr;
        Collider* cb = nullptr;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    struct Touch {
        Pair pair;
        Vector3 point, normal;     // normal from cb towards ca
        Vector3 relativeVelocity;  // of cb relative to ca
    };
    struct Event {
        EventKind kind;
        Handle receiver;  // a collider
        Handle other;     // a collider
        Handle otherBody;
        Vector3 point, normal, relativeVelocity;
    };
    struct Proxy {
        Collider* collider;
        ColliderShape shape;
        Bounds box;
        bool dynamic;  // has a dynamic body
    };

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(PhysicsBody& b);
    void Unregister(PhysicsBody& b);
    void Register(BallJoint& j);
    void Unregister(BallJoint& j);
    [[nodiscard]] bool Joined(const PhysicsBody* a, const PhysicsBody* b) const;
    [[nodiscard]] PhysicsBody* FindBody(const Collider& c) const;

    void Integrate(float dt);
    void WakeJoints();
    void SolveJoints(float dt);
    void BuildProxies();
    void FindCandidates();
    void SolveContacts(float dt);
    void FindTriggerOverlaps();
    void CollectEvents();
    void Deliver();
    void DeliverOne(const Event& e);
    void Queue(EventKind kind, const Collider& receiver, const Collider& other, const Touch* touch);
    static Pair MakePair(Collider& x, Collider& y);
    // Grows the per-step lists ahead of the colliders registered, so the steps of a race (a
    // collider joining or a new overlap) find room: they grow when a level is built.
    void ReserveForColliders();

    std::vector<Collider*> colliders_;
    std::vector<PhysicsBody*> bodies_;
    std::vector<BallJoint*> joints_;
    uint64_t nextSerial_ = 1;

    // Per-step scratch, kept to reuse its storage.
    std::vector<Proxy> proxies_;
    std::vector<Bounds> boxes_;         // the proxies' boxes, packed for the sweep
    std::vector<uint32_t> sweepOrder_;  // kept from step to step, with its axis
    int sweepAxis_ = -1;
    bool sameProxies_ = false;  // this step's proxies are last step's colliders, in order
    std::vector<std::pair<uint32_t, uint32_t>> solidCandidates_, triggerCandidates_;
    std::vector<Pair> newTriggerPairs_;
    std::vector<Touch> newTouches_;

    // Contact state carried from step to step, sorted by pair.
    std::vector<Pair> triggerPairs_;
    std::vector<Touch> touches_;

    std::vector<Event> events_;

    // The joint solver's scratch: the joined bodies' world poses, and the live joints with the
    // indices of their two bodies there (-1: the world).
    struct SolverBody {
        PhysicsBody* body;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        Vector3 inverseInertia;  // per own axis; 0 for a body held still
        float inverseMass;       // 0: held still (kinematic)
    };
    struct SolverJoint {
        BallJoint* joint;
        int a, b;
    };
    std::vector<SolverBody> solverBodies_;
    std::vector<SolverJoint> solverJoints_;
    bool delivering_ = false;
    size_t reservedFor_ = 0;  // the colliders ReserveForColliders last made room for
};

}  // namespace engine
