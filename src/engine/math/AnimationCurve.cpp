// Hermite evaluation of AnimationCurve.
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Keys at the same time have no slope, so a flat one avoids dividing by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    // Both tangents facing the segment equal its slope, which reduces the cubic to a straight
    // line.
    return AnimationCurve({Keyframe{t0, v0, 0, slope}, Keyframe{t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({Keyframe{t0, v, 0, 0}, Keyframe{t1, v, 0, 0}});
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (!(t > keys.front().time)) return keys.front().value;  // NaN reads as the start
    if (t >= keys.back().time) return keys.back().value;
    // The first key after t; t lies strictly inside the keys, so both neighbours exist.
    auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                  [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& a = *(after - 1);
    const Keyframe& b = *after;
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // Must come before the blend: at s = 0 an infinite tangent times a zero weight would give NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float s = (t - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are per unit of time but s runs from 0 to 1, so span rescales them. Flat keys of 0
    // and 10 give 5 at s = 0.5.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    // A key at an already used time goes after the existing ones.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float x, const Keyframe& k) { return x < k.time; });
    // Taken before the insert, which can invalidate the iterator.
    auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

}  // namespace engine
