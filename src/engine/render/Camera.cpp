/*
 * Picks the camera to view through and converts points between world, viewport and screen space.
 * World points pass through the view and projection matrices to viewport fractions, which the
 * screen size scales to pixels. The way back works from the view's half extents at the requested
 * distance instead of inverting the projection. Matrices are rebuilt on each call, so changes to
 * the transform, lens fields or screen size show at once.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

namespace engine {

Camera* Camera::main() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : e->ComponentsOfType<Camera>()) {
        if (!c->enabled() || c->destroyed() || !c->object().activeInHierarchy()) continue;
        // A tagged camera ends the search; an untagged one is only remembered, so a tagged one
        // later in the list still wins.
        if (c->object().CompareTag(MainCameraTag)) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    // Without the casts this would be integer division, making 1920 by 1080 an aspect of 1.
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
}

Matrix4x4 Camera::viewMatrix() const {
    // The inverse of a rigid placement: the inverse rotation, then the position moved back.
    const Quaternion inv = Quaternion::Inverse(transform().rotation());
    // A world point w must map to inv * (w - position), hence the rotated, negated position:
    // unrotated at z = -10, the camera sees the world origin at view z 10.
    return Matrix4x4::TRS(inv * -transform().position(), inv, Vector3::one());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (!orthographic)
        return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    const float halfW = orthographicSize * aspect();
    return Matrix4x4::Orthographic(-halfW, halfW, -orthographicSize, orthographicSize,
                                   nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = viewMatrix().MultiplyPoint3x4(world);
    const Vector3 ndc = projectionMatrix().MultiplyPoint(view);
    // Maps -1..1 to 0..1. The z comes from view space, not from ndc, so it stays a distance that
    // ViewportToWorldPoint can take back.
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // Half the view's extent at the requested distance: the frustum widens with distance, the
    // orthographic box does not.
    const float halfH = orthographic ? orthographicSize
                                     : std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f) * viewport.z;
    const float halfW = halfH * aspect();
    // With a 60 degree field of view at distance 10, halfH is about 5.77, so viewport y 0.75 lands
    // 2.89 above the axis.
    const Vector3 view{(viewport.x * 2.0f - 1.0f) * halfW, (viewport.y * 2.0f - 1.0f) * halfH,
                       viewport.z};
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(pixelWidth()),
            screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()),
            viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays all run parallel to forward; perspective ones fan out from the camera's
    // position, which needs a nonzero nearClipPlane to give them a direction.
    if (orthographic) return Ray(onNear, transform().forward());
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
