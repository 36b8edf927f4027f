// Turns the game's state changes (game::FlowEvents) into AutoplayEvents lines, and tells the
// runner where a level is: started (the game entered InGame) and over (Win or Fail entered, which
// ends the level in the log with the gates taken and the value). It subscribes once, when made,
// and unsubscribes when it goes.
//
//   state       a state became current: its name, the level
//   race_start  the game entered its in-game state for the first time this level: the
//               player's starting value (when the level has a player)
//   cover       the transition cover closed over the view ("covered", its middle action runs
//               next) or lifted from it ("uncovered")
#pragma once

#include "app/bot/AutoplayEvents.h"
#include "app/bot/GameEventAdapter.h"
#include "engine/core/ActionList.h"
#include "game/levels/state_machine/FlowEvents.h"

namespace app {

class FlowEventAdapter {
public:
    // `game` gives the gates taken and the value at a level's end.
    FlowEventAdapter(AutoplayEvents& events, const GameEventAdapter& game);
    FlowEventAdapter(const FlowEventAdapter&) = delete;
    FlowEventAdapter& operator=(const FlowEventAdapter&) = delete;

    // A level is about to be loaded (numbered from 1 in this run).
    void BeginLevel(int level);

    // Whether the game has run its states since BeginLevel: its flow, not the runner, then
    // decides when the level starts and ends.
    [[nodiscard]] bool flowing() const { return flowing_; }
    // Whether the game entered its in-game state since BeginLevel.
    [[nodiscard]] bool inGame() const { return inGame_; }
    // Whether the game is in its ending state (its screen waits for a press).
    [[nodiscard]] bool ending() const { return ending_; }
    // Whether the level ended in the game's Fail state (since BeginLevel).
    [[nodiscard]] bool failed() const { return failed_; }
    // Whether the transition cover closed over the view and has not lifted since (across the
    // scene load it hides).
    [[nodiscard]] bool coverUp() const { return coverUp_; }

private:
    void OnStateEntered(const game::FlowEvents::StateEntered& entered);

    AutoplayEvents& events_;
    const GameEventAdapter& game_;
    int level_ = 0;
    bool flowing_ = false;
    bool inGame_ = false;
    bool ending_ = false;
    bool failed_ = false;
    bool coverUp_ = false;
    engine::Listening<const game::FlowEvents::StateEntered&> entered_;
    engine::Listening<> covered_, uncovered_;
};

}  // namespace app
