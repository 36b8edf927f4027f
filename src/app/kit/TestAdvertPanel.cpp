/*
 * Builds the advert once, hidden, and reuses it for each showing. Show resets the texts and the
 * countdown, then activates the root, whose active flag is the panel's only "showing" state. From
 * then on OnUpdate drives it: the first update starts the clock and reports the opening, later
 * ones count down, and when the time is over the Close button replaces the countdown. A click on
 * the button goes to Close, which hides the root and reports the closing.
 */
#include "app/kit/TestAdvertPanel.h"

#include <cmath>
#include <cstdio>

#include "app/kit/KitUi.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace app {

using kit_ui::Element;
using kit_ui::Label;

TestAdvertPanel& TestAdvertPanel::Build(engine::Engine& engine) {
    engine::Engine::CreationScope scope(engine);
    engine::SceneObject& root = kit_ui::OverlayCanvas(engine, "TestAdvert", kSortingOrder);
    auto& panel = root.AddComponent<TestAdvertPanel>();
    engine::Transform& t = root.transform();

    // Takes every press, so nothing of the game under the advert can be touched.
    Element(engine, "Backdrop", t, {0, 0}, {1, 1})
        .AddComponent<engine::Image>()
        .SetColor({0.06f, 0.06f, 0.09f, 0.97f});
    panel.title_ = &Label(engine, "Title", t, {0, 0.62f}, {1, 0.72f}, 84);
    panel.placement_ = &Label(engine, "Placement", t, {0, 0.54f}, {1, 0.61f}, 48);
    panel.placement_->SetColor({0.7f, 0.7f, 0.75f, 1});
    panel.countdown_ = &Label(engine, "Countdown", t, {0, 0.3f}, {1, 0.38f}, 48);
    // Room for "Close in " and any int ShowCountdown prints (its buffer's size), so the text
    // never grows while the game's frames run.
    panel.countdown_->ReserveText(32);

    engine::SceneObject& close = Element(engine, "Close", t, {0.5f, 0.34f}, {0.5f, 0.34f});
    close.GetComponent<engine::RectTransform>()->SetSizeDelta({420, 150});
    close.AddComponent<engine::Image>().SetColor({0.92f, 0.92f, 0.95f, 1});
    close.AddComponent<CloseButton>().panel = &panel;
    auto& closeLabel = Label(engine, "Label", close.transform(), {0, 0}, {1, 1}, 56);
    closeLabel.SetText("Close");
    closeLabel.SetColor({0.08f, 0.08f, 0.1f, 1});
    panel.closeButton_ = &close;

    // Both start hidden: the button waits for the countdown, and an inactive root is what makes
    // showing() false, without which the first Show would be ignored.
    close.SetActive(false);
    root.SetActive(false);
    return panel;
}

void TestAdvertPanel::Show(std::string_view title, std::string_view placement,
                           float advertSeconds) {
    if (showing()) return;
    title_->AssignText(title);
    placement_->AssignText(placement);
    advertSeconds_ = advertSeconds;
    opened_ = false;
    // No countdown from a duration of zero or more gives -1, so the first ShowCountdown writes its
    // text even if the last advert ended on the same number.
    countdownShown_ = -1;
    closeButton_->SetActive(false);
    countdown_->object().SetActive(true);
    ShowCountdown(static_cast<int>(std::ceil(advertSeconds)));
    object().SetActive(true);
}

void TestAdvertPanel::Close() {
    if (!showing()) return;
    // Hidden before the callback runs, so the callback sees showing() false and a new Show from it
    // isn't ignored.
    object().SetActive(false);
    if (onClosed) onClosed();
}

void TestAdvertPanel::OnUpdate() {
    const double now = engine().time().realtimeSinceStartup;
    // The clock starts here and not in Show, so a slow frame between the two takes nothing off the
    // advert's time.
    if (!opened_) {
        opened_ = true;
        openedAt_ = now;
        if (onOpened) onOpened();
    }
    const double left = advertSeconds_ - (now - openedAt_);
    if (left <= 0) {
        if (!closeButton_->activeSelf()) {
            countdown_->object().SetActive(false);
            closeButton_->SetActive(true);
        }
        return;
    }
    // Rounded up, so the text never reads 0: of 3 seconds, 2.6 left prints 3 and 0.9 left prints
    // 1.
    ShowCountdown(static_cast<int>(std::ceil(left)));
}

void TestAdvertPanel::ShowCountdown(int seconds) {
    // The text changes about once a second, so the frames between leave the label alone.
    if (seconds == countdownShown_) return;
    countdownShown_ = seconds;
    char text[32];
    std::snprintf(text, sizeof text, "Close in %d", seconds);
    countdown_->AssignText(text);
}

void TestAdvertPanel::CloseButton::OnPointerClick(const engine::PointerEventData&) {
    if (TestAdvertPanel* p = panel.get()) p->Close();
}

}  // namespace app
