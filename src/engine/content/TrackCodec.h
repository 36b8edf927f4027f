// How content writes an animation track, short enough to author by hand:
//
//   {"path": "Lid", "property": "position.y", "keys": [[0, 0], [0.5, 1.2]], "ease": "OutBack"}
//
// A key is [time, value] with the value a number for one float ("position.y", "CanvasGroup.alpha",
// "active" also takes true and false) or a list for the whole value ("scale": [0, 0, 0]).
// "ease" (any name of engine::Ease, Linear when left out) joins each key to the next; a track of
// one float may instead give each key its tangents, [time, value, inTangent, outTangent], for a
// curve. Times go up from key to key. "path" is "" (the animated object) when left out.
#pragma once

#include "engine/animation/AnimationTrack.h"
#include "engine/content/FieldCodec.h"

namespace engine {

template <>
struct Codec<AnimationTrack> {
    static void Decode(const Json& v, AnimationTrack& out, DecodeContext& ctx);
};

class ContentObject;

// What is wrong with the track on the object it animates: no object at its path, or none of the
// component its property needs there; empty when it fits (or its property is unreadable, which
// decoding reported already).
std::string TrackTargetProblem(const AnimationTrack& track, const ContentObject& object,
                               const TypeRegistry& registry);

}  // namespace engine
