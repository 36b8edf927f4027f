// Registers every type content may name (the engine's and the game's) with the global type
// registry, once per process.
#pragma once

namespace app {

void RegisterAppTypes();

}  // namespace app
