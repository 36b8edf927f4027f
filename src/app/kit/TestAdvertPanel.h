// The full-screen test advert of the stand-in publisher kit: a dark panel over everything (its
// own canvas, sorting order 1000) that swallows every press meant for the game below, with the
// advert's title and placement, a countdown, and a "Close" button that shows once the advert has
// been up for `advertSeconds` of real time. The game's time scale is 0 while an advert shows, so
// the panel counts the engine's real time and animates nothing in scaled time.
//
// The kit builds the panel once per engine, in the scene that survives loads, and shows and
// hides it: the opened callback runs from the panel's first frame on screen, the closed one from
// the Close button's click (through the engine's pointer events, as a finger presses it).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/TextLabel.h"

namespace app {

class TestAdvertPanel : public engine::Component {
public:
    static constexpr int kSortingOrder = 1000;

    // Builds a hidden panel in `engine`'s persistent scene.
    static TestAdvertPanel& Build(engine::Engine& engine);

    // Run on the first frame the panel is on screen, and when Close is pressed.
    std::function<void()> onOpened;
    std::function<void()> onClosed;

    // Puts the panel up with its title and placement; Close shows after `advertSeconds` of real
    // time. Ignored while it is already up.
    void Show(std::string_view title, std::string_view placement, float advertSeconds);
    // Takes the panel down (the Close button's click), then runs onClosed.
    void Close();
    [[nodiscard]] bool showing() const { return object().activeSelf(); }
    // Whether the Close button is up now (the advert shows and its time is over), and the button
    // then (nullptr otherwise): what a player, or the bot, taps. Cheap: no search.
    [[nodiscard]] bool closeButtonShowing() const {
        const engine::SceneObject* close = closeButton_.get();
        return showing() && close && close->activeSelf();
    }
    [[nodiscard]] engine::SceneObject* closeButton() const {
        return closeButtonShowing() ? closeButton_.get() : nullptr;
    }

    void OnUpdate() override;

    // The Close button's click handler.
    class CloseButton : public engine::Component, public engine::IPointerClickHandler {
    public:
        engine::Ref<TestAdvertPanel> panel;
        void OnPointerClick(const engine::PointerEventData&) override;
    };

private:
    void ShowCountdown(int seconds);

    engine::Ref<engine::TextLabel> title_, placement_, countdown_;
    engine::Ref<engine::SceneObject> closeButton_;
    float advertSeconds_ = 3;
    bool opened_ = false;
    double openedAt_ = 0;  // realtimeSinceStartup on the first frame shown
    int countdownShown_ = -1;
};

}  // namespace app
