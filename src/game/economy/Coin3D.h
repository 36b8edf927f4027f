// Coin3D: one coin of a burst. Thrown by the physics engine, it tumbles for one to two seconds,
// then flies in 0.4 s on an eased path (slow start, fast end) to the money counter's icon,
// turning its up axis to the camera and shrinking late to a fifth, and adds its share to the
// shown money on arrival. A coin is queued (hidden) -> thrown -> tumbling -> flying -> arrived
// (hidden, queued again); the pool throws it again later, from the scene root.
//
// The icon is a point on the screen; the coin flies to the world point kTargetDepth in front of
// the camera under it. The camera is the main one at the coin's creation, and the main one again
// whenever that one is no longer active and enabled (the ending's orbit camera takes over from
// the runner's). With no camera or no icon to fly to, the coin warns once and arrives at once, so
// its share still reaches the counter and it goes back to the queue.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Camera.h"
#include "game/economy/MoneyData.h"

namespace game {

class Coin3D : public engine::Component {
public:
    // The world point flown to lies this far in front of the camera, along its view axis.
    static constexpr float kTargetDepth = 4.0f;
    // The flight's progress per second of scaled time (0.4 s from start to counter).
    static constexpr float kFlightSpeed = 2.5f;
    static constexpr float kMinTumble = 1.0f;
    static constexpr float kMaxTumble = 2.0f;
    static constexpr float kArrivalScale = 0.2f;

    // Whose shown value the coin raises; its principal label's icon is the target.
    engine::Ref<MoneyData> moneyData;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::PhysicsBody> rb;
    // The share this coin carries.
    int moneyAmount = 0;

    // The flight in progress: its tumble's length and the time spent in it, then where the coin
    // stood, where its up axis pointed and its local scale when it set off for the counter.
    float tumbleLength = 0;
    float elapsed = 0;
    engine::Vector3 startPosition;
    engine::Vector3 startUp;
    engine::Vector3 startScale;

    // Takes the main camera and its own physics body, and hides its object.
    void OnCreate() override;

    // Throws the coin: scale back to 1, to the scene root, shown at spawnPos and spawnRot,
    // physical again, carrying moneyAmount, pushed and spun by force x strength (an impulse);
    // then tumbles and flies (GoToUI). A coin thrown again mid-flight starts over.
    void SpawnedWithForce(engine::Vector3 spawnPos, engine::Quaternion spawnRot, int moneyAmount,
                          engine::Vector3 force, float strength, engine::SceneObject* parent);

    // True from the throw until the coin reached the counter.
    [[nodiscard]] bool inFlight() const;

private:
    engine::Routine GoToUI();
    // The camera to fly to: mainCam while it is active and enabled, else the main one now;
    // nullptr when there is none.
    engine::Camera* FlightCamera();
    // Where the counter's icon is through `cam`; false when moneyData has no principal label
    // with an icon.
    bool IconTarget(const engine::Camera& cam, engine::Vector3& target) const;
    // Logs, once for this coin, that it had nowhere to fly to.
    void WarnNoTarget(const char* what);
    void Arrive();

    engine::RoutineHandle flight_;
    bool warnedNoTarget_ = false;
};

}  // namespace game
