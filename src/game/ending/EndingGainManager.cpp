/*
 * Works out the payout once and keeps it in gainAmount, which both ways of paying read later.
 * SetGain only shows and announces the amount; no money moves until Pay or PayWithCoins runs.
 */
#include "game/ending/EndingGainManager.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "game/economy/MoneyManager.h"
#include "game/ending/EndingEvents.h"
#include "game/framework/UnitConversion.h"

namespace game {

void EndingGainManager::SetGain() {
    const int value = playerEvolutionUnitData->Value();
    const float boost = moneyBoostUpgrade->Value();
    // Resolved before gainAmount is written, so a missing label leaves the previous payout.
    engine::TextLabel& label = *cashGainText;
    // A value of 255 with boost 1.5 gives 382.5, paid as 382.
    const float product = static_cast<float>(value) * boost;
    gainAmount = engine::Mathf::TruncateToInt(product);
    label.SetText(UnitConversion::PriceText('+', gainAmount));
    char line[96];
    std::snprintf(line, sizeof line, "EndingGainManager: payout %d (value %d x boost %g)",
                  gainAmount, value, static_cast<double>(boost));
    engine::Log::Info(line);
    const EndingEvents::Payout payout{value, boost, gainAmount};
    EndingEvents::payout().Invoke(payout);
}

void EndingGainManager::Pay() {
    MoneyManager::Instance().AddMoney(gainAmount, /*isBonus=*/false, /*updateUI=*/true);
}

void EndingGainManager::PayWithCoins() {
    if (CoinBurst* burst = coinBurst.get()) {
        burst->Burst(gainAmount);
        // Without this return the amount would be credited twice.
        return;
    }
    Pay();
}

}  // namespace game
