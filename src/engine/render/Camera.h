// A camera: where the 3D view is seen from and how it is projected onto the screen. It looks
// along its object's forward axis (+z), with its up axis up; the object's scale is ignored.
//
// Screen points are in pixels with the origin at the bottom left of the screen, and their z is
// the distance in front of the camera, along its forward axis (negative: behind it). Viewport
// points are the same with x and y as fractions of the screen (0..1). The camera covers the whole
// screen, whose size comes from Screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    float fieldOfView = 60;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the height of the view, in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras with a higher depth draw later, over the ones with a lower depth.
    float depth = 0;

    // The first enabled camera tagged "MainCamera" on an active object of the running engine;
    // failing that the first enabled camera on an active object; nullptr when there is none.
    // Looks at the engine's cameras only (its list of the components of each type asked for), so
    // asking every frame is cheap.
    [[nodiscard]] static Camera* main();

    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;
    // Width over height.
    [[nodiscard]] float aspect() const;

    // World space to view space (the camera at the origin, looking along +z).
    [[nodiscard]] Matrix4x4 viewMatrix() const;
    [[nodiscard]] Matrix4x4 cameraToWorldMatrix() const;
    // View space to OpenGL clip space, from the field of view (or size), aspect and clip planes.
    [[nodiscard]] Matrix4x4 projectionMatrix() const;

    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    // `screen.z` is the distance in front of the camera at which the point is taken.
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    [[nodiscard]] Vector3 ScreenToViewportPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // The ray from the near plane through the screen point (z ignored), into the scene.
    [[nodiscard]] Ray ScreenPointToRay(Vector3 screen) const;
    [[nodiscard]] Ray ViewportPointToRay(Vector3 viewport) const;
};

}  // namespace engine
