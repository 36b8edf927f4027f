// Sampling a track, and reading the names of the properties tracks drive.
#include "engine/animation/AnimationTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Text.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Turns track data into numbers and track text into a property description. Evaluate finds the
// keys around a time and writes one float per channel; it takes the key times from channel 0, so
// the channels must have equal key counts and times. Parse splits a dotted name, resolves it
// against the type registry and reports the floats driven as first and count within width.
// ClipTime maps a running playhead to the time that Evaluate is given.
void AnimationTrack::Evaluate(float time, bool stepped, float* out) const {
    const size_t n = channels.size();
    if (n == 0) return;
    const std::vector<Keyframe>& times = channels[0].keys;
    // The output is still written when there are no keys, so the caller never reads stale floats.
    if (times.empty()) {
        std::fill(out, out + n, 0.0f);
        return;
    }
    if (curve && !stepped) {
        for (size_t c = 0; c < n; ++c) out[c] = channels[c].Evaluate(time);
        return;
    }
    // The first key after `time`.
    const auto after = std::upper_bound(times.begin(), times.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    // A time exactly on a key counts as past it: with keys at 0, 1 and 2, time 1 gives b = 2, the
    // stretch that starts at key 1.
    const size_t b = static_cast<size_t>(after - times.begin());
    if (b == 0 || b == times.size() || stepped) {
        const size_t at = b == 0 ? 0 : b - 1;
        for (size_t c = 0; c < n; ++c) out[c] = channels[c].keys[at].value;
        return;
    }
    const float t0 = times[b - 1].time, span = times[b].time - t0;
    // Keys at 1 and 3 with time 1.5 give 0.25, which the ease then reshapes.
    const float e = span > 0 ? Easing::Evaluate(ease, (time - t0) / span) : 1.0f;
    for (size_t c = 0; c < n; ++c) {
        const float v0 = channels[c].keys[b - 1].value, v1 = channels[c].keys[b].value;
        out[c] = v0 + (v1 - v0) * e;
    }
}

std::string AnimationTrack::Describe() const {
    std::string s = "'" + path + "' " + property;
    if (!source.empty()) s += " (" + source + ")";
    return s;
}

namespace {
// The component letter of a value's float: x y z w or r g b a; -1 for anything else.
int ComponentIndex(std::string_view letter, int width) {
    // The width picks the letters: four floats take r g b a, fewer take x y z cut to the width, so
    // z on a two-float value gives -1.
    static constexpr std::string_view kSpatial = "xyzw", kColour = "rgba";
    if (letter.size() != 1) return -1;
    const std::string_view names = width == 4 ? kColour : kSpatial;
    const size_t i = names.find(letter[0]);
    return i == std::string_view::npos || static_cast<int>(i) >= width ? -1 : static_cast<int>(i);
}
}  // namespace

std::optional<AnimatedProperty> AnimatedProperty::Parse(std::string_view property,
                                                        const TypeRegistry& registry,
                                                        std::string& error) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t dot = property.find('.', start);
        // For the last part dot is npos, and substr clamps the huge count to the end of the text.
        parts.push_back(property.substr(start, dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    AnimatedProperty p;
    size_t rest = 1;  // the part after the property's own name
    if (parts[0] == "position" || parts[0] == "rotation" || parts[0] == "scale") {
        p.kind = parts[0] == "position"   ? Kind::Position
                 : parts[0] == "rotation" ? Kind::Rotation
                                          : Kind::Scale;
    } else if (parts[0] == "active") {
        p.kind = Kind::Active;
        p.width = p.count = 1;
    } else {
        // Type names may have dots of their own ("Game.Spinner"): the shortest that names one.
        const TypeInfo* type = nullptr;
        // The increment still runs after a match, leaving rest - 1 at the field's part.
        // "Game.Spinner.speed" matches at rest 2 and ends with rest 3, so parts[2] is the field
        // and parts[3] would be the component letter.
        for (; rest <= parts.size() && !type; ++rest) {
            // The parts are views into property, so pointer arithmetic gives the length of the
            // prefix that ends with this part.
            const std::string_view name =
                property.substr(0, static_cast<size_t>(parts[rest - 1].data() +
                                                       parts[rest - 1].size() - property.data()));
            type = registry.Find(name);
            if (type) p.typeName = name;
        }
        if (!type || type->kind != TypeKind::Component) {
            error = "unknown property '" + std::string(property) +
                    "': give position, rotation, scale, active or Component.field";
            return std::nullopt;
        }
        if (parts.size() <= rest - 1 || parts[rest - 1].empty()) {
            error = Quoted(property) + " names no field of " + type->name;
            return std::nullopt;
        }
        const std::string_view fieldName = parts[rest - 1];
        p.fieldName = fieldName;
        // A leading underscore marks a material colour. Whether the material has such a property
        // isn't checked here, since no object is at hand.
        if (fieldName[0] == '_') {
            if (!type->IsA("MeshRenderer")) {
                error = "material colour '" + std::string(fieldName) +
                        "' is a property of a MeshRenderer, not of " + type->name;
                return std::nullopt;
            }
            p.kind = Kind::MaterialColor;
            p.width = p.count = 4;
        } else {
            p.kind = Kind::Field;
            p.field = type->FindField(fieldName);
            if (!p.field) {
                error = type->name + " has no field '" + std::string(fieldName) + "'";
                return std::nullopt;
            }
            if (!p.field->animatable) {
                error = type->name + "." + p.field->name + " is not animatable";
                return std::nullopt;
            }
            p.width = p.count = p.field->animatable->width;
        }
    }
    // At most one part may follow the property's own name, and none may follow "active".
    if (parts.size() > rest + 1 || (parts.size() == rest + 1 && p.kind == Kind::Active)) {
        error = Quoted(property) + " has too many parts";
        return std::nullopt;
    }
    if (parts.size() == rest + 1) {
        const int i = ComponentIndex(parts[rest], p.width);
        if (i < 0 || p.width == 1) {
            error = Quoted(parts[rest]) + " is not a component of " +
                    Quoted(property.substr(0, property.size() - parts[rest].size() - 1)) +
                    (p.width == 4   ? " (r, g, b or a)"
                     : p.width == 1 ? ""
                                    : " (x, y or z)");
            return std::nullopt;
        }
        // "position.y" gives first 1 and count 1 while width stays 3, the size of the whole value.
        p.first = i;
        p.count = 1;
    }
    return p;
}

float ClipTime(float length, bool loop, double time) {
    if (length <= 0) return 0;
    // The wrap is done in double before narrowing, so long loops keep their precision. With length
    // 2, time 5 gives 1 and time 2 gives 0.
    if (loop) return static_cast<float>(std::fmod(time, static_cast<double>(length)));
    return static_cast<float>(std::min(time, static_cast<double>(length)));
}

}  // namespace engine
