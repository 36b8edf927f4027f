#include "app/bot/FlowEventAdapter.h"

#include "game/levels/StateTransitionManager.h"

namespace app {

FlowEventAdapter::FlowEventAdapter(AutoplayEvents& events, const GameEventAdapter& game)
    : events_(events), game_(game) {
    entered_ = game::FlowEvents::stateEntered().AddListener(
        [this](const game::FlowEvents::StateEntered& e) { OnStateEntered(e); });
}

FlowEventAdapter::~FlowEventAdapter() {
    game::FlowEvents::stateEntered().RemoveListener(entered_);
}

void FlowEventAdapter::BeginLevel(int level) {
    level_ = level;
    flowing_ = false;
    inGame_ = false;
    ending_ = false;
    failed_ = false;
}

void FlowEventAdapter::OnStateEntered(const game::FlowEvents::StateEntered& entered) {
    flowing_ = true;
    events_.Report("state", {{"name", entered.state}, {"level", level_}});
    if (entered.state == game::StatesName(game::States::InGame)) inGame_ = true;
    if (entered.state == game::StatesName(game::States::Ending)) ending_ = true;
    const bool won = entered.state == game::StatesName(game::States::Win);
    const bool lost = entered.state == game::StatesName(game::States::Fail);
    if (lost && inGame_) failed_ = true;
    if ((won || lost) && inGame_) game_.EndLevel(won ? "win" : "fail");
}

}  // namespace app
