// Settings shared by a whole subtree of UI elements: an alpha that multiplies down through nested
// groups, whether the subtree takes pointer hits, and whether it is interactable. A disabled
// group has no effect.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    // Clamped to [0, 1].
    void SetAlpha(float a);
    // False: nothing in the subtree takes pointer hits, so presses reach what lies below.
    bool blocksRaycasts = true;
    // False: controls in the subtree should ignore the user (read through Interactable).
    bool interactable = true;

    // The product of the alphas of the enabled groups on the object and its ancestors.
    static float EffectiveAlpha(const SceneObject& object);
    // False when an enabled group on the object or an ancestor has blocksRaycasts off.
    static bool BlocksRaycasts(const SceneObject& object);
    // False when an enabled group on the object or an ancestor is not interactable.
    static bool Interactable(const SceneObject& object);

private:
    float alpha_ = 1;
};

}  // namespace engine
