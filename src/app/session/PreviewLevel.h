// A stand-in level built in code from engine parts only: a track with rails, a runner with its
// dog and value tag, pairs of gates with labels, coins, a burst of particles, a trail and a HUD.
// It shows what the renderer does without any game content (`pupline screenshot --preview`)
// and is the scene the render benchmark draws (about a hundred meshes, labels and a UI).
#pragma once

#include "engine/core/Engine.h"

namespace app {

// Builds the level into the engine's active scene (call it from a scene description's build).
void BuildPreviewLevel(engine::Engine& engine);

}  // namespace app
