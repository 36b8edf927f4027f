#include "app/bot/SteadyFrames.h"

#include "game/ending/EndingEvents.h"

namespace app {

SteadyFrames::SteadyFrames(engine::Engine& engine) : engine_(engine) {
    loaded_ = engine_.sceneLoaded().AddListener([this](engine::Scene&) { building_ = true; });
    placed_ = game::RunEvents::runnerPlaced().AddListener(
        [this](const game::RunEvents::RunnerPlaced&) { building_ = true; });
    entered_ = game::FlowEvents::stateEntered().AddListener(
        [this](const game::FlowEvents::StateEntered&) { building_ = true; });
    ended_ = game::RunEvents::trackEnded().AddListener(
        [this](const game::RunEvents::TrackEnded&) { building_ = true; });
    endingStarted_ = game::EndingEvents::endingStarted().AddListener([this] { ending_ = true; });
}

SteadyFrames::~SteadyFrames() {
    game::RunEvents::runnerPlaced().RemoveListener(placed_);
    game::FlowEvents::stateEntered().RemoveListener(entered_);
    game::RunEvents::trackEnded().RemoveListener(ended_);
    game::EndingEvents::endingStarted().RemoveListener(endingStarted_);
    engine_.sceneLoaded().RemoveListener(loaded_);
}

}  // namespace app
