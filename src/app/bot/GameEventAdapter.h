// Turns the game's run milestones (game::RunEvents) into AutoplayEvents lines. It subscribes once,
// when made, and unsubscribes when it goes; the game announces the moments from the pieces where
// they happen, so nothing here looks over the scene frame by frame. It reports:
//
//   track      the runner was put on a level's track: its length, whether the scene has the
//              player, and the gates standing in the scene (counted once, then)
//   gate       a gate was taken: its operation, amount, side and the player's value after it
//   obstacle   the runner hit an obstacle: the value after it, its malus and side
//   pickup     the runner touched a pickup: its type ("data" / "virus") and side
//   stage      the dog changed stage: index, name and value
//   track_end  the runner reached the end of the track
//   money      the player's money changed (game::EconomyEvents): the amount saved, the change
//              asked for and whether it was a spend; at any moment, in or between levels
//
// and the ending's moments (game::EndingEvents):
//
//   ending_start  the runner set off for the ending point
//   dog_down      the dog it carried is down on the ground
//   payout        the payout was worked out: the value, the boost and the amount
//   collectible   the collectible of the run was drawn: its name, key and value range
//   unboxing      the unboxing stage started its animation
//   fail       the run failed on an obstacle: the value, the obstacle's side, how far along
//              the track (0 to 1) the runner was, and whether the scene's ragdoll is on
//
// Moments are this level's from StartLevel on; before it (while a level is being built) only the
// runner's placing is kept, and its track reported at StartLevel, after the level's start line.
// The first gate and the first obstacle hit of a level, every stage change after the first stage
// shown, the end of the track and each of the ending's moments are marked worth a screenshot.
//
// Still to come with the collection: kept or sold. Its report call is below (ReportKeptOrSold);
// it becomes a subscription once the component that sees that moment announces it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/bot/AutoplayEvents.h"
#include "engine/core/ActionList.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/track/SplinePath.h"
#include "game/economy/EconomyEvents.h"
#include "game/ending/EndingEvents.h"
#include "game/run/Player.h"
#include "game/run/RunEvents.h"

namespace app {

class GameEventAdapter {
public:
    explicit GameEventAdapter(AutoplayEvents& events);
    GameEventAdapter(const GameEventAdapter&) = delete;
    GameEventAdapter& operator=(const GameEventAdapter&) = delete;

    // A level is about to be loaded (numbered from 1 in this run): the counts and the first-gate
    // and track-end marks reset, and the game's moments wait for StartLevel.
    void BeginLevel(int level);
    // The level is loaded and its start reported: its track is reported when the runner is
    // already on it, and from now on the game's moments as they come.
    void StartLevel(engine::Engine& engine);

    // Whether the runner reached the end of the track since BeginLevel.
    [[nodiscard]] bool trackEnded() const { return trackEnded_; }
    // Gates taken, and obstacles hit, since BeginLevel.
    [[nodiscard]] int gatesTaken() const { return gatesTaken_; }
    [[nodiscard]] int obstaclesHit() const { return obstaclesHit_; }
    // The save key of the collectible drawn since BeginLevel; "" before one is.
    [[nodiscard]] const std::string& drawnKey() const { return drawnKey_; }
    // The player's value, when the level has a player with its value asset.
    [[nodiscard]] std::optional<int> value() const;
    // Ends the level in the log for `reason`, with the level, the gates taken and the value (0
    // without a player).
    void EndLevel(std::string_view reason) const;

    // The collection's kept-or-sold moment, for the subscription still to come (see above).
    void ReportKeptOrSold(bool kept, int price);

    // "left" / "centre" / "right" for an offset from the track's middle.
    [[nodiscard]] static std::string_view SideName(float lateral);
    // "data" / "virus".
    [[nodiscard]] static std::string_view PickupName(game::DataCollectible::CollectibleType type);
    // "add" / "remove" / "multiply" / "divide".
    [[nodiscard]] static std::string_view OperationName(
        game::EvolutionUnitManager::evolutionUnitAction action);

private:
    void OnRunnerPlaced(const game::RunEvents::RunnerPlaced& placed);
    void OnGate(const game::RunEvents::GateTaken& gate);
    void OnObstacle(const game::RunEvents::ObstacleHit& hit);
    void OnPickup(const game::RunEvents::PickupTaken& pickup);
    void OnStage(const game::RunEvents::StageChanged& stage);
    void OnTrackEnd(const game::RunEvents::TrackEnded& end);
    void OnMoney(const game::EconomyEvents::MoneyChanged& change);
    void OnRunFailed(const game::RunEvents::RunFailed& failed);
    void ReportTrack(const engine::SplinePath& track);
    // An ending moment without fields of its own, worth a screenshot.
    void ReportEndingMoment(std::string_view kind);
    void OnPayout(const game::EndingEvents::Payout& payout);
    void OnCollectible(const game::EndingEvents::CollectibleDrawn& drawn);

    AutoplayEvents& events_;
    engine::Engine* engine_ = nullptr;
    int level_ = 0;
    bool started_ = false;
    bool trackEnded_ = false;
    int gatesTaken_ = 0;
    int obstaclesHit_ = 0;
    std::string drawnKey_;
    engine::Ref<game::Player> player_;
    // The track the runner was put on while the level was still being built.
    engine::Ref<engine::SplinePath> placedTrack_;

    engine::Listening<const game::RunEvents::RunnerPlaced&> placed_;
    engine::Listening<const game::RunEvents::GateTaken&> gate_;
    engine::Listening<const game::RunEvents::ObstacleHit&> obstacle_;
    engine::Listening<const game::RunEvents::PickupTaken&> pickup_;
    engine::Listening<const game::RunEvents::StageChanged&> stage_;
    engine::Listening<const game::RunEvents::TrackEnded&> end_;
    engine::Listening<const game::EconomyEvents::MoneyChanged&> money_;
    engine::Listening<> endingStarted_;
    engine::Listening<> dogDown_;
    engine::Listening<const game::EndingEvents::Payout&> payout_;
    engine::Listening<const game::EndingEvents::CollectibleDrawn&> collectible_;
    engine::Listening<> unboxing_;
    engine::Listening<const game::RunEvents::RunFailed&> failed_;
};

}  // namespace app
