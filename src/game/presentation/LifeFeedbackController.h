// LifeFeedbackController: a life bar. A change moves the fast fill at once and the delayed fill
// behind it a moment later, blinks the fill's colour, punches the background and, for a loss,
// pops a damage number from a pool under the bar. The numbers go back to their pool when the
// bar hides.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/presentation/ObjectPoolRef.h"

namespace game {

class LifeFeedbackController : public engine::Component {
public:
    engine::Ref<ObjectPoolRef> damageFeedbackPoolRef;
    // Damage numbers appear here, as its children.
    engine::Ref<engine::SceneObject> damageFeedbackPoint;
    // Punched on every change.
    engine::Ref<engine::SceneObject> barBG;
    // The fast fill: its right anchor is the life fraction.
    engine::Ref<engine::RectTransform> fillImageRect;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::RectTransform> delayedFillImageRect;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::TextLabel> lifeText;
    engine::Color lifeBarColor = engine::Color::green();
    engine::Color blinkColor = engine::Color::white();
    float blinkDuration = 0.3f;
    // Anchor units per second: 5 crosses the whole bar in 0.2 s.
    float decrementSpeed = 5;
    float delayedFillDelay = 0.5f;

    // The life shown last.
    int _lastCurrentLife = 0;

    static constexpr float kPunch = 0.2f;
    static constexpr float kPunchSeconds = 0.3f;
    static constexpr float kFadeSeconds = 0.2f;

    // Clears the bar's group (alpha 0).
    void OnCreate() override;

    // The number without animation; the fills stay as they are.
    void Init(int currentLife);
    // Animates the bar to `percentage` (0 to 1) of its width and shows currentLife; a life
    // lower than the one shown last pops a damage number of the difference.
    void SetLife(float percentage, int currentLife);
    void Show();
    // Fades out after `delay` seconds, then returns the damage numbers.
    void Hide(float delay);
    // Returns every child of damageFeedbackPoint to the damage numbers' pool.
    void DeSpawnDamageFB();

private:
    void WriteLife(int currentLife);
    engine::ObjectPool& DamagePool() const;
    engine::Transform& DamagePoint() const;
};

}  // namespace game
