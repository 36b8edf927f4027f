// Pointer visuals of the tutorial overlay, each running by itself every frame:
//   HandUI                a hand image on the finger, closed while pressed
//   CursorFollow          a UI element kept at the pointer
//   MouseTrailController  moves a trail's head to the finger and colours the trail while pressed
//   LocalTrail            the trail itself: the path of the object it follows, in local space
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/LineDrawing.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

class HandUI : public engine::Component {
public:
    // Sprite names.
    std::string openedHand;
    std::string closedHand;
    // Added to the pointer's position (screen pixels).
    engine::Vector3 offSet;

    // Finds the image on this object and shows the opened hand. Throws NullReferenceError
    // without one.
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::Image> image_;
    engine::RectTransform* rect_ = nullptr;
};

class CursorFollow : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rt;

    // rt's anchored position becomes the pointer's position in screen pixels.
    void OnUpdate() override;
};

class LocalTrail : public engine::Component {
public:
    engine::Ref<engine::SceneObject> objToFollow;
    // How far (local units) the followed object moves before the trail takes another point.
    float distIncrement = 0.1f;
    bool limitTrailLength = false;
    // With limitTrailLength, the newest points kept.
    int maxPositions = 10;
    float reducingSpeed = 10;
    bool emitting = false;

    // Finds the line on this object, puts it in local space and starts it at the followed
    // object. Throws NullReferenceError without a line or a followed object.
    void OnStart() override;
    void OnUpdate() override;

    // Clears the line and starts it again at the followed object.
    void ResetTrail();
    engine::Vector3 lastPosition() const { return lastPosition_; }

private:
    void AddPoint(engine::Vector3 point);

    engine::Ref<engine::LineDrawing> line_;
    engine::Vector3 lastPosition_;
};

class MouseTrailController : public engine::Component {
public:
    // Distance in front of the camera at which the trail's head follows the finger.
    float distFromCam = 1;
    engine::Ref<LocalTrail> localTrail;
    engine::Ref<engine::SceneObject> objectToMove;
    // The trail's colours while pressed, and those it fades to once released.
    engine::ColorGradient swipeColor;
    engine::ColorGradient fadeColor;

    // Takes the main camera and the line below this object, and stops the trail emitting.
    // Throws NullReferenceError without a line or a trail.
    void OnCreate() override;
    void OnUpdate() override;

    // How long the trail takes to fade once the finger lifts, seconds of scaled time.
    static constexpr float kFadeDuration = 0.25f;

private:
    void MoveToPointer();
    void StopColorTween();

    engine::Ref<engine::Camera> camera_;
    engine::Ref<engine::LineDrawing> line_;
    engine::ColorGradient swipe_;
    engine::ColorGradient fade_;
    engine::TweenHandle startTween_, endTween_;
};

}  // namespace game
