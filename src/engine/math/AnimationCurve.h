// A keyframed curve of one float over time: designer curves for eases, flashes and level
// balancing. A plain value type: content loaders fill `keys` directly.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per unit of time) arriving at and leaving the key. An infinite tangent on
    // either side of a segment holds the segment at its first key's value (a step).
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    // Keys in increasing time order; Evaluate assumes it (AddKey keeps it).
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // The value `v` from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);

    // The value at `t`: cubic Hermite between the two keys around t, using the left key's
    // outTangent and the right key's inTangent; the first key's value before the first key and
    // the last key's value after the last one. 0 when there are no keys.
    [[nodiscard]] float Evaluate(float t) const;

    // Inserts a key at its place in time order; returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
};

}  // namespace engine
