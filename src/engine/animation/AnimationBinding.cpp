// Binding tracks to objects, and writing poses through the binding.
#include "engine/animation/AnimationBinding.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/FloatPack.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
// One bit for each float a track drives: first 1 and count 2 give ((1 << 2) - 1) << 1 = 6, which
// is bits 1 and 2.
constexpr uint8_t Bits(int first, int count) {
    return static_cast<uint8_t>(((1u << count) - 1u) << first);
}
}  // namespace

// The bound objects keep the values last written to them. The rest values go with the properties,
// so ApplyRest must run before this if they are to be put back.
void AnimationBinding::Clear() {
    properties_.clear();
    tracks_.clear();
    clipStart_.clear();
}

// Lays the usable tracks of the clips end to end in tracks_ and gives each distinct target one
// shared Property, so position.x in one clip and position.y in another meet in the same one. Only
// pointers to the tracks are kept: tracksOf must return references to vectors that outlive the
// binding and stay unchanged.
void AnimationBinding::Bind(
    SceneObject& root, const TypeRegistry& registry, size_t clipCount,
    const std::function<const std::vector<AnimationTrack>&(size_t)>& tracksOf,
    std::string_view owner) {
    Clear();
    // clipStart_ gets one entry more than there are clips, so clip i owns tracks_ from
    // clipStart_[i] up to clipStart_[i + 1]. Clips with 3 and 2 usable tracks give 0, 3, 5.
    clipStart_.push_back(0);
    for (size_t clip = 0; clip < clipCount; ++clip) {
        for (const AnimationTrack& track : tracksOf(clip)) {
            auto skip = [&](const std::string& why) {
                Log::Warning(std::string(owner) + ": track " + track.Describe() + " " + why +
                             "; it is left out");
            };
            std::string error;
            const std::optional<AnimatedProperty> parsed =
                AnimatedProperty::Parse(track.property, registry, error);
            if (!parsed) {
                skip("names " + error);
                continue;
            }
            const AnimatedProperty& p = *parsed;
            // Sample copies exactly p.count floats from each evaluation, so the track must hold
            // that many channels.
            if (track.channels.size() != static_cast<size_t>(p.count)) {
                skip("has " + std::to_string(track.channels.size()) + " values a key where " +
                     std::to_string(p.count) + " are needed");
                continue;
            }
            Transform* at =
                track.path.empty() ? &root.transform() : root.transform().Find(track.path);
            if (!at) {
                skip("finds no object '" + track.path + "' below '" + root.name + "'");
                continue;
            }
            SceneObject& object = at->object();
            // The handle is the object's for now; a component's replaces it below. The colour id
            // stays -1 for anything but a material colour, and both masks start empty.
            Property prop{
                object.handle(), nullptr, nullptr, p.kind, -1, p.width, {}, {}, {}, {}, 0, 0};
            switch (p.kind) {
                case AnimatedProperty::Kind::Position:
                case AnimatedProperty::Kind::Rotation:
                case AnimatedProperty::Kind::Scale:
                    // target is untyped, and Read and Write cast it back by kind, so the pointer
                    // type stored here must be the one they expect.
                    prop.target = at;
                    break;
                case AnimatedProperty::Kind::Active:
                    prop.target = &object;
                    break;
                case AnimatedProperty::Kind::MaterialColor:
                case AnimatedProperty::Kind::Field: {
                    Component* found = nullptr;
                    // The first component that matches wins when the object has several.
                    for (const auto& c : object.components()) {
                        const TypeInfo* type = registry.TypeOf(*c);
                        if (type && type->IsA(p.typeName)) {
                            found = c.get();
                            break;
                        }
                    }
                    if (!found) {
                        skip("finds no " + std::string(p.typeName) + " on '" + object.name + "'");
                        continue;
                    }
                    // A component may go while its object lives on, so its own handle has to guard
                    // target.
                    prop.alive = found->handle();
                    if (p.kind == AnimatedProperty::Kind::Field) {
                        prop.info = p.field->animatable.get();
                        prop.target = prop.info->onField ? p.field->address(*found)
                                                         : static_cast<Object*>(found);
                    } else {
                        // Binding is what makes the renderer's material instance.
                        auto* renderer = static_cast<MeshRenderer*>(found);
                        Material& m = renderer->material();
                        prop.colorId = Material::PropertyToId(p.fieldName);
                        // An emission the material had none of starts off.
                        if (!m.FindColor(prop.colorId)) m.SetColor(p.fieldName, Color::black());
                        prop.target = renderer;
                    }
                    break;
                }
            }
            // Several fields of one component, or colours of one renderer, can share a target;
            // info and colorId tell them apart.
            auto same = [&](const Property& q) {
                return q.target == prop.target && q.kind == prop.kind && q.info == prop.info &&
                       q.colorId == prop.colorId;
            };
            auto it = std::find_if(properties_.begin(), properties_.end(), same);
            if (it == properties_.end()) {
                // Only the first track to reach a property reads its rest value, so rest is what
                // the object held at binding, whichever clip plays later.
                Read(prop, prop.rest);
                properties_.push_back(prop);
                // push_back may move the storage, which would leave the old iterator dangling. For
                // the same reason tracks_ keeps an index and not a pointer.
                it = properties_.end() - 1;
            }
            tracks_.push_back({&track, static_cast<uint32_t>(it - properties_.begin()),
                               static_cast<uint8_t>(p.first), static_cast<uint8_t>(p.count),
                               p.stepped()});
        }
        // Added even when the clip had no usable track; its range is then empty and Sample does
        // nothing for it.
        clipStart_.push_back(static_cast<uint32_t>(tracks_.size()));
    }
}

