/*
 * Settles a gate's amount when it is drawn and applies that same amount on contact. UpdateVisual
 * stores the amount in gateValue, and OnTriggerEnter reads it back instead of drawing again, so
 * the label and the effect agree even for a ranged gate.
 */
#include "game/run/Gate.h"

#include <cstdint>
#include <string>

#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "game/framework/UnitConversion.h"
#include "game/run/Player.h"
#include "game/run/RunEvents.h"

namespace game {

Gate::gateSide Gate::RandomSide() {
    // The integer upper bound is exclusive, so this gives 0 or 1, the values of LEFT and RIGHT.
    return static_cast<gateSide>(engine::Random::Range(0, 2));
}

std::optional<float> Gate::LaneX(gateSide side, float laneX) {
    switch (side) {
        case gateSide::LEFT:
            return -laneX;
        case gateSide::RIGHT:
            return laneX;
    }
    // Reached when the enum holds a number that is neither side; the caller decides how to report
    // it.
    return std::nullopt;
}

namespace {

constexpr float kDisableSeconds = 0.5f;

// -v in 32-bit wrap-around arithmetic (a REMOVE gate of INT_MIN stays INT_MIN).
int WrapNegate(int v) {
    // Unsigned subtraction wraps by definition, whereas negating INT_MIN as a signed int is
    // undefined. For 5 it gives 4294967291, which converts to -5.
    return static_cast<int>(0u - static_cast<std::uint32_t>(v));
}

}  // namespace

int Gate::GateParameters::CalculAndGetGateValue() const {
    // A range of (2.9, 6.2) truncates to 2 and 6, so the draw gives 2, 3, 4 or 5.
    if (!useRange) return _evolutionUnitValue;
    // An authored bound beyond the int range (or NaN) saturates.
    return engine::Random::Range(engine::Mathf::TruncateToInt(_evolutionUnitRangeValue.x),
                                 engine::Mathf::TruncateToInt(_evolutionUnitRangeValue.y));
}

void Gate::UpdateVisual() {
    using Action = EvolutionUnitManager::evolutionUnitAction;
    gateValue = _gateParameters.CalculAndGetGateValue();
    switch (_gateParameters._gateAction) {
        case Action::ADD:
            SetSquareColor(true);
            SetTopText(UnitConversion::PriceText('+', gateValue));
            break;
        case Action::REMOVE:
            SetSquareColor(false);
            SetTopText(UnitConversion::PriceText('-', gateValue));
            break;
        case Action::MULTIPLY:
        case Action::DIVIDE:
            break;
    }
}

void Gate::TemporaryDisable() {
    isGateActive = false;
    StartRoutine(ReactivateLater());
}

engine::Routine Gate::ReactivateLater() {
    co_await engine::WaitSeconds(kDisableSeconds);
    isGateActive = true;
}

void Gate::SetSquareColor(bool positive) {
    squareRenderer->color = positive ? positiveColor : negativeColor;
}

void Gate::SetTopText(std::string text) {
    topText->SetText(std::move(text));
}

void Gate::SetBottomText(std::string text) {
    bottomText->SetText(std::move(text));
}

void Gate::OnStart() {
    UpdateVisual();
}

void Gate::OnTriggerEnter(engine::Collider& other) {
    if (!other.object().CompareTag(kPlayerTag) || !isGateActive) return;
    int amount = gateValue;
    engine::Color colour = positiveColor;
    if (_gateParameters._gateAction == EvolutionUnitManager::evolutionUnitAction::REMOVE) {
        amount = WrapNegate(gateValue);
        colour = negativeColor;
    }
    EvolutionUnitManager::Instance().UpdateEvolutionUnit(amount, colour);
    Player& player = *Player::Instance();
    player.SetObject(true);
    onTriggered.Invoke();
    // Built after the update call, so it carries the player's value as read afterwards. The amount
    // stays unnegated: a REMOVE gate of 5 passes -5 to the manager but reports 5 with its action.
    const RunEvents::GateTaken taken{_gateParameters._gateAction, gateValue,
                                     player.LateralOnTrack(transform().position()),
                                     player.GetplayerEvolutionUnitDataValue()};
    RunEvents::gateTaken().Invoke(taken);
    squareRenderer->color = offColor;
    // Comes last, once listeners have run; isGateActive is still true here, so deactivating the
    // object is what ends further contacts.
    object().SetActive(false);
}

}  // namespace game
