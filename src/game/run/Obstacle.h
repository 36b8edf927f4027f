// Obstacle: a barrier on the track. Running into it costs the player a tenth of the value and
// then a fixed malus, once; the obstacle stays where it stands, only its hit is spent.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace game {

class Obstacle : public engine::Component {
public:
    engine::ActionList<> onHit;
    // The idle animation; its float parameter "offset" is drawn at creation so obstacles don't
    // wobble in step.
    engine::Ref<engine::Animator> myAnimator;
    // Taken on a hit, on top of the tenth. Authored 0 or more.
    int unitMalus = 2;
    // The flash colour of both value changes.
    engine::Color negativeColor = engine::Color::red();
    // Armed until the first hit.
    bool isObstacleActive = true;

    // The change the malus makes: -unitMalus, with INT_MIN (which has no negation) taken as the
    // largest int, so a wrongly authored malus never overflows.
    [[nodiscard]] static int MalusChange(int malus) noexcept;

    // "offset" = a draw from [0, 2]. Throws NullReferenceError without an animator.
    void OnCreate() override;
    // A contact by an object tagged "Player" while armed: disarms, runs onHit, takes the tenth
    // (EvolutionUnitManager::ObstacleHit), then the malus, then RunEvents::obstacleHit.
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
