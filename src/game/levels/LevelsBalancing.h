// LevelsBalancing: designer curves that map a level number to a life amount and a coin gain.
// Each maps levels 1..maxLevel onto its curve's [0, 1] and the curve's value onto a range.
#pragma once

#include "engine/core/Asset.h"
#include "engine/math/AnimationCurve.h"

namespace game {

class LevelsBalancing : public engine::Asset {
public:
    // An (x, y) pair of whole numbers: the amount at curve value 0 (x) and at 1 (y).
    struct Vector2Int {
        int x = 0;
        int y = 0;
    };

    // The level number at which the curves reach their end.
    int maxLevel = 50;
    Vector2Int lifeRange;
    engine::AnimationCurve lifeEvolution;
    Vector2Int coinsGainRange;
    engine::AnimationCurve coinsGainEvolution;

    // The range's amount for the curve at the level's place between level 1 and maxLevel (both
    // clamped to the ends); the curve's value is clamped to [0, 1] and the amount rounded to the
    // nearest whole number, halves to the even one.
    [[nodiscard]] int GetLife(int levelNumber) const;
    [[nodiscard]] int GetCoinsGain(int levelNumber) const;

private:
    [[nodiscard]] int Evaluate(int levelNumber, Vector2Int range,
                               const engine::AnimationCurve& curve) const;
};

}  // namespace game
