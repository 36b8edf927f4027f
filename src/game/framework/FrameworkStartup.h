// The framework's start-up hooks, registered with the engine by the application (once): before
// the splash screen the payload-free event handlers are forgotten; before the first scene loads
// every Blackboard's value assets are loaded; after the first scene's objects were created the
// save store forgets which values registered with it.
#pragma once

namespace game {

// Registers the hooks with engine::StartupHooks; later calls do nothing.
void RegisterFrameworkStartupHooks();

}  // namespace game
