/*
 * Derives world placement on demand by recursing up the parent chain; just the local values are
 * stored, so a change to a parent shows in its descendants without updating them. World setters
 * convert into the parent's space, write the local value and call Moved(), whose stamp
 * placementVersion() compares along the chain. SetParent() and SetSiblingIndex() edit the tree
 * held by SceneObject and the engine.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: unrotated at x = 1 with scale 2, local x = 3 becomes 1 + 2 *
    // 3 = 7 in the parent's space.
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    const Transform* par = parent();
    return par ? par->TransformPoint(p) : p;
}

// Undoes TransformPoint() in the opposite order, outermost ancestor first: for x = 1 and scale 2,
// 7 goes back to (7 - 1) / 2 = 3.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* par = parent();
    Vector3 p = par ? par->InverseTransformPoint(world) : world;
    Vector3 r = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    // An axis scaled to zero has no inverse; it gives 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const {
    Vector3 v = localRotation_ * Vector3::Scale(localScale_, local);
    const Transform* par = parent();
    return par ? par->TransformVector(v) : v;
}

Vector3 Transform::position() const {
    const Transform* par = parent();
    // localPosition_ is already in the parent's space, so this object's own rotation and scale
    // play no part.
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(world) : world;
    Moved();
}

Quaternion Transform::rotation() const {
    const Transform* par = parent();
    return par ? par->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* par = parent();
    // World rotation is parent * local, so the local one is the parent's inverse * world.
    // Normalizing keeps rounding errors from building up.
    localRotation_ = (par ? Quaternion::Inverse(par->rotation()) * world : world).normalized();
    Moved();
}

Vector3 Transform::lossyScale() const {
    const Transform* par = parent();
    return par ? Vector3::Scale(par->lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    // A point at the object's own position gives no direction, and the rotation stays as it was.
    if (d.sqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Rotate(Vector3 eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    localRotation_ = (localRotation_ * Quaternion::Euler(eulerDegrees)).normalized();
    Moved();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject* target = newParent ? &newParent->owner_ : nullptr;
    if (target == owner_.parent_) return;
    // Starting at the target itself also refuses parenting an object to itself. A cycle would
    // leave the walks up parent_ without an end.
    for (SceneObject* a = target; a; a = a->parent_)
        if (a == &owner_)
            throw ArgumentOutOfRangeError("Cannot parent '" + owner_.name +
                                          "' under its own descendant");
    // Read before detaching, because these values depend on the old parent chain.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = owner_.activeInHierarchy_;

    Engine& engine = owner_.engine_;
    Scene* scene = owner_.scene_;
    // Ownership passes through `owned`, which keeps this object, and so this transform, alive
    // between the two lists.
    std::unique_ptr<SceneObject> owned = engine.Detach(owner_);
    engine.AttachTo(std::move(owned), target, scene);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 becomes a
        // local 3.
        Vector3 ps = target ? target->transform_.lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                       safeDiv(worldScale.z, ps.z)};
    }
    // Needed even when the local values are kept, since the new ancestors alone may change the
    // world placement. It also covers localScale_, written above without a stamp.
    Moved();
    bool nowActive = owner_.activeSelf_ && (!target || target->activeInHierarchy_);
    // Left to the end because it can run component hooks, which then see the new parent and the
    // final placement.
    if (nowActive != wasActive) owner_.PropagateActive(nowActive);
}

int Transform::childCount() const {
    return static_cast<int>(owner_.children_.size());
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw IndexOutOfRangeError("Child index " + std::to_string(index) + " out of range for '" +
                                   owner_.name + "' (" + std::to_string(childCount()) +
                                   " children)");
    return owner_.children_[index]->transform_;
}

int Transform::GetSiblingIndex() const {
    const auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots_;
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto item = std::move(list[from]);
    list.erase(list.begin() + from);
    // The index counts positions after the removal: moving A to 2 in A, B, C leaves B, C and then
    // inserts A at the end.
    list.insert(list.begin() + index, std::move(item));
    // Sibling order doesn't affect placement, so the transform gets no new stamp.
    ++owner_.engine_.hierarchyVersion_;
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& ch : owner_.children_) {
        if (ch->name != head) continue;
        if (slash == std::string_view::npos) return &ch->transform_;
        // A failed branch doesn't end the search: with two children named "A", "A/B" is found even
        // if just the second has a "B".
        if (Transform* t = ch->transform_.Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

// The newest stamp on the way to the root: own 5 and parent 9 give 9. Stamps come from one rising
// count, so a later move at any level exceeds the old result. Reparenting stamps this transform
// too, so moving under long-unmoved ancestors still raises it.
uint64_t Transform::placementVersion() const {
    uint64_t newest = moved_;
    for (const SceneObject* o = owner_.parent_; o; o = o->parent_)
        newest = std::max(newest, o->transform_.moved_);
    return newest;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this object, so a transform counts as a child of itself.
    for (const SceneObject* o = &owner_; o; o = o->parent_)
        if (o == &other.owner_) return true;
    return false;
}

}  // namespace engine
