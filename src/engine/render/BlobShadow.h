// A soft round shadow on the ground under an object: a dark disc, at full darkness in the middle
// and fading out to its rim, that sets a character or a prop on the ground without a shadow map.
//
// The ground is taken to lie `groundOffset` straight below the object's origin (0 for what stands
// on the track, whose origin is on the road), so the disc follows its object over a track at any
// height and costs no physics query. Its size is in world units before the object's x and z
// scale, so a model that grows or shrinks takes its shadow along. It draws while enabled on an
// active object; the renderer lays it just above the ground, under everything else drawn there.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class BlobShadow : public Renderer {
public:
    // How far the dark reaches from the centre.
    float radius = 0.6f;
    // The outer part of the radius over which the dark fades to nothing: 0 a hard rim, 1 a fade
    // all the way from the centre.
    float softness = 0.6f;
    // The darkness at the centre: 0 none, 1 black.
    float opacity = 0.45f;
    // How far below the object's origin the ground lies.
    float groundOffset = 0;
    // Scales the disc across (x) and along (y) the object's heading: a gate's wide, flat shadow.
    Vector2 stretch = Vector2::one();

    // The centre of the disc, on the ground.
    [[nodiscard]] Vector3 groundPoint() const;
    // The disc's two half axes in world space, flat on the ground: across the object's heading
    // (its right side) and along it, each as long as the shadow reaches that way.
    void Axes(Vector3& across, Vector3& along) const;
    [[nodiscard]] Bounds bounds() const override;

    // Joining and leaving the render registry (RenderSystem).
    void OnEnable() final;
    void OnDisable() final;
};

}  // namespace engine
