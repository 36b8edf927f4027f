#include "game/levels/LevelsBalancing.h"

#include "engine/math/Math.h"

namespace game {

int LevelsBalancing::GetLife(int levelNumber) const {
    return Evaluate(levelNumber, lifeRange, lifeEvolution);
}

int LevelsBalancing::GetCoinsGain(int levelNumber) const {
    return Evaluate(levelNumber, coinsGainRange, coinsGainEvolution);
}

int LevelsBalancing::Evaluate(int levelNumber, Vector2Int range,
                              const engine::AnimationCurve& curve) const {
    namespace Mathf = engine::Mathf;
    const float t =
        Mathf::InverseLerp(1.0f, static_cast<float>(maxLevel), static_cast<float>(levelNumber));
    const float c = curve.Evaluate(t);
    // Lerp clamps its fraction, so a curve that overshoots stays inside the range.
    const float v = Mathf::Lerp(static_cast<float>(range.x), static_cast<float>(range.y), c);
    // Halves go to the even neighbour; a range near the int limits saturates.
    return Mathf::RoundToInt(v);
}

}  // namespace game
