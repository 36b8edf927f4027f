// Gate: a trigger panel on the track that adds to or takes from the player's value once, when
// the player runs through it. It shows its amount as "+12$" / "-12$" on a coloured panel; after
// the contact the panel turns to its off colour and the gate's object is deactivated.
#pragma once

#include <optional>
#include <string>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TextLabel.h"
#include "game/run/EvolutionUnitManager.h"

namespace game {

class Gate : public engine::Component {
public:
    // The lane a single gate stands in; gates stand at local x = -2.5 and 2.5.
    enum class gateSide { LEFT = 0, RIGHT = 1 };
    // A lane drawn at random (the seedable draw placement components make at creation).
    [[nodiscard]] static gateSide RandomSide();
    // Where `side` stands across a row whose lanes are `laneX` from the middle: -laneX for LEFT,
    // laneX for RIGHT; nothing for a value that is neither.
    [[nodiscard]] static std::optional<float> LaneX(gateSide side, float laneX);

    // What a gate does and how much; copied by value into the gate by its placement component.
    struct GateParameters {
        EvolutionUnitManager::evolutionUnitType _gateUnitType =
            EvolutionUnitManager::evolutionUnitType::UNIT1;
        EvolutionUnitManager::evolutionUnitAction _gateAction =
            EvolutionUnitManager::evolutionUnitAction::ADD;
        // The amount when useRange is false.
        int _evolutionUnitValue = 0;
        bool useRange = false;
        // x = lowest amount, y = bound above the highest amount (never drawn).
        engine::Vector2 _evolutionUnitRangeValue;

        // _evolutionUnitValue; or, with useRange, a uniform draw in [trunc(x), trunc(y)) (the
        // lower bound when the range is empty). Each call with useRange draws again.
        [[nodiscard]] int CalculAndGetGateValue() const;
    };

    engine::ActionList<> onTriggered;
    GateParameters _gateParameters;
    engine::Color positiveColor = engine::Color::green();
    engine::Color negativeColor = engine::Color::red();
    engine::Color offColor = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    engine::Ref<engine::SpriteRenderer> squareRenderer;
    engine::Ref<engine::TextLabel> topText;
    engine::Ref<engine::TextLabel> bottomText;
    // Contacts are ignored while false (see TemporaryDisable).
    bool isGateActive = true;
    // The amount drawn by the last UpdateVisual: the one shown and the one applied.
    int gateValue = 0;

    // Draws gateValue; ADD: positive panel and "+<compact>$"; REMOVE: negative panel and
    // "-<compact>$"; MULTIPLY and DIVIDE keep their authored look.
    void UpdateVisual();
    // Ignores contacts for 0.5 s of scaled time. For designer wiring.
    void TemporaryDisable();
    // Panel colour: positiveColor when true, else negativeColor.
    void SetSquareColor(bool positive);
    void SetTopText(std::string text);
    void SetBottomText(std::string text);

    // Redraws after the placement component's creation step, so a ranged amount is drawn
    // (and shown) once more here; this draw is the one applied.
    void OnStart() override;
    // A contact by an object tagged "Player" while active: the value change (REMOVE subtracts,
    // every other action adds), the dog stage, onTriggered, RunEvents::gateTaken, the off
    // colour, then the gate's object is deactivated for good.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine ReactivateLater();
};

}  // namespace game
