/*
 * Play clears building_ around each frame, so a scene load, runner placement, state entry or track
 * end marks one build, whereas ending_, set when the ending starts, holds until BeginLevel and
 * keeps frames unsteady meanwhile.
 */
#include "app/bot/SteadyFrames.h"

#include "game/ending/EndingEvents.h"

namespace app {

SteadyFrames::SteadyFrames(engine::Engine& engine) : engine_(engine) {
    loaded_.Listen(engine_.sceneLoaded(), [this](engine::Scene&) { building_ = true; });
    placed_.Listen(game::RunEvents::runnerPlaced(),
                   [this](const game::RunEvents::RunnerPlaced&) { building_ = true; });
    entered_.Listen(game::FlowEvents::stateEntered(),
                    [this](const game::FlowEvents::StateEntered&) { building_ = true; });
    ended_.Listen(game::RunEvents::trackEnded(),
                  [this](const game::RunEvents::TrackEnded&) { building_ = true; });
    endingStarted_.Listen(game::EndingEvents::endingStarted(), [this] { ending_ = true; });
}

}  // namespace app
