/*
 * Turns state changes and cover moves into log lines stamped with the current level, and keeps
 * flags that show how far the level has come. BeginLevel clears the flags about the level; after
 * that, OnStateEntered advances them as states arrive. The first InGame opens the race, and a
 * later Win or Fail closes the level through the game adapter.
 */
#include "app/bot/FlowEventAdapter.h"

#include <optional>

#include "game/levels/StateTransitionManager.h"
#include "game/levels/TransitionEvents.h"

namespace app {

FlowEventAdapter::FlowEventAdapter(AutoplayEvents& events, const GameEventAdapter& game)
    : events_(events), game_(game) {
    entered_.Listen(game::FlowEvents::stateEntered(),
                    [this](const game::FlowEvents::StateEntered& e) { OnStateEntered(e); });
    covered_.Listen(game::TransitionEvents::covered(), [this] {
        coverUp_ = true;
        events_.Report("cover", {{"state", "covered"}, {"level", level_}});
    });
    uncovered_.Listen(game::TransitionEvents::uncovered(), [this] {
        coverUp_ = false;
        events_.Report("cover", {{"state", "uncovered"}, {"level", level_}});
    });
}

// coverUp_ is left out of this reset because a cover may stay closed across the load between two
// levels.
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
    if (entered.state == game::StatesName(game::States::InGame) && !inGame_) {
        inGame_ = true;
        // The state's entry set the run's starting value (the upgrade's) before this was told.
        if (const std::optional<int> value = game_.value())
            events_.Report("race_start", {{"level", level_}, {"value", *value}});
    }
    ending_ = entered.state == game::StatesName(game::States::Ending);
    const bool won = entered.state == game::StatesName(game::States::Win);
    const bool lost = entered.state == game::StatesName(game::States::Fail);
    // Without an earlier InGame in this level, a Fail neither marks failure nor ends it.
    if (lost && inGame_) failed_ = true;
    if ((won || lost) && inGame_) game_.EndLevel(won ? "win" : "fail");
}

}  // namespace app
