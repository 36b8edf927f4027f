/*
 * Turns gate events into short signed texts and passes them to the shared text pool. Listening
 * follows the enabled state, and since the callback captures this, OnDisable has to stop it.
 */
#include "game/presentation/GateTextFeedback.h"

#include <algorithm>
#include <string>

#include "game/framework/UnitConversion.h"
#include "game/presentation/TextFeedbackPool.h"

namespace game {

void GateTextFeedback::OnEnable() {
    listener_.Listen(RunEvents::gateTaken(),
                     [this](const RunEvents::GateTaken& gate) { OnGateTaken(gate); });
}

void GateTextFeedback::OnDisable() {
    listener_.Stop();
}

std::string_view GateTextFeedback::GateText(const RunEvents::GateTaken& gate, char (&buffer)[32]) {
    using A = EvolutionUnitManager::evolutionUnitAction;
    char sign = '+';
    switch (gate.action) {
        case A::ADD:
            sign = '+';
            break;
        case A::REMOVE:
            sign = '-';
            break;
        case A::MULTIPLY:
            sign = 'x';
            break;
        case A::DIVIDE:
            sign = '/';
            break;
    }
    // A few characters: the short-string buffer holds them, nothing is allocated.
    const std::string number = UnitConversion::ConvertNumber(static_cast<float>(gate.amount));
    buffer[0] = sign;
    // One place is kept for the sign, so at most 31 characters of the number are copied and a
    // longer one is cut. With ADD and "10", n is 2 and the view covers 3 characters, "+10", with
    // no terminator after them.
    const size_t n = std::min(number.size(), sizeof buffer - 1);
    std::copy_n(number.data(), n, buffer + 1);
    return {buffer, n + 1};
}

void GateTextFeedback::OnGateTaken(const RunEvents::GateTaken& gate) {
    // The text is a view into this buffer, so the buffer has to live until the spawn call returns.
    char buffer[32];
    const std::string_view text = GateText(gate, buffer);
    const engine::Transform& point = spawnPoint ? spawnPoint->transform() : transform();
    engine::Transform* parent = textParent ? &textParent->transform() : nullptr;
    TextFeedbackPool::Instance().SpawnTextFeedback(point.position(), text, parent);
}

}  // namespace game
