// Turns the game's own signals into AutoplayEvents lines. The game can't know the app, so this
// listens from the outside: after every frame it looks over the loaded scene and adds a listener
// to each game piece it hasn't seen yet (every gate's onTriggered, the player's onEvolve, the
// main follower's onEndReached), and reports:
//
//   track      a follower is on a track: its length, whether the scene has the player, and the
//              gates standing in the scene
//   gate       a gate was taken: its operation, amount, side and the player's value after it
//   stage      the dog changed stage: index, name and value
//   track_end  the runner reached the end of the track
//
// The first gate of a level, every stage change after the first stage shown and the end of the
// track are marked worth a screenshot.
//
// Still to come with the game's ending and economy: payout, collectible, kept or sold, money.
// Their report calls are below (ReportPayout, ...); their adapters subscribe in Watch, next to
// the gates, once the components they listen to exist.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bot/AutoplayEvents.h"
#include "engine/core/ActionList.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/track/SplineFollower.h"
#include "game/run/Gate.h"
#include "game/run/Player.h"

namespace app {

class GameEventAdapter {
public:
    explicit GameEventAdapter(AutoplayEvents& events) : events_(events) {}
    // Takes its listeners off the pieces still alive.
    ~GameEventAdapter();
    GameEventAdapter(const GameEventAdapter&) = delete;
    GameEventAdapter& operator=(const GameEventAdapter&) = delete;

    // A level begins (numbered from 1 in this run): the first-gate and track-end marks reset.
    void BeginLevel(int level);
    // Listens to the pieces of the loaded scene it hasn't seen; call after every frame.
    void Watch(engine::Engine& engine);

    // Whether the main follower reached the end of the track since BeginLevel.
    [[nodiscard]] bool trackEnded() const { return trackEnded_; }
    // Gates taken since BeginLevel.
    [[nodiscard]] int gatesTaken() const { return gatesTaken_; }
    // The player's value, when the scene has a player with its value asset.
    [[nodiscard]] std::optional<int> value() const;

    // The economy's moments, for the adapters still to come.
    void ReportPayout(int amount, int total);
    void ReportCollectible(std::string_view name);
    void ReportKeptOrSold(bool kept, int price);
    void ReportMoney(int total);

    // "add" / "remove" / "multiply" / "divide".
    [[nodiscard]] static std::string_view OperationName(
        game::EvolutionUnitManager::evolutionUnitAction action);

private:
    // A listener added to one of a piece's action lists (valid while the piece lives).
    struct Listening {
        engine::Ref<engine::Object> target;
        engine::ActionList<>* list;
        engine::ActionList<>::ListenerId id;
    };

    void OnGate(const engine::Ref<game::Gate>& gate);
    void OnStage();
    void OnTrackEnd();
    bool Seen(const engine::Object* o) const;

    AutoplayEvents& events_;
    int level_ = 0;
    bool trackEnded_ = false;
    int gatesTaken_ = 0;
    engine::Ref<game::Player> player_;
    engine::Ref<engine::SplineFollower> follower_;
    std::vector<Listening> listening_;
};

}  // namespace app
