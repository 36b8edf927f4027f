/*
 * Answers what the canvas groups above an element add up to, by walking from the object to the top
 * of its hierarchy on each query.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
    alpha_ = Mathf::Clamp01(a);
}

namespace {
// Stops at the first enabled group that fails `pass`; with no groups at all the result is true.
template <class F>
bool AllGroups(const SceneObject& object, F pass) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (const CanvasGroup* g = ComponentCast<CanvasGroup>(c.get());
                g && g->enabled() && !pass(*g))
                return false;
    return true;
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float a = 1;
    // The callback returns true each time so that the walk reaches all the groups: 0.5 inside 0.5
    // gives 0.25.
    AllGroups(object, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

bool CanvasGroup::Interactable(const SceneObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

}  // namespace engine
