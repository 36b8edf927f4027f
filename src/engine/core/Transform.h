// Placement of a scene object: local position, rotation and scale relative to its parent, and
// the world placement derived from them. The hierarchy itself (parent, ordered children) lives
// on SceneObject; Transform gives it the usual transform-centred access.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) { Moved(); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Moved();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Moved();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Moved();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        Moved();
    }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // World scale, ignoring the skew that rotated non-uniform parents would add.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    // Turns the object so its forward points at `worldPoint`.
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void Rotate(Vector3 eulerDegrees);  // about local axes
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    // Local point to world point (position, rotation and scale of the whole chain).
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Directions are only rotated.
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(rotation()) * world;
    }
    // Vectors are rotated and scaled, not moved.
    Vector3 TransformVector(Vector3 local) const;

    Transform* parent() const;
    // Moves this object under `parent` (nullptr: to the scene root). With worldPositionStays the
    // world placement is kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform& GetChild(int index) const;  // throws IndexOutOfRangeError
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // A descendant by name, or by a path of names separated by '/'; nullptr if none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // Changes whenever the world placement may have changed: this transform's or an ancestor's
    // local position, rotation or scale set, or its parent changed. What keeps a value derived
    // from the world placement (a collider's world shape) compares it with the one it kept.
    uint64_t placementVersion() const;

private:
    friend class Engine;
    // Stamps the transform with a new number from a process-wide count, so a transform's newest
    // stamp along its ancestors tells whether anything on the way moved since.
    void Moved() { moved_ = ++moves_; }
    static inline uint64_t moves_ = 0;

    SceneObject& owner_;
    uint64_t moved_ = 0;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
