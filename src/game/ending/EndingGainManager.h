// EndingGainManager: the payout of the ending screen: the player's value at the end of the run
// times the money-boost upgrade, shown as "+", the compact amount and "$", and credited as money.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/CoinBurst.h"
#include "game/framework/FloatScriptableData.h"
#include "game/framework/IntScriptableData.h"

namespace game {

class EndingGainManager : public engine::Component {
public:
    // Shows the payout.
    engine::Ref<engine::TextLabel> cashGainText;
    // The player's value at the end of the run.
    engine::Ref<IntScriptableData> playerEvolutionUnitData;
    // The money-boost multiplier (the money-boost upgrade's value).
    engine::Ref<FloatScriptableData> moneyBoostUpgrade;
    // The payout of the last SetGain; Pay credits it.
    int gainAmount = 0;
    // Pays with coins flying to the money counter (PayWithCoins); empty: pays at once.
    engine::Ref<CoinBurst> coinBurst;

    // gainAmount := value x boost (in single precision) truncated toward zero, saturating at
    // the int range's ends; cashGainText := "+" + compact(gainAmount) + "$". The payout is
    // logged and announced as EndingEvents::payout. Throws NullReferenceError for a missing
    // value, boost or label (gainAmount is then left as it was).
    void SetGain();
    // Credits gainAmount as money, every call (SetGain first, or it credits a stale amount).
    void Pay();
    // Credits gainAmount through coinBurst: saved at once, the money label climbing as the
    // coins arrive. Without a burst, the same as Pay.
    void PayWithCoins();
};

}  // namespace game
