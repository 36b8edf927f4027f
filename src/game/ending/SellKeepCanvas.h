// SellKeepCanvas: the sell-or-keep screen that follows the unboxing. It pops in the drawn
// collectible's name, then the keep button (or, for a dog the player already owns, the owned
// button), then the sell button, then the share of players said to have found it. Keeping
// records ownership, moves the level number on and reports the level completed; selling only
// records the player's first answer.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/Singleton.h"

namespace game {

class SkinData;

class SellKeepCanvas : public Singleton<SellKeepCanvas> {
public:
    static constexpr const char* kPeopleSuffix = "% OF PEOPLE DISCOVERED THIS ITEM";

    // The collectible's name.
    engine::Ref<engine::TextLabel> nameText;
    // "N% OF PEOPLE DISCOVERED THIS ITEM", N authored on the collectible.
    engine::Ref<engine::TextLabel> fakePeopleText;
    engine::Ref<engine::SceneObject> sellButton;
    engine::Ref<engine::SceneObject> keepButton;
    // Shown instead of keepButton when the collectible is owned already; it does nothing itself.
    engine::Ref<engine::SceneObject> fakeOwnedButton;

    // Hides the three buttons and both texts' objects. Throws NullReferenceError for an empty
    // field (the ones before it are hidden).
    void OnCreate() override;

    // Fills both texts from the collectible SkinManager drew (EndingObject.Toggle runs first) and
    // starts the reveal: the name now, keep or owned at 0.4 s, sell at 0.6 s, the share at 0.8 s
    // (scaled time). A second call starts a second reveal, popping everything in again from 0.
    // Throws NullReferenceError when nothing was drawn or a text is missing.
    void StartUnboxing();
    // The reveal's steps; each activates its element and grows it from scale 0 to 1.
    engine::Routine DelayAnim1();
    void DisplayNameText();
    void DisplayFakePeopleText();
    void DisplayKeepButton();
    void DisplaySellButton();
    void DisplayFakeOwnedButton();

    // The sell answer on the drawn collectible; nothing else (no hiding, no level change).
    void SellItemChoice();
    // In order: hides the sell and keep buttons, keeps the drawn collectible, moves the level
    // number on (LevelLoader.NextLevel) and reports the level completed (EventHandler).
    void KeepItemChoice();

private:
    // A second reveal replaces the element's running pop-in, so it grows from 0 again rather
    // than being written over by the first one.
    static void PopIn(engine::SceneObject& element, engine::TweenHandle& popIn, float duration,
                      engine::Ease ease);
    static SkinData& DrawnCollectible();

    engine::TweenHandle namePop_, peoplePop_, keepPop_, sellPop_, ownedPop_;
};

}  // namespace game
