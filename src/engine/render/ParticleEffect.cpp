/*
 * Runs the emission clock and the life of each particle. Simulate ages and moves the live
 * particles, removes the dead, then lets EmitOver create new ones through EmitOne. Stopping,
 * clearing and simulating all finish in NotifyIfStopped, which compares the real state with
 * reportedPlaying_ to decide whether onStopped is due. Play and Emit set that flag; OnDisable
 * clears it silently.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// A cycle shorter than this is taken as this long, so a zero duration cannot spin the emitter.
constexpr float kShortestCycle = 0.001f;
}  // namespace

void ParticleEffect::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    for (ParticleEffect* e : GetComponentsInChildren<ParticleEffect>()) e->PlaySelf();
}

void ParticleEffect::Stop(bool withChildren, StopBehavior behavior) {
    if (!withChildren) {
        StopSelf(behavior);
        return;
    }
    for (ParticleEffect* e : GetComponentsInChildren<ParticleEffect>(true)) e->StopSelf(behavior);
}

void ParticleEffect::Clear(bool withChildren) {
    if (!withChildren) {
        ClearSelf();
        return;
    }
    for (ParticleEffect* e : GetComponentsInChildren<ParticleEffect>(true)) e->ClearSelf();
}

void ParticleEffect::PlaySelf() {
    if (!enabled() || !object().activeInHierarchy() || emitting_) return;
    emitting_ = true;
    // Resetting the clock lets bursts at time 0 fire again, and dropping the carry keeps an
    // earlier run from adding a particle to this one.
    time_ = 0;
    rateCarry_ = 0;
    reportedPlaying_ = true;
}

void ParticleEffect::StopSelf(StopBehavior behavior) {
    emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
    // After a plain StopEmitting with live particles this does nothing yet; Simulate repeats the
    // check as they die.
    NotifyIfStopped();
}

void ParticleEffect::ClearSelf() {
    particles_.clear();
    NotifyIfStopped();
}

void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
    // Particles emitted by hand also owe an onStopped when the last one dies. If none are alive,
    // nothing is owed.
    if (!particles_.empty()) reportedPlaying_ = true;
}

void ParticleEffect::OnEnable() {
    RenderSystem::Of(engine()).Join(*this, RenderSystem::Kind::Particles);
    if (playOnAwake) PlaySelf();
}

void ParticleEffect::OnDisable() {
    if (RenderSystem* s = RenderSystem::Find(engine())) s->Leave(*this);
    emitting_ = false;
    particles_.clear();
    reportedPlaying_ = false;
}

void ParticleEffect::OnUpdate() {
    Simulate(engine().time().deltaTime);
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    Vector3 gravity = Physics::gravity() * gravityModifier;
    // Local particles store velocity in the object's axes, so world gravity is turned into those
    // axes to keep pulling the same way in the world.
    if (simulationSpace == SimulationSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity is updated first, so the position step already uses this frame's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Emitting after the move means new particles are first shown at their starting point with age
    // 0. Removing the dead beforehand frees room under maxParticles.
    if (emitting_) EmitOver(dt);
    NotifyIfStopped();
}

// Splits dt at cycle ends. With a looping duration of 5, time 4.9 and dt 0.3, it takes a step of
// 0.1, resets to 0, then takes one of 0.2. Steps cover [t0, t1), so a burst on the border between
// two frames fires in the later one only.
void ParticleEffect::EmitOver(float dt) {
    const float cycle = std::max(duration, kShortestCycle);
    // Rounding can leave a sliver of a frame after a cycle ends on the frame; it is dropped
    // rather than starting the next cycle (and its bursts) a frame early.
    constexpr float kSliver = 1e-6f;
    float remaining = dt;
    while (remaining > kSliver && emitting_) {
        const float t0 = time_;
        const float step = std::min(remaining, cycle - t0);
        const float t1 = t0 + step;
        const bool cycleEnds = t1 >= cycle;

        // At 10 per second and 0.016 s frames the carry grows by 0.16; the seventh frame reaches
        // 1.12, emits one and keeps 0.12.
        rateCarry_ += std::max(emissionRate, 0.0f) * step;
        const int due = Mathf::TruncateToInt(rateCarry_);
        rateCarry_ -= static_cast<float>(due);
        for (int i = 0; i < due; ++i) EmitOne();
        // A burst at the very end of a one-shot cycle still fires; when looping it belongs to
        // the start of the next cycle instead.
        for (const Burst& b : bursts)
            if (b.time >= t0 && (b.time < t1 || (cycleEnds && !loop && b.time <= cycle)))
                for (int i = 0; i < b.count; ++i) EmitOne();

        remaining -= step;
        time_ = t1;
        if (cycleEnds) {
            if (loop)
                time_ = 0;
            else
                emitting_ = false;
        }
    }
}

void ParticleEffect::EmitOne() {
    // A dropped particle is not made up for later, since the carry has already been reduced.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vector3 localPos, localDir;
    if (shape == Shape::Sphere) {
        localPos = Random::insideUnitSphere() * shapeRadius;
        localDir = localPos.normalized();
        // With shapeRadius 0 the start point is the centre and gives no direction, so a random one
        // is used.
        if (localDir == Vector3::zero()) localDir = Random::rotation() * Vector3::forward();
    } else {
        // Spread over the disc by area, and over the cone's solid angle.
        const float around = Random::Range(0.0f, 2.0f * Mathf::PI);
        // The square root evens out the density: a random 0.25 gives half the radius, and that
        // inner disc holds a quarter of the area.
        const float r = std::sqrt(Random::value()) * shapeRadius;
        localPos = {std::cos(around) * r, std::sin(around) * r, 0.0f};
        const float cosMax = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
        const float cosTilt = Random::Range(cosMax, 1.0f);
        // The clamp stops rounding from passing a negative number to the square root.
        const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
        const float heading = Random::Range(0.0f, 2.0f * Mathf::PI);
        localDir = {std::cos(heading) * sinTilt, std::sin(heading) * sinTilt, cosTilt};
    }
    Particle p;
    p.color = startColor;
    p.size = startSize;
    p.lifetime = startLifetime;
    if (simulationSpace == SimulationSpace::Local) {
        p.position = localPos;
        p.velocity = localDir * startSpeed;
    } else {
        // World particles take the object's pose once, here; moving the object later does not
        // affect them.
        const Quaternion rotation = transform().rotation();
        p.position = transform().position() + rotation * localPos;
        p.velocity = rotation * localDir * startSpeed;
    }
    particles_.push_back(p);
}

void ParticleEffect::NotifyIfStopped() {
    if (!reportedPlaying_ || isPlaying()) return;
    // Cleared before the call, so a handler that plays the effect again keeps its new flag.
    reportedPlaying_ = false;
    onStopped.Invoke();
}

}  // namespace engine
