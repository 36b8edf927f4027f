/*
 * Builds the texts up front and then recycles them through a stack of free entries.
 * SpawnTextFeedback pops an entry, moves it to the spawn point and calls Init, which shows the
 * text and plays its clip; Despawn hides it and pushes it back through BackInPool. Entries are Ref
 * handles, so one whose object is gone tests as empty and is dropped.
 */
#include "game/presentation/TextFeedbackPool.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace game {

namespace {
// Room kept in each label, so texts written during play don't allocate.
constexpr size_t kTextRoom = 24;
}  // namespace

void TextFeedback::OnCreate() {
    clip_ = GetComponent<engine::ClipPlayer>();
    // Bound now, while the pool is built: binding on the first pop would allocate mid-race.
    if (clip_) clip_->Bind();
    if (moneyText) moneyText->ReserveText(kTextRoom);
    object().SetActive(false);
}

void TextFeedback::Init(std::string_view text) {
    engine::Require(moneyText.get(), "TextFeedback.moneyText").AssignText(text);
    object().SetActive(true);
    engine::Require(clip_.get(), "a ClipPlayer beside the TextFeedback").Play();
}

void TextFeedback::Despawn() {
    object().SetActive(false);
    TextFeedbackPool::Instance().BackInPool(*this);
}

void TextFeedbackPool::OnCreate() {
    engine::Prefab& prefab =
        engine::Require(textFeedbackPrefab.get(), "TextFeedbackPool.textFeedbackPrefab");
    // A negative poolSize would turn into a huge size_t, so it counts as 0 here; the loop below
    // then adds nothing.
    inactiveTextFeedbackList.reserve(static_cast<size_t>(std::max(poolSize, 0)));
    for (int i = 0; i < poolSize; ++i) {
        engine::SceneObject& copy = engine().Instantiate(prefab, &transform());
        auto* text = copy.GetComponent<TextFeedback>();
        if (!text)
            throw engine::NullReferenceError("TextFeedbackPool: the template '" + prefab.name +
                                             "' has no TextFeedback");
        inactiveTextFeedbackList.emplace_back(text);
    }
}

TextFeedback* TextFeedbackPool::SpawnTextFeedback(engine::Vector3 pos, std::string_view text,
                                                  engine::Transform* parent) {
    // A text destroyed with the object it was shown under has left the pool.
    while (!inactiveTextFeedbackList.empty() && !inactiveTextFeedbackList.back())
        inactiveTextFeedbackList.pop_back();
    if (inactiveTextFeedbackList.empty()) {
        if (!warnedFull_)
            engine::Log::Warning("TextFeedbackPool: all " + std::to_string(poolSize) +
                                 " texts are in use; '" + std::string(text) +
                                 "' is not shown. Raise poolSize, or check that the pop clip "
                                 "calls Despawn at its end");
        warnedFull_ = true;
        return nullptr;
    }
    // The raw pointer is taken before pop_back, which destroys the Ref it came from.
    TextFeedback* feedback = inactiveTextFeedbackList.back().get();
    inactiveTextFeedbackList.pop_back();
    engine::Transform& t = feedback->transform();
    // The world position is set after the parent changes, so it holds under the new parent.
    t.SetParent(parent, true);
    t.SetPosition(pos);
    feedback->Init(text);
    return feedback;
}

// Searches the whole stack before pushing, at a cost that grows with the number of free texts.
// Without this, a second Despawn would list one text twice and two spawns would share it.
void TextFeedbackPool::BackInPool(TextFeedback& textFeedback) {
    const engine::Ref<TextFeedback> ref(&textFeedback);
    if (std::find(inactiveTextFeedbackList.begin(), inactiveTextFeedbackList.end(), ref) !=
        inactiveTextFeedbackList.end())
        return;
    inactiveTextFeedbackList.push_back(ref);
    warnedFull_ = false;
}

}  // namespace game
