/*
 * Turns a signed change into a popup. Creation settles which manager is recorded, start sizes the
 * text buffers from the reaction lists, and each Popup call then rebuilds the shared popupText_
 * and restarts the fade. Reactions longer than those present at start can make the buffer grow
 * again.
 */
#include "game/economy/MoneyParticleManager.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "game/framework/UnitConversion.h"

namespace game {

namespace {
// "\n", the longest compact number ("-2147483648") and "$".
constexpr size_t kNumberRoom = 16;

size_t Longest(const std::vector<std::string>& texts) {
    size_t longest = 0;
    for (const std::string& t : texts) longest = std::max(longest, t.size());
    return longest;
}
}  // namespace

void MoneyParticleManager::OnCreate() {
    if (_instance && _instance.get() != this) {
        // Returning here keeps the first manager recorded; the whole object goes, not just this
        // component.
        engine().Destroy(object());
        return;
    }
    _instance = this;
}

void MoneyParticleManager::OnStart() {
    const size_t room =
        std::max(Longest(positiveReactions), Longest(negativeReactions)) + kNumberRoom;
    popupText_.reserve(room);
    if (engine::TextLabel* label = text.get()) label->ReserveText(room);
}

void MoneyParticleManager::Popup(int value) {
    const bool gain = value >= 1;
    const std::vector<std::string>& reactions = gain ? positiveReactions : negativeReactions;
    if (reactions.empty())
        throw engine::ArgumentOutOfRangeError(
            std::string("MoneyParticleManager on '") + object().name + "': no " +
            (gain ? "positiveReactions" : "negativeReactions") + " to pick from");
    // Both references are resolved before the label changes, so a missing one throws with the old
    // popup intact.
    engine::TextLabel& label = *text;
    engine::Animator& fade = *animator;
    label.SetColor(gain ? positiveColor : negativeColor);
    const std::string& reaction = reactions[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(reactions.size())))];
    // Assigning and appending reuse the reserved capacity.
    popupText_.assign(reaction);
    popupText_ += '\n';
    popupText_ += UnitConversion::ConvertNumber(static_cast<float>(value));
    popupText_ += '$';
    label.AssignText(popupText_);
    fade.SetTrigger(kFadeTrigger);
}

}  // namespace game
