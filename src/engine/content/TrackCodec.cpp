/*
 * Turns a JSON track into an AnimationTrack, and checks whether a decoded track fits the object it
 * animates. Decode reads the property before the keys, because its float count decides the shape
 * of a key's value and the number of channels. A bad key is reported and the loop goes on, so one
 * pass can gather several errors. The track is built in a local and moved to out at the end, so an
 * early return leaves out unchanged.
 */
#include "engine/content/TrackCodec.h"

#include "engine/content/JsonDocument.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// One key's value: `count` floats from a number, a list or (stepped) a flag.
bool ReadKeyValue(const Json& v, int count, bool stepped, float* out, DecodeContext& ctx) {
    // A flag becomes 1 or 0 in out[0]; a stepped property of one float also takes a plain number,
    // through the next branch.
    if (stepped && v.is_boolean()) {
        out[0] = v.get<bool>() ? 1.0f : 0.0f;
        return true;
    }
    if (count == 1) {
        if (v.is_number()) {
            out[0] = v.get<float>();
            return true;
        }
        ctx.Error(std::string("expected the key's value as a number") +
                  (stepped ? " or true/false" : ""));
        return false;
    }
    if (!v.is_array() || v.size() != static_cast<size_t>(count)) {
        ctx.Error("expected the key's value as a list of " + std::to_string(count) + " numbers");
        return false;
    }
    return codec::ReadFloats(v, out, count, ctx);
}
}  // namespace

void Codec<AnimationTrack>::Decode(const Json& v, AnimationTrack& out, DecodeContext& ctx) {
    if (!v.is_object()) {
        ctx.Error(
            "expected a track {\"path\": ..., \"property\": ..., \"keys\": [[time, value], ...]}");
        return;
    }
    AnimationTrack track;
    track.source = ctx.Location();
    for (const auto& [name, value] : v.items())
        if (const std::string key(name);
            key != "path" && key != "property" && key != "keys" && key != "ease") {
            DecodeScope scope(ctx, "." + key, key);
            ctx.Error("a track has no '" + key + "' (it has path, property, keys and ease)");
        }
    if (v.contains("path")) {
        DecodeScope scope(ctx, ".path", "path");
        codec::ReadText(v["path"], track.path, ctx);
    }
    std::optional<AnimatedProperty> property;
    {
        DecodeScope scope(ctx, ".property", "property");
        if (!v.contains("property")) {
            ctx.Error("a track needs a property (\"position.y\", \"Image.color.a\", ...)");
        } else if (codec::ReadText(v["property"], track.property, ctx)) {
            std::string error;
            property = AnimatedProperty::Parse(track.property, ctx.registry(), error);
            if (!property) ctx.Error(error);
        }
    }
    bool tangents = false;
    if (v.contains("ease")) {
        DecodeScope scope(ctx, ".ease", "ease");
        std::string name;
        if (codec::ReadText(v["ease"], name, ctx)) {
            if (std::optional<Ease> ease = Easing::Parse(name))
                track.ease = *ease;
            else
                ctx.Error("unknown ease '" + name + "'");
        }
    }
    DecodeScope keysScope(ctx, ".keys", "keys");
    const Json* keys = v.contains("keys") ? &v["keys"] : nullptr;
    if (!keys || !keys->is_array() || keys->empty()) {
        ctx.Error("a track needs its keys, [[time, value], ...]");
        return;
    }
    // Checked only after the key list, so a bad property and a malformed list are both reported in
    // one pass.
    if (!property) return;  // the shape of a value depends on the property
    track.channels.resize(static_cast<size_t>(property->count));
    float lastTime = 0;
    for (size_t i = 0; i < keys->size(); ++i) {
        DecodeScope scope(ctx, codec::IndexLabel(i), std::to_string(i));
        const Json& k = (*keys)[i];
        const bool withTangents = k.is_array() && k.size() == 4;
        if (!k.is_array() || (k.size() != 2 && !withTangents)) {
            ctx.Error("expected a key [time, value] or [time, value, inTangent, outTangent]");
            continue;
        }
        if (!k[0].is_number()) {
            ctx.Error("expected the key's time as a number");
            continue;
        }
        const float time = k[0].get<float>();
        // A key out of order is reported but kept, and lastTime moves to it: with times 0, 2, 1,
        // 1.5 only the 1 is reported, since 1.5 is compared with 1.
        if (i > 0 && time <= lastTime)
            ctx.Error("keys go up in time: this one is not after the one before");
        lastTime = time;
        // Room for four floats, so property->count must not exceed 4.
        float values[4] = {};
        if (!ReadKeyValue(k[1], property->count, property->stepped(), values, ctx)) continue;
        Keyframe frame{time, values[0], 0, 0};
        if (withTangents) {
            if (property->count != 1 || !k[2].is_number() || !k[3].is_number()) {
                ctx.Error("tangents are two numbers, on keys of a track of one float");
                continue;
            }
            frame.inTangent = k[2].get<float>();
            frame.outTangent = k[3].get<float>();
            tangents = true;
        }
        // Splits the value over the channels under one time: [1, 2, 3] at 0.5 appends 1, 2 and 3,
        // each at 0.5, to channels 0, 1 and 2. A key skipped above reaches no channel, so the
        // channels stay equally long.
        for (int c = 0; c < property->count; ++c) {
            frame.value = values[c];
            track.channels[static_cast<size_t>(c)].keys.push_back(frame);
        }
    }
    // Tests for the ease entry, not a parsed ease, so an unknown name beside tangents gets this
    // error too.
    if (tangents && v.contains("ease"))
        ctx.Error("give the keys tangents or the track an ease, not both");
    // One key with tangents makes the whole track a curve; its keys of two elements keep tangents
    // of 0.
    track.curve = tangents;
    out = std::move(track);
}

std::string TrackTargetProblem(const AnimationTrack& track, const ContentObject& object,
                               const TypeRegistry& registry) {
    if (!object.HasObject(track.path))
        return "no object '" + track.path + "' below '" + object.path() + "'";
    std::string error;
    const std::optional<AnimatedProperty> p =
        AnimatedProperty::Parse(track.property, registry, error);
    // A property with an empty typeName needs no component, so finding the object is enough.
    if (!p || p->typeName.empty() || object.HasComponent(track.path, p->typeName)) return {};
    const std::string where = track.path.empty() ? object.path() : track.path;
    return "'" + where + "' has no " + std::string(p->typeName) + " for " + track.property;
}

}  // namespace engine
