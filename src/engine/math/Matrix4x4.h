// A 4x4 matrix for placing things in the world and projecting them onto the screen. Stored
// column by column (the layout OpenGL takes as is); points are column vectors, so A * B applies
// B first. Projections are left-handed like the rest of the engine: the camera looks along +z,
// and clip space is OpenGL's (-1..1 on every axis after the divide).
#pragma once

#include <array>

#include "engine/math/Math.h"

namespace engine {

struct Matrix4x4 {
    std::array<float, 16> m{};  // m[column * 4 + row]

    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
        return r;
    }
    static constexpr Matrix4x4 zero() { return {}; }

    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }

    // Scale first, then rotation, then translation.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 Rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }
    static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }
    // View space to clip space. `fovDegrees` is the vertical field of view; aspect is width over
    // height. Depth `near` maps to -1 and `far` to +1.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float near, float far);
    // The box [left, right] x [bottom, top] x [near, far] of view space onto -1..1.
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float near,
                                  float far);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    bool operator==(const Matrix4x4& o) const = default;

    Matrix4x4 transpose() const;
    // The inverse; the zero matrix when this one has none (a determinant of 0).
    Matrix4x4 inverse() const;
    float determinant() const;

    // The point through the whole matrix, divided by the resulting w (projections included).
    // A w of 0 (a point on the camera plane) is left undivided.
    Vector3 MultiplyPoint(Vector3 p) const;
    // The point through the affine part only (faster; right for placements, wrong for projections).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // A direction: rotation and scale, no translation.
    Vector3 MultiplyVector(Vector3 v) const;
};

}  // namespace engine
