/*
 * Polls the pointer every frame to move a hand image, a UI element and the head of a trail. For
 * the trail, MouseTrailController moves objectToMove and switches LocalTrail's emitting on at
 * press and off at release, while LocalTrail adds points to its line as the object it follows
 * moves.
 */
#include "game/presentation/PointerVisuals.h"

#include "engine/core/Errors.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenShortcuts.h"

namespace game {

// --- HandUI ---

void HandUI::OnCreate() {
    image_ = GetComponent<engine::Image>();
    rect_ = GetComponent<engine::RectTransform>();
    image_->SetSprite(openedHand);
}

void HandUI::OnUpdate() {
    const engine::Vector3 at = engine::Input::mousePosition() + offSet;
    // Without a RectTransform the hand is placed through its plain transform, z included.
    if (rect_)
        rect_->SetPosition({at.x, at.y});
    else
        transform().SetPosition(at);
    // The sprite names are set once and copied into the image; short names stay in place.
    if (engine::Input::GetMouseButtonDown(0)) image_->SetSprite(closedHand);
    if (engine::Input::GetMouseButtonUp(0)) image_->SetSprite(openedHand);
}

// --- CursorFollow ---

void CursorFollow::OnUpdate() {
    const engine::Vector3 p = engine::Input::mousePosition();
    rt->SetAnchoredPosition({p.x, p.y});
}

// --- LocalTrail ---

void LocalTrail::OnStart() {
    line_ = GetComponent<engine::LineDrawing>();
    line_->useWorldSpace = false;
    ResetTrail();
}

void LocalTrail::ResetTrail() {
    line_->Clear();
    // AddPoint also sets lastPosition_, so the next distance is measured from the new start.
    AddPoint(objToFollow->transform().localPosition());
}

void LocalTrail::OnUpdate() {
    if (!emitting || !line_) return;
    const engine::Vector3 p = objToFollow->transform().localPosition();
    // At most one point is added per frame, however far the object jumped.
    if ((p - lastPosition_).magnitude() > distIncrement) AddPoint(p);
}

void LocalTrail::AddPoint(engine::Vector3 point) {
    engine::LineDrawing& line = *line_;
    line.AddPoint(point);
    // A negative maxPositions means no limit. With 10, the eleventh point drops the oldest.
    if (limitTrailLength && maxPositions >= 0 &&
        line.pointCount() > static_cast<size_t>(maxPositions))
        line.KeepLast(static_cast<size_t>(maxPositions));
    lastPosition_ = point;
}

// --- MouseTrailController ---

void MouseTrailController::OnCreate() {
    camera_ = engine::Camera::main();
    // Children are found before they are marked active, when the object is first activated.
    line_ = GetComponentInChildren<engine::LineDrawing>(true);
    localTrail->emitting = false;
    // The fade after release runs between these copies.
    swipe_ = swipeColor;
    fade_ = fadeColor;
    if (!line_)
        throw engine::NullReferenceError(
            "MouseTrailController needs a LineDrawing on its object or below it");
}

void MouseTrailController::StopColorTween() {
    startTween_.Kill();
    endTween_.Kill();
}

void MouseTrailController::MoveToPointer() {
    const engine::Vector3 p = engine::Input::mousePosition();
    objectToMove->transform().SetPosition(
        camera_->ScreenToWorldPoint({p.x, p.y, p.z + distFromCam}));
}

void MouseTrailController::OnUpdate() {
    engine::LineDrawing& line = *line_;
    if (engine::Input::GetMouseButtonDown(0)) {
        // A fade still running from the last release would go on changing the colours set below.
        StopColorTween();
        line.SetColorGradient(swipeColor);
        // The head jumps to the finger before emitting starts, and the old points are cleared, so
        // no streak joins the last stroke to this one.
        MoveToPointer();
        line.Clear();
        localTrail->emitting = true;
    }
    if (engine::Input::GetMouseButton(0)) MoveToPointer();
    if (engine::Input::GetMouseButtonUp(0)) {
        localTrail->emitting = false;
        StopColorTween();
        // The two ends of the line fade separately, each from its swipe colour.
        startTween_ = engine::Tweens::StartColor(line, fade_.startColor, kFadeDuration)
                          .From(swipe_.startColor);
        endTween_ =
            engine::Tweens::EndColor(line, fade_.endColor, kFadeDuration).From(swipe_.endColor);
    }
}

}  // namespace game