// False, with out untouched, when the target is gone or its colour is missing. The handle is
// checked before the raw target pointer is followed. out needs room for four floats, as a colour
// fills them.
bool AnimationBinding::Read(const Property& p, float* out) {
    if (!Object::Resolve(p.alive)) return false;
    switch (p.kind) {
        case AnimatedProperty::Kind::Position:
            FloatPack<Vector3>::Pack(static_cast<const Transform*>(p.target)->localPosition(), out);
            return true;
        case AnimatedProperty::Kind::Rotation:
            FloatPack<Vector3>::Pack(static_cast<const Transform*>(p.target)->localEulerAngles(),
                                     out);
            return true;
        case AnimatedProperty::Kind::Scale:
            FloatPack<Vector3>::Pack(static_cast<const Transform*>(p.target)->localScale(), out);
            return true;
        case AnimatedProperty::Kind::Active:
            out[0] = static_cast<const SceneObject*>(p.target)->activeSelf() ? 1.0f : 0.0f;
            return true;
        case AnimatedProperty::Kind::MaterialColor: {
            const Material& m = static_cast<const MeshRenderer*>(p.target)->material();
            const Color* c = m.FindColor(p.colorId);
            if (!c) return false;  // the materials were replaced
            FloatPack<Color>::Pack(*c, out);
            return true;
        }
        case AnimatedProperty::Kind::Field:
            p.info->read(p.target, out);
            return true;
    }
    return false;
}

// Does not check that the target still lives: callers make sure of it first, through Read or
// Object::Resolve.
void AnimationBinding::Write(Property& p, const float* in) {
    switch (p.kind) {
        case AnimatedProperty::Kind::Position:
            static_cast<Transform*>(p.target)->SetLocalPosition(FloatPack<Vector3>::Unpack(in));
            break;
        case AnimatedProperty::Kind::Rotation:
            static_cast<Transform*>(p.target)->SetLocalEulerAngles(FloatPack<Vector3>::Unpack(in));
            break;
        case AnimatedProperty::Kind::Scale:
            static_cast<Transform*>(p.target)->SetLocalScale(FloatPack<Vector3>::Unpack(in));
            break;
        case AnimatedProperty::Kind::Active: {
            auto* object = static_cast<SceneObject*>(p.target);
            // A blend gives values between 0 and 1: going from 0 to 1, the object turns on at
            // weight 0.5.
            const bool on = in[0] >= 0.5f;
            if (object->activeSelf() != on) object->SetActive(on);
            break;
        }
        case AnimatedProperty::Kind::MaterialColor:
            if (Color* c = static_cast<MeshRenderer*>(p.target)->material().FindColor(p.colorId))
                *c = FloatPack<Color>::Unpack(in);
            break;
        case AnimatedProperty::Kind::Field:
            p.info->write(p.target, in);
            break;
    }
}

