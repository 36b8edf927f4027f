// Registers every type content may name (the game's, and the demo's until the game has its own
// scenes) with the global type registry, once per process.
#pragma once

namespace app {

void RegisterAppTypes();

}  // namespace app
