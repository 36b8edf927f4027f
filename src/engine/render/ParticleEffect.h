// A particle system: emits particles over time and in bursts, moves them each frame with the
// frame's scaled time and lets them die at the end of their lifetime. The renderer draws
// particles() as coloured, camera-facing squares.
//
// States: stopped -> Play -> emitting -> (Stop, or the end of a non-looping duration) -> not
// emitting while live particles finish -> stopped. isPlaying stays true until the last particle
// is gone; that moment fires onStopped, once. Stopping with StopEmittingAndClear (or Clear once
// emission is over) removes the particles, so the effect stops, and onStopped fires, at once.
//
// The simulation runs in the component's update, so it pauses with the time scale and while the
// component is disabled. Disabling it (or deactivating its object) drops the particles and the
// playback without firing onStopped; playOnAwake plays again when it is next enabled.
// Every draw comes from engine::Random, so a seeded run repeats exactly.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;  // units per second, in the simulation space
    Color color;
    float size = 1;
    float age = 0;       // seconds since emission
    float lifetime = 1;  // it dies when its age reaches this
};

class ParticleEffect : public Component {
public:
    enum class SimulationSpace : uint8_t {
        Local,  // particles move with the object: positions are in its local space
        World,  // particles stay where they were emitted: positions are world positions
    };
    enum class StopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };
    // Where particles start and which way they go, around the object's +z axis.
    enum class Shape : uint8_t {
        Sphere,  // from inside a sphere of `shapeRadius`, outwards
        Cone,    // from a disc of `shapeRadius` across z, within `shapeAngle` of +z
    };
    struct Burst {
        float time = 0;  // seconds into each cycle
        int count = 0;
    };

    // --- Authored settings ---
    float duration = 5;  // one cycle, in seconds
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float gravityModifier = 0;  // times the world's gravity, (0, -9.81, 0)
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float emissionRate = 10;  // particles per second while emitting
    std::vector<Burst> bursts;
    int maxParticles = 1000;  // emission beyond this many live particles is dropped
    Shape shape = Shape::Cone;
    float shapeAngle = 25;  // degrees
    float shapeRadius = 1;

    // Invoked when the effect has fully stopped: no longer emitting and no particle left.
    ActionList<> onStopped;

    // --- Playback ---
    // Starts emitting from the beginning of the cycle; live particles stay. An effect that is
    // already emitting goes on undisturbed. Effects on inactive objects or disabled are skipped.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Removes the live particles; emission (if any) goes on.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, whether or not the effect is playing.
    void Emit(int count);

    // Emitting, or particles still alive.
    [[nodiscard]] bool isPlaying() const { return emitting_ || !particles_.empty(); }
    [[nodiscard]] bool isEmitting() const { return emitting_; }
    [[nodiscard]] bool isStopped() const { return !isPlaying(); }
    // Seconds into the current cycle.
    [[nodiscard]] float time() const { return time_; }
    [[nodiscard]] std::span<const Particle> particles() const { return particles_; }
    [[nodiscard]] size_t particleCount() const { return particles_.size(); }

    // Advances the simulation by dt seconds (the update does this with the scaled frame time).
    void Simulate(float dt);

    // Also joins and leaves the render registry (RenderSystem).
    void OnEnable() final;
    void OnDisable() final;
    void OnUpdate() override;

private:
    void PlaySelf();
    void StopSelf(StopBehavior behavior);
    void ClearSelf();
    void EmitOver(float dt);
    void EmitOne();
    void NotifyIfStopped();

    std::vector<Particle> particles_;
    float time_ = 0;
    float rateCarry_ = 0;  // fraction of a particle owed by the emission rate
    bool emitting_ = false;
    bool reportedPlaying_ = false;  // onStopped is owed when this turns false
};

}  // namespace engine
