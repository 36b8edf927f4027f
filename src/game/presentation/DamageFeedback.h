// DamageFeedback: one pooled damage number ("30" under the life bar): it pops, rises and fades,
// then stays where it is, invisible, until whoever took it from the pool returns it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"

namespace game {

class DamageFeedback : public engine::Component {
public:
    engine::Ref<engine::TextLabel> numberText;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    static constexpr float kPunch = 0.2f;
    static constexpr float kPunchSeconds = 0.2f;
    static constexpr float kRise = 0.2f;
    static constexpr float kRiseSeconds = 0.8f;
    static constexpr float kFadeDelay = 0.5f;
    static constexpr float kFadeSeconds = 0.3f;

    void OnCreate() override;

    // numberText := value in decimal digits; back to the local origin at scale 1, then a punch
    // of the scale and a rise of kRise while the group shows and, after kFadeDelay, fades out.
    void Spawn(int value);
    // A number from `pool` under `point` showing `value`, or nullptr when the pool is at its
    // capacity (it says so). Throws NullReferenceError when the pool's template has no
    // DamageFeedback.
    static DamageFeedback* SpawnFrom(engine::ObjectPool& pool, engine::Transform& point, int value);
};

}  // namespace game
