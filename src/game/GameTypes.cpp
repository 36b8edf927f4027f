#include "game/GameTypes.h"

#include "game/economy/CoinTypes.h"
#include "game/economy/EconomyTypes.h"
#include "game/economy/UpgradeTypes.h"
#include "game/ending/EndingSequenceTypes.h"
#include "game/ending/EndingTypes.h"
#include "game/ending/ShelterTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "game/levels/LevelLoadingTypes.h"
#include "game/levels/LevelsTypes.h"
#include "game/levels/StateMachineTypes.h"
#include "game/levels/TransitionTypes.h"
#include "game/presentation/FeedbackTypes.h"
#include "game/presentation/PresentationTypes.h"
#include "game/run/MovementTypes.h"
#include "game/run/RunTypes.h"
#include "game/utils/UtilsTypes.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
    // Once per registry: registering a type again would replace descriptions that loaded
    // content already points at.
    if (registry.Find("EvolutionUnitManager")) return;
    // Each subsystem adds its registration call here; the framework's come first.
    RegisterFrameworkTypes(registry);
    RegisterRunTypes(registry);
    RegisterMovementTypes(registry);
    RegisterLevelsTypes(registry);
    RegisterLevelLoadingTypes(registry);
    RegisterStateMachineTypes(registry);
    RegisterTransitionTypes(registry);
    RegisterUtilsTypes(registry);
    RegisterEconomyTypes(registry);
    RegisterPresentationTypes(registry);
    RegisterEndingTypes(registry);
    RegisterEndingSequenceTypes(registry);
    RegisterUpgradeTypes(registry);
    RegisterCoinTypes(registry);
    RegisterFeedbackTypes(registry);
    RegisterShelterTypes(registry);
}

}  // namespace game
