/*
 * Hands a character's limbs over between animator and physics, remembering their local poses for
 * the way back. FindBodies can fill the part list that the other methods work on, and the first
 * part stands for the whole in IsEnabled and Root.
 */
#include "game/run/Ragdoll.h"

#include "engine/core/SceneObject.h"

namespace game {

bool Ragdoll::IsEnabled() const {
    if (parts.empty()) return false;
    const engine::Collider* c = parts.front().collider.get();
    return c && c->enabled();
}

void Ragdoll::SetIsEnabled(bool v) {
    if (engine::Animator* a = animator.get()) a->SetEnabled(!v);
    // Poses are taken only when none are held, so switching on twice keeps the pose from before
    // the fall.
    if (v && _restPoses.empty()) {
        _restPoses.reserve(parts.size());
        for (const RagdollPart& part : parts)
            if (engine::PhysicsBody* body = part.body.get()) {
                engine::Transform& t = body->transform();
                _restPoses.push_back({&t, t.localPosition(), t.localRotation()});
            }
    }
    for (const RagdollPart& part : parts) {
        engine::PhysicsBody& body = *part.body;
        body.isKinematic = !v;
        // Clearing the motion keeps a later switch-on from resuming the old fall.
        if (!v) body.velocity = body.angularVelocity = engine::Vector3::zero();
        part.collider->SetEnabled(v);
    }
    // Poses return only after every body is kinematic, so physics no longer moves the limbs being
    // placed.
    if (!v) {
        for (const Pose& pose : _restPoses) {
            pose.transform->SetLocalPosition(pose.position);
            pose.transform->SetLocalRotation(pose.rotation);
        }
        _restPoses.clear();
    }
}

std::vector<engine::PhysicsBody*> Ragdoll::Bodies() const {
    std::vector<engine::PhysicsBody*> out;
    out.reserve(parts.size());
    for (const RagdollPart& part : parts) out.push_back(part.body.get());
    return out;
}

engine::PhysicsBody* Ragdoll::Root() const {
    return parts.empty() ? nullptr : parts.front().body.get();
}

void Ragdoll::FindBodies() {
    std::vector<RagdollPart> found;
    for (engine::PhysicsBody* body : GetComponentsInChildren<engine::PhysicsBody>()) {
        engine::Collider* collider = body->GetComponent<engine::Collider>();
        if (!collider) continue;
        body->object().layer = layer;
        found.push_back({body, collider});
    }
    parts = std::move(found);
}

}  // namespace game
