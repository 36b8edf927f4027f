// Easing functions: how a tween's normalised time (0 at its start, 1 at its end) maps to the
// fraction of the change applied. The default ease of every tween is OutQuad.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InOutExpo,
    OutBack,     // overshoots the end, then settles
    OutElastic,  // springs past the end a few times, then settles
};

namespace Easing {
// How many eases there are, Linear to OutElastic.
inline constexpr int kCount = static_cast<int>(Ease::OutElastic) + 1;
inline constexpr Ease kDefault = Ease::OutQuad;
inline constexpr float kBackOvershoot = 1.70158f;  // about a 10% overshoot
inline constexpr float kElasticAmplitude = 1.0f;
inline constexpr float kElasticPeriod = 0.3f;  // in normalised time

// The eased fraction for t in [0, 1] (t is clamped). Every ease gives exactly 0 at t = 0 and
// exactly 1 at t = 1, so a finished tween lands on its end value without rounding drift.
// `overshootOrAmplitude` is the OutBack overshoot or the OutElastic amplitude (values below 1
// act as 1); `period` is the OutElastic period. Other eases ignore both.
float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);
inline float Evaluate(Ease ease, float t) {
    return Evaluate(ease, t, ease == Ease::OutElastic ? kElasticAmplitude : kBackOvershoot,
                    kElasticPeriod);
}

// The ease's name as content writes it ("OutQuad"), and back. Parsing ignores case, '-' and
// '_' ("out-quad", "OUT_QUAD"); an unknown name gives nullopt.
const char* ToString(Ease ease);
std::optional<Ease> Parse(std::string_view name);
}  // namespace Easing

}  // namespace engine
