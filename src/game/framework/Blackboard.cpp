#include "game/framework/Blackboard.h"

namespace game {

void BlackboardBootstrap::Initialization() {
    for (Blackboard* board : engine::AssetLibrary::Global().FindAll<Blackboard>())
        // A copy: loading assigns values, and a handler might edit the list.
        for (engine::Ref<ScriptableData<>> data : std::vector(board->dataKeys))
            if (data) data->Load();
}

}  // namespace game
