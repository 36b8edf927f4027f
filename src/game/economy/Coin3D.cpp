/*
 * Takes a coin from its throw to the money counter: it tumbles as a physics body for a random
 * time, then is moved by code to the counter's icon, shrinking or growing to its arrival scale.
 * SpawnedWithForce resets the state left from an earlier use and starts the GoToUI routine, which
 * ends in Arrive, where the amount is counted and the coin goes back to the pool. rb and moneyData
 * are used without a check, so both must be set before a throw.
 */
#include "game/economy/Coin3D.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CoinsPool.h"
#include "game/economy/EconomyEvents.h"
#include "game/presentation/HapticHandler.h"
#include "game/presentation/ItemUISetter.h"

namespace game {

using engine::Vector3;

void Coin3D::OnCreate() {
    mainCam = engine::Camera::main();
    rb = GetComponent<engine::PhysicsBody>();
    object().SetActive(false);
}

void Coin3D::SpawnedWithForce(Vector3 spawnPos, engine::Quaternion spawnRot, int amount,
                              Vector3 force, float strength, engine::SceneObject* /*parent*/) {
    // Were an earlier flight left running, two routines would move the coin and its amount would
    // be counted twice.
    StopRoutine(flight_);
    engine::Transform& t = transform();
    t.SetLocalScale(Vector3::one());
    t.SetParent(nullptr, true);
    object().SetActive(true);
    t.SetPosition(spawnPos);
    t.SetRotation(spawnRot);
    engine::PhysicsBody& body = *rb;
    body.isKinematic = false;
    body.detectCollisions = true;
    // A coin thrown again would otherwise keep the speed its last tumble ended with.
    body.velocity = Vector3::zero();
    body.angularVelocity = Vector3::zero();
    moneyAmount = amount;
    const Vector3 push = force * strength;
    body.AddForce(push, engine::ForceMode::Impulse);
    body.AddTorque(push, engine::ForceMode::Impulse);
    flight_ = StartRoutine(GoToUI());
}

bool Coin3D::inFlight() const {
    return object().activeInHierarchy() && engine().routines().IsRunning(flight_);
}

engine::Camera* Coin3D::FlightCamera() {
    engine::Camera* cam = mainCam.get();
    if (!cam || !cam->isActiveAndEnabled()) {
        cam = engine::Camera::main();
        if (cam) mainCam = cam;
    }
    return cam;
}

bool Coin3D::IconTarget(const engine::Camera& cam, Vector3& target) const {
    const MoneyData& money = *moneyData;
    const ItemUISetter* setter = money.GetItemUISetter().get();
    const engine::RectTransform* icon = setter ? setter->iconRect.get() : nullptr;
    if (!icon) return false;
    const engine::Vector2 at = icon->position();
    target = cam.ScreenToWorldPoint({at.x, at.y, kTargetDepth});
    return true;
}

void Coin3D::WarnNoTarget(const char* what) {
    // Throwing the coin again doesn't reset the flag, so a reused coin warns once and not at every
    // landing.
    if (warnedNoTarget_) return;
    warnedNoTarget_ = true;
    engine::Log::Warning("Coin3D '" + object().name + "': " + what +
                         ", so the coin lands on the counter at once");
}

engine::Routine Coin3D::GoToUI() {
    tumbleLength = engine::Random::Range(kMinTumble, kMaxTumble);
    elapsed = 0;
    while (elapsed < tumbleLength) {
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }

    engine::PhysicsBody& body = *rb;
    // Physics lets go before the routine writes the transform; otherwise both would move the coin.
    body.isKinematic = true;
    body.detectCollisions = false;
    engine::Transform& t = transform();
    startPosition = t.position();
    startUp = t.up();
    startScale = t.localScale();
    const Vector3 arrivalScale{kArrivalScale, kArrivalScale, kArrivalScale};
    float progress = 0;
    do {
        progress += engine::Time::deltaTime() * kFlightSpeed;
        engine::Camera* flightCam = FlightCamera();
        Vector3 target;
        // Camera and icon are looked up every frame, so the flight follows them as they move.
        // Breaking out still reaches Arrive, so the amount is not lost.
        if (!flightCam) {
            WarnNoTarget("no active camera to fly to");
            break;
        }
        if (!IconTarget(*flightCam, target)) {
            WarnNoTarget("its money has no counter icon to fly to");
            break;
        }
        const engine::Camera& cam = *flightCam;
        // Starts slowly and speeds up: at progress 0.5, k is about 0.29. The last step can
        // overshoot 1, and the clamp then ends the coin exactly on the target.
        const float k =
            engine::Mathf::Clamp01(1.0f - std::cos(progress * std::numbers::pi_v<float> / 2.0f));
        t.SetPosition(startPosition + (target - startPosition) * k);
        const Vector3 up = startUp + (cam.transform().forward() - startUp) * k;
        t.SetRotation(engine::Quaternion::FromToRotation(Vector3::up(), up));
        // The fourth power holds the size change back to the end: at progress 0.5 only 0.0625 of
        // it is done.
        const float p2 = progress * progress;
        t.SetLocalScale(startScale + (arrivalScale - startScale) * engine::Mathf::Clamp01(p2 * p2));
        co_await engine::NextFrame();
    } while (progress < 1.0f);

    Arrive();
}

void Coin3D::Arrive() {
    MoneyData& money = *moneyData;
    money.AddVisualValue(moneyAmount);
    // Sent after the amount is added, so listeners receive the new total.
    EconomyEvents::coinArrived().Invoke({moneyAmount, money.VisualValue()});
    object().SetActive(false);
    HapticHandler::Instance().Light();
    // Comes last, since a queued coin may be thrown again.
    CoinsPool::Instance().EnqueueCoin(*this);
}

}  // namespace game
