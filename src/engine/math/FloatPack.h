// How the value types that are animated float by float lay out as floats: tweens and animation
// tracks interpolate the floats and build the value again, so one machinery serves every type.
#pragma once

#include "engine/math/Math.h"

namespace engine {

// kWidth floats, in member order; 0 for a type that does not pack.
template <class V>
struct FloatPack {
    static constexpr int kWidth = 0;
};
template <>
struct FloatPack<float> {
    static constexpr int kWidth = 1;
    static void Pack(float v, float* out) { out[0] = v; }
    static float Unpack(const float* in) { return in[0]; }
};
template <>
struct FloatPack<Vector2> {
    static constexpr int kWidth = 2;
    static void Pack(Vector2 v, float* out) { out[0] = v.x, out[1] = v.y; }
    static Vector2 Unpack(const float* in) { return {in[0], in[1]}; }
};
template <>
struct FloatPack<Vector3> {
    static constexpr int kWidth = 3;
    static void Pack(Vector3 v, float* out) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
    static Vector3 Unpack(const float* in) { return {in[0], in[1], in[2]}; }
};
template <>
struct FloatPack<Color> {
    static constexpr int kWidth = 4;
    static void Pack(Color v, float* out) {
        out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a;
    }
    static Color Unpack(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};
template <>
struct FloatPack<Quaternion> {
    static constexpr int kWidth = 4;
    static void Pack(Quaternion v, float* out) {
        out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.w;
    }
    static Quaternion Unpack(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};

}  // namespace engine
