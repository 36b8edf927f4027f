// EvolutionUnitManager: the one way the run changes the player's value (the price on the tag).
// It applies the change, keeps the value from going below zero unless allowed, and plays the
// change feedback: screen flash, calendar label, haptic pulse, tag animation and popup.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/Singleton.h"

namespace game {

class EvolutionUnitManager : public Singleton<EvolutionUnitManager> {
public:
    // Gates carry a unit; there is only one, and nothing reads it.
    enum class evolutionUnitType { UNIT1 = 0 };
    enum class evolutionUnitAction { ADD = 0, REMOVE = 1, MULTIPLY = 2, DIVIDE = 3 };

    // The player's value, shared with the player, the tag and the ending.
    engine::Ref<IntScriptableData> playerEvolutionUnitData;
    // When false the value never stays below 0.
    bool canBeNegative = false;

    // In order: value += amount (32-bit wrap-around, one assignment); if negatives are not
    // allowed and the value is below 0, a second assignment of 0; flash `effectColor` for 0.4 s;
    // calendar label positive when amount >= 1, else negative; one medium haptic pulse; tag
    // animation; popup. Every step runs, also for an amount of 0. A missing value asset throws
    // NullReferenceError before anything changes; a missing popup manager throws at the last step.
    void UpdateEvolutionUnit(int amount, engine::Color effectColor);
    // Takes a tenth of the value (truncated toward zero: 9 gives 0, 1234 gives 123) through
    // UpdateEvolutionUnit.
    void ObstacleHit(engine::Color effectColor);

    // The tenth ObstacleHit takes, from the value as a 32-bit float times 0.1.
    [[nodiscard]] static int TenthOf(int value) noexcept;
};

}  // namespace game