// Evaluates a clip's tracks into the from or to side of their properties; no object changes until
// Blend writes. A track of position.y has first 1 and count 1, so it fills side[1] and sets bit 1
// of that side's mask.
void AnimationBinding::Sample(int clip, float time, bool toSide) {
    // Adding 1 before comparing also covers the state after Clear, when clipStart_ is empty.
    if (clip < 0 || static_cast<size_t>(clip) + 1 >= clipStart_.size()) return;
    float values[4];
    for (uint32_t i = clipStart_[static_cast<size_t>(clip)];
         i < clipStart_[static_cast<size_t>(clip) + 1]; ++i) {
        const Bound& b = tracks_[i];
        b.track->Evaluate(time, b.stepped, values);
        Property& p = properties_[b.property];
        float* side = toSide ? p.to : p.from;
        std::copy(values, values + b.count, side + b.first);
        (toSide ? p.toMask : p.fromMask) |= Bits(b.first, b.count);
    }
}

// A negative from plays `to` alone and ignores weight. Otherwise weight 0 gives the from pose and
// 1 the to pose, with no clamping here. CaptureStart must have run before a mix, because a float
// that only one clip drives takes its other end from start.
void AnimationBinding::Blend(int from, float fromTime, int to, float toTime, float weight) {
    Sample(to, toTime, true);
    if (from >= 0) Sample(from, fromTime, false);
    const bool blending = from >= 0;
    for (Property& p : properties_) {
        const uint8_t touched = p.toMask | p.fromMask;
        if (touched == 0) continue;
        const auto all = static_cast<uint8_t>((1u << p.width) - 1);
        if (!blending && (p.toMask & all) == all) {
            // The clip gives every float: the current value would only be overwritten, so it is
            // not read (a rotation's read turns a quaternion back into angles).
            if (Object::Resolve(p.alive)) Write(p, p.to);
            p.toMask = p.fromMask = 0;
            continue;
        }
        float value[4];
        // The current value is read first so that floats no clip drives are written back as they
        // were. A failed read skips the write.
        if (Read(p, value)) {
            for (int c = 0; c < p.width; ++c) {
                const uint8_t bit = static_cast<uint8_t>(1u << c);
                if (!(touched & bit)) continue;
                if (!blending) {
                    value[c] = p.to[c];
                    continue;
                }
                // With from 2, no to track and start 0, weight 0.25 gives 2 + (0 - 2) * 0.25 =
                // 1.5: the float eases back to its start value.
                const float a = (p.fromMask & bit) ? p.from[c] : p.start[c];
                const float b = (p.toMask & bit) ? p.to[c] : p.start[c];
                value[c] = a + (b - a) * weight;
            }
            Write(p, value);
        }
        // Cleared even when the target is gone, so the next Blend sees only floats sampled for it.
        // Old numbers may stay in from and to, as the masks hide them.
        p.toMask = p.fromMask = 0;
    }
}

// Meant for the moment a mix begins, before Blend overwrites the values it needs. A property that
// cannot be read starts from its rest value.
void AnimationBinding::CaptureStart() {
    for (Property& p : properties_)
        if (!Read(p, p.start)) std::copy(p.rest, p.rest + 4, p.start);
}

void AnimationBinding::ApplyRest(int clip) {
    float value[4];
    if (clip < 0) {
        // The value read is not used: Read only tells whether the property can still be written.
        for (Property& p : properties_)
            if (Read(p, value)) Write(p, p.rest);
        return;
    }
    if (static_cast<size_t>(clip) + 1 >= clipStart_.size()) return;
    // Only the floats the clip drives: a track of position.y leaves x and z as they are.
    for (uint32_t i = clipStart_[static_cast<size_t>(clip)];
         i < clipStart_[static_cast<size_t>(clip) + 1]; ++i) {
        const Bound& b = tracks_[i];
        Property& p = properties_[b.property];
        // Rest floats are laid over the current value: with (5, 3, 2) now and a rest y of 1, a
        // position.y track writes (5, 1, 2).
        if (!Read(p, value)) continue;
        std::copy(p.rest + b.first, p.rest + b.first + b.count, value + b.first);
        Write(p, value);
    }
}

}  // namespace engine
