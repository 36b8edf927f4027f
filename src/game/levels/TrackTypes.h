// Registers the types a level's track is authored with (LevelTrack, TrackKit, the layout and its
// rows) with a type registry, with the codecs that check a layout as it loads.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterTrackTypes(engine::TypeRegistry& registry);

}  // namespace game
