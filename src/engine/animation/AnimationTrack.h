// Property tracks of animation clips and states: keyed values over time driving one property of
// the animated object or of an object below it (a lid's height, a cover's anchored position, a
// hint's alpha). AnimationBinding.h binds them to objects; this file is the data and its naming.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

struct FieldInfo;
class TypeRegistry;

struct AnimationTrack {
    std::string path{};      // below the animated object: "Lid", "Frame/Dog"; "" is the object
    std::string property{};  // what it drives; see AnimatedProperty::Parse
    // One curve per driven float (one for "position.y", three for "position"), all with keys at
    // the same times.
    std::vector<AnimationCurve> channels{};
    // Between two keys: `ease` from one value to the next, or, with `curve`, the cubic through
    // the keys' tangents (AnimationCurve::Evaluate). Before the first key the first value holds,
    // after the last the last.
    Ease ease = Ease::Linear;
    bool curve = false;
    std::string source{};  // "content/ui/cover.json:12" when loaded, for messages

    // The values at `time` into out[0 .. channels.size()). Stepped: each key's value holds until
    // the next key (on and off flags).
    void Evaluate(float time, bool stepped, float* out) const;
    // Where the track says what it is, for messages: "'Lid' position.y (cover.json:12)".
    [[nodiscard]] std::string Describe() const;
};

// Where the tracks of a clip or state `length` seconds long are sampled `time` seconds into it:
// a looping one wraps, any other holds its end, and one without length stays at 0.
[[nodiscard]] float ClipTime(float length, bool loop, double time);

// What a track's property names, read from its text with the type registry only (no object is
// needed, so content checks use it too).
//
//   position, rotation, scale     the Transform's local position, Euler rotation (degrees), scale
//   active                        the object's active flag (stepped: a value of 0.5 or more is on)
//   Type.field                    a float, Vector2, Vector3 or Color value a component type
//                                 registers as animatable: "Image.color", "CanvasGroup.alpha",
//                                 "RectTransform.anchoredPosition", "RectTransform.sizeDelta"
//   MeshRenderer._Name            a colour property of the renderer's first material ("_BaseColor")
// Any of these but "active" may end in one component: .x .y .z .w, or .r .g .b .a.
struct AnimatedProperty {
    enum class Kind : uint8_t { Position, Rotation, Scale, Active, MaterialColor, Field };
    Kind kind = Kind::Position;
    std::string_view typeName{};       // the component type (MaterialColor, Field)
    std::string_view fieldName{};      // the field, or the material property
    const FieldInfo* field = nullptr;  // Field
    int width = 3;                     // floats in the whole value
    int first = 0;                     // the first one a track drives
    int count = 3;                     // how many it drives

    [[nodiscard]] bool stepped() const { return kind == Kind::Active; }
    // The parsed property, or nullopt with the reason in `error`. The views point into
    // `property`.
    static std::optional<AnimatedProperty> Parse(std::string_view property,
                                                 const TypeRegistry& registry, std::string& error);
};

}  // namespace engine
