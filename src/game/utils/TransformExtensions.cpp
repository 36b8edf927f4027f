/*
 * Answers facing and overlap questions about transforms and walks their descendants. One recursive
 * walk serves both the child listing and the layer change, so both go in the same order. The
 * overlap test first reduces each UI element to an upright box.
 */
#include "game/utils/TransformExtensions.h"

#include <array>
#include <cmath>

namespace game {

using engine::Vector2;
using engine::Vector3;

bool TransformExtensions::IsInFront(const engine::Transform& transform, Vector3 target,
                                    float angleCheck) {
    const Vector3 direction = (target - transform.position()).normalized();
    if (direction == Vector3::zero()) return false;
    // Two unit vectors can still give a dot product a rounding past 1, and acos of that is NaN:
    // a target dead ahead would read as not in front.
    const float dot = engine::Mathf::Clamp(
        Vector3::Dot(transform.forward().normalized(), direction), -1.0f, 1.0f);
    // acos gives radians and the factor turns them into degrees: a dot of 0.5 is about 60 degrees,
    // in front for an angleCheck of 90 but not of 45.
    return std::acos(dot) * 57.29578f <= angleCheck;
}

namespace {

struct ScreenBox {
    Vector2 min, max;
};

// A turned element gets the upright box around its corners, which is larger than the element
// itself.
ScreenBox BoxOf(const engine::RectTransform& r) {
    const std::array<Vector2, 4> corners = r.GetWorldCorners();
    // Starting from a real corner, not from zero, keeps the origin out of the box.
    ScreenBox box{corners[0], corners[0]};
    for (const Vector2& c : corners) {
        box.min = {std::min(box.min.x, c.x), std::min(box.min.y, c.y)};
        box.max = {std::max(box.max.x, c.x), std::max(box.max.y, c.y)};
    }
    return box;
}

void CollectChildren(const engine::Transform& parent, std::vector<engine::Transform*>& out) {
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::Transform& child = parent.GetChild(i);
        out.push_back(&child);
        CollectChildren(child, out);
    }
}

}  // namespace

bool TransformExtensions::Overlaps(const engine::RectTransform& rectTransform,
                                   const engine::RectTransform& other) {
    const ScreenBox a = BoxOf(rectTransform);
    const ScreenBox b = BoxOf(other);
    // Boxes spanning x 0..10 and 10..20 fail the strict test, as 10 > 10 is false.
    return a.max.x > b.min.x && a.min.x < b.max.x && a.max.y > b.min.y && a.min.y < b.max.y;
}

void TransformExtensions::GetAllChildren(const engine::Transform& parent,
                                         std::vector<engine::Transform*>& transforms) {
    CollectChildren(parent, transforms);
}

void TransformExtensions::SetLayerToHierarchy(
    engine::Transform& transform, int layer,
    const std::function<bool(engine::Transform&)>& filter) {
    transform.object().layer = layer;
    // The list is complete before the filter first runs. Refusing one descendant doesn't spare its
    // children, which are asked about separately.
    std::vector<engine::Transform*> descendants;
    CollectChildren(transform, descendants);
    for (engine::Transform* t : descendants)
        if (!filter || filter(*t)) t->object().layer = layer;
}

}  // namespace game
