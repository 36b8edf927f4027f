// The tracks of a player's clips (an Animator's states, a ClipPlayer's clips) bound to the
// objects below the player's object. Binding finds each track's object by path and its property
// by name once; from then on a pose is written through pointers kept here, with no look-up by
// name, no cast and no allocation.
//
// Each property the tracks drive is kept once, however many tracks and clips drive it, with its
// rest value: its value when bound. A property whose object or component is destroyed is skipped
// from then on. Tracks whose path or property doesn't resolve are left out with a warning.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationTrack.h"
#include "engine/core/Object.h"

namespace engine {

struct AnimatableInfo;
class SceneObject;
class TypeRegistry;

class AnimationBinding {
public:
    // Binds clip i's tracks, tracksOf(i), for i below clipCount, to `root` and the objects below
    // it. Warnings start with `owner` ("Animator controller 'Box' (on 'Stage')"). Binding again
    // first forgets the old binding (it does not put the old rest values back).
    void Bind(SceneObject& root, const TypeRegistry& registry, size_t clipCount,
              const std::function<const std::vector<AnimationTrack>&(size_t)>& tracksOf,
              std::string_view owner);
    void Clear();
    [[nodiscard]] bool empty() const { return tracks_.empty(); }

    // Writes the pose of clip `clip` at `time` seconds.
    void Apply(int clip, float time) { Blend(-1, 0, clip, time, 1); }
    // Writes a blend of clip `from` at fromTime and clip `to` at toTime, `weight` (0..1) of the
    // way to `to`. A property only one of them drives blends with the value it had when
    // CaptureStart was last called. `from` < 0: `to` alone.
    void Blend(int from, float fromTime, int to, float toTime, float weight);
    // Remembers every property's present value, the start of a blend.
    void CaptureStart();
    // Puts the properties clip `clip` drives back to their rest values; clip < 0: all of them.
    void ApplyRest(int clip = -1);

    // The number of properties bound (for tests).
    [[nodiscard]] size_t propertyCount() const { return properties_.size(); }

private:
    struct Property {
        Handle alive;  // the object or component written, checked before each write
        void* target;  // Transform, SceneObject, MeshRenderer, the field or its component
        const AnimatableInfo* info;
        AnimatedProperty::Kind kind;
        int colorId;  // a material colour's property number (Material::PropertyToId)
        int width;
        float rest[4], start[4], from[4], to[4];
        uint8_t fromMask, toMask;  // the floats each side wrote this pose
    };
    struct Bound {
        const AnimationTrack* track;
        uint32_t property;
        uint8_t first, count;
        bool stepped;
    };

    static bool Read(const Property& p, float* out);
    static void Write(Property& p, const float* in);
    void Sample(int clip, float time, bool toSide);

    std::vector<Property> properties_;
    std::vector<Bound> tracks_;
    std::vector<uint32_t> clipStart_;  // clip i's tracks are [clipStart_[i], clipStart_[i + 1])
};

}  // namespace engine
