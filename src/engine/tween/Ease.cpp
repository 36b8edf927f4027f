// The easing formulas behind Ease.
#include "engine/tween/Ease.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>

#include "engine/math/Math.h"

namespace engine::Easing {

namespace {
// Indexed by the enum's value in ToString and Parse, so the order must match Ease; the assertion
// below checks only the count.
constexpr const char* kNames[] = {"Linear",  "InQuad",    "OutQuad",    "InOutQuad",
                                  "InCubic", "OutCubic",  "InOutCubic", "InExpo",
                                  "OutExpo", "InOutExpo", "OutBack",    "OutElastic"};
static_assert(std::size(kNames) == static_cast<size_t>(kCount), "a name for every ease");

std::string Folded(std::string_view s) {
    std::string out;
    // Lets "in-out_quad" match "InOutQuad". The cast matters because tolower is undefined for
    // negative char values.
    for (char c : s)
        if (c != '-' && c != '_' && c != ' ')
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}
}  // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    if (!(t > 0.0f)) return 0.0f;  // NaN reads as the start too
    // Both ends are returned exactly, since some formulas miss them: InExpo would give about 0.001
    // at 0, and OutExpo about 0.999 at 1.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            // The halves meet at t = 0.5, where both give 0.5.
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
        case Ease::OutBack: {
            float s = overshootOrAmplitude;
            // u runs from -1 to 0, so the curve passes 1 and comes back: with s = 1.7, t = 0.5
            // gives 1 - 0.3375 + 0.425 = 1.0875.
            float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case Ease::OutElastic: {
            // An amplitude below 1 would put 1 / a outside the range of asin and yield NaN.
            float a = overshootOrAmplitude < 1.0f ? 1.0f : overshootOrAmplitude;
            float p = period > 0.0f ? period : kElasticPeriod;
            // The phase shift makes the first swing start from 0 whatever the amplitude.
            float shift = p / (2.0f * Mathf::PI) * std::asin(1.0f / a);
            return a * std::exp2(-10.0f * t) * std::sin((t - shift) * 2.0f * Mathf::PI / p) + 1.0f;
        }
    }
    // Reached only by a value outside the enum, which then behaves as linear.
    return t;
}

const char* ToString(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < kCount ? kNames[i] : "Unknown";
}

std::optional<Ease> Parse(std::string_view name) {
    // Both sides are folded, so case and separators don't count; an empty name matches nothing.
    std::string wanted = Folded(name);
    for (int i = 0; i < kCount; ++i)
        if (Folded(kNames[i]) == wanted) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace engine::Easing
