// Transform helpers: facing tests, walks up and down the hierarchy, UI rectangle overlap and
// component searches that report whether they found anything.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace game {

class TransformExtensions {
public:
    TransformExtensions() = delete;

    // Whether `target` lies within `angleCheck` degrees of the transform's forward axis. A target
    // at the transform's own position has no direction and is not in front.
    [[nodiscard]] static bool IsInFront(const engine::Transform& transform, engine::Vector3 target,
                                        float angleCheck);
    [[nodiscard]] static bool IsInFront(const engine::Transform& transform,
                                        const engine::Transform& target, float angleCheck) {
        return IsInFront(transform, target.position(), angleCheck);
    }

    // `action` on the transform (only with executeOnSelf), then on each ancestor up to the root,
    // nearest first.
    template <class Action>
    static void ExecuteOnAllParents(engine::Transform& transform, Action&& action,
                                    bool executeOnSelf) {
        if (executeOnSelf) action(transform);
        for (engine::Transform* p = transform.parent(); p; p = p->parent()) action(*p);
    }

    // Whether the screen rectangles the two elements' corners span overlap (x and y only; edges
    // that only touch don't).
    [[nodiscard]] static bool Overlaps(const engine::RectTransform& rectTransform,
                                       const engine::RectTransform& other);

    // Appends every descendant of `parent`, depth first, each child before its own children.
    static void GetAllChildren(const engine::Transform& parent,
                               std::vector<engine::Transform*>& transforms);

    // `layer` on the object itself, and on every descendant (inactive ones too) that `filter`
    // accepts; no filter accepts all.
    static void SetLayerToHierarchy(engine::Transform& transform, int layer,
                                    const std::function<bool(engine::Transform&)>& filter = {});

    // The engine's searches of active objects, reporting whether one was found.
    template <class T>
    static bool TryGetComponentInChildren(const engine::Transform& transform, T*& component) {
        component = transform.object().GetComponentInChildren<T>();
        return component != nullptr;
    }
    template <class T>
    static bool TryGetComponentInParent(const engine::Transform& transform, T*& component) {
        return TryGetComponentInParent(transform.object(), component);
    }
    template <class T>
    static bool TryGetComponentInParent(const engine::SceneObject& obj, T*& component) {
        component = obj.GetComponentInParent<T>();
        return component != nullptr;
    }
};

}  // namespace game
