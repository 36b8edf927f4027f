#include "app/bot/FlowEventAdapter.h"

#include "game/levels/StateTransitionManager.h"
#include "game/levels/TransitionEvents.h"

namespace app {

FlowEventAdapter::FlowEventAdapter(AutoplayEvents& events, const GameEventAdapter& game)
    : events_(events), game_(game) {
    entered_ = game::FlowEvents::stateEntered().AddListener(
        [this](const game::FlowEvents::StateEntered& e) { OnStateEntered(e); });
    covered_ = game::TransitionEvents::covered().AddListener([this] {
        events_.Report("cover", {{"state", "covered"}, {"level", level_}});
    });
    uncovered_ = game::TransitionEvents::uncovered().AddListener([this] {
        events_.Report("cover", {{"state", "uncovered"}, {"level", level_}});
    });
}

FlowEventAdapter::~FlowEventAdapter() {
    game::FlowEvents::stateEntered().RemoveListener(entered_);
    game::TransitionEvents::covered().RemoveListener(covered_);
    game::TransitionEvents::uncovered().RemoveListener(uncovered_);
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
    ending_ = entered.state == game::StatesName(game::States::Ending);
    const bool won = entered.state == game::StatesName(game::States::Win);
    const bool lost = entered.state == game::StatesName(game::States::Fail);
    if (lost && inGame_) failed_ = true;
    if ((won || lost) && inGame_) game_.EndLevel(won ? "win" : "fail");
}

}  // namespace app
