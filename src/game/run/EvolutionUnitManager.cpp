/*
 * Applies a change to the shared value, then plays the feedback with the value already settled. An
 * obstacle hit takes the same path with minus a tenth of the value.
 */
#include "game/run/EvolutionUnitManager.h"

#include "engine/input/Haptics.h"
#include "game/economy/MoneyParticleManager.h"
#include "game/presentation/HitFXCanvas.h"
#include "game/run/CalendarTextVisual.h"
#include "game/run/EvolutionUnitTag.h"

namespace game {

namespace {
constexpr float kFlashSeconds = 0.4f;
}

void EvolutionUnitManager::UpdateEvolutionUnit(int amount, engine::Color effectColor) {
    IntScriptableData& value = *playerEvolutionUnitData;
    // The feedback gets the amount asked for, not the change left after the limit: with a value of
    // 3 and an amount of -5, subscribers see -2 and then 0, and the popup still gets -5.
    value.Add(amount);
    // Subscribers see the negative value first, then the 0: two assignments on purpose.
    if (!canBeNegative && value.Value() < 0) value.SetValue(0);

    HitFXCanvas::Instance().TemporaryHit(effectColor, kFlashSeconds);
    if (amount >= 1)
        CalendarTextVisual::Instance().TogglePositive();
    else
        CalendarTextVisual::Instance().ToggleNegative();
    engine::Haptics::Medium();
    EvolutionUnitTag::Instance().PriceChangeAnimation(amount);
    MoneyParticleManager::Instance()->Popup(amount);
}

void EvolutionUnitManager::ObstacleHit(engine::Color effectColor) {
    // |tenth| <= 2^31 / 10, so negating it cannot overflow.
    UpdateEvolutionUnit(-TenthOf(playerEvolutionUnitData->Value()), effectColor);
}

// The cast drops the fraction, so values from -9 to 9 give 0, and an obstacle hit then plays the
// negative label with an amount of 0.
int EvolutionUnitManager::TenthOf(int value) noexcept {
    return static_cast<int>(static_cast<float>(value) * 0.1f);
}

}  // namespace game
