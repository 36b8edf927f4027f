/*
 * Forwards run, ending and economy events to the log as lines carrying the level number. The
 * expected order is BeginLevel, then loading, then StartLevel, with started_ telling the two
 * phases apart. Before StartLevel a placed track and a drawn key are remembered, while other run
 * and ending moments are dropped; money lines ignore the phase. The gate count gathered on the way
 * goes into the track-end line and the closing line of the level.
 */
#include "app/bot/GameEventAdapter.h"

#include <string>

#include "game/run/Gate.h"
#include "game/run/Ragdoll.h"

namespace app {

using game::EndingEvents;
using game::RunEvents;

// The callbacks capture this, so the adapter has to stay at one address for as long as its
// Listening members are subscribed.
GameEventAdapter::GameEventAdapter(AutoplayEvents& events) : events_(events) {
    placed_.Listen(RunEvents::runnerPlaced(),
                   [this](const RunEvents::RunnerPlaced& e) { OnRunnerPlaced(e); });
    gate_.Listen(RunEvents::gateTaken(), [this](const RunEvents::GateTaken& e) { OnGate(e); });
    obstacle_.Listen(RunEvents::obstacleHit(),
                     [this](const RunEvents::ObstacleHit& e) { OnObstacle(e); });
    pickup_.Listen(RunEvents::pickupTaken(),
                   [this](const RunEvents::PickupTaken& e) { OnPickup(e); });
    stage_.Listen(RunEvents::stageChanged(),
                  [this](const RunEvents::StageChanged& e) { OnStage(e); });
    end_.Listen(RunEvents::trackEnded(), [this](const RunEvents::TrackEnded& e) { OnTrackEnd(e); });
    money_.Listen(game::EconomyEvents::moneyChanged(),
                  [this](const game::EconomyEvents::MoneyChanged& e) { OnMoney(e); });
    endingStarted_.Listen(EndingEvents::endingStarted(),
                          [this] { ReportEndingMoment("ending_start"); });
    dogDown_.Listen(EndingEvents::dogDown(), [this] { ReportEndingMoment("dog_down"); });
    payout_.Listen(EndingEvents::payout(), [this](const EndingEvents::Payout& e) { OnPayout(e); });
    collectible_.Listen(EndingEvents::collectibleDrawn(),
                        [this](const EndingEvents::CollectibleDrawn& e) { OnCollectible(e); });
    unboxing_.Listen(EndingEvents::unboxing(), [this] { ReportEndingMoment("unboxing"); });
    failed_.Listen(RunEvents::runFailed(),
                   [this](const RunEvents::RunFailed& e) { OnRunFailed(e); });
}

// Clearing started_ closes the gate that the handlers check first. The player and a kept track are
// not touched here: StartLevel looks up the player afresh and consumes the track.
void GameEventAdapter::BeginLevel(int level) {
    level_ = level;
    started_ = false;
    trackEnded_ = false;
    gatesTaken_ = 0;
    obstaclesHit_ = 0;
    drawnKey_.clear();
}

// engine_ has to be set before ReportTrack runs, since the gate count is taken through it. The
// kept track is dropped after its report, so a second StartLevel can't print it again.
void GameEventAdapter::StartLevel(engine::Engine& engine) {
    engine_ = &engine;
    started_ = true;
    player_ = engine.FindObjectOfType<game::Player>();
    if (const engine::SplinePath* track = placedTrack_.get()) ReportTrack(*track);
    placedTrack_ = nullptr;
}

// Read live at each call, so the number follows the player's asset. Both the player and its asset
// have to exist; otherwise the result is empty, which is different from a value of 0.
std::optional<int> GameEventAdapter::value() const {
    if (game::Player* p = player_.get())
        if (game::IntScriptableData* v = p->playerEvolutionUnitData.get()) return v->Value();
    return std::nullopt;
}

// An empty value is written as 0, so the line alone can't tell a missing player from one whose
// value is 0.
void GameEventAdapter::EndLevel(std::string_view reason) const {
    events_.EndLevel(reason,
                     {{"level", level_}, {"gates", gatesTaken_}, {"value", value().value_or(0)}});
}

// A placing without a track is ignored. Before StartLevel a later placing replaces the kept one,
// so one track line follows; after StartLevel each placing is reported at once.
void GameEventAdapter::OnRunnerPlaced(const RunEvents::RunnerPlaced& placed) {
    if (!placed.track) return;
    if (!started_) {
        placedTrack_ = placed.track;
        return;
    }
    ReportTrack(*placed.track);
}

void GameEventAdapter::ReportTrack(const engine::SplinePath& track) {
    // Only the runner's placing announces a track, so the player is there; it is found here
    // when the level put it on the track after StartLevel.
    if (!player_ && engine_) player_ = engine_->FindObjectOfType<game::Player>();
    // Without an engine the count falls back to 0. The size is widened to int64_t below because
    // the event field takes a signed number.
    const size_t gates = engine_ ? engine_->FindObjectsOfType<game::Gate>().size() : 0;
    events_.Report("track", {{"level", level_},
                             {"length", track.length()},
                             {"player", true},
                             {"gates", static_cast<int64_t>(gates)}});
}

std::string_view GameEventAdapter::OperationName(
    game::EvolutionUnitManager::evolutionUnitAction action) {
    using Action = game::EvolutionUnitManager::evolutionUnitAction;
    switch (action) {
        case Action::ADD:
            return "add";
        case Action::REMOVE:
            return "remove";
        case Action::MULTIPLY:
            return "multiply";
        case Action::DIVIDE:
            return "divide";
    }
    // Reached when the stored action is outside the four listed, so a bad value still gives a
    // readable line.
    return "unknown";
}

std::string_view GameEventAdapter::SideName(float lateral) {
    // The limits themselves belong to the centre: -0.5 and 0.5 give "centre", while -0.6 gives
    // "left" and 0.6 gives "right".
    return lateral < -0.5f ? "left" : lateral > 0.5f ? "right" : "centre";
}

std::string_view GameEventAdapter::PickupName(game::DataCollectible::CollectibleType type) {
    using Type = game::DataCollectible::CollectibleType;
    switch (type) {
        case Type::DATA:
            return "data";
        case Type::VIRUS:
            return "virus";
    }
    return "unknown";
}

void GameEventAdapter::OnGate(const RunEvents::GateTaken& gate) {
    if (!started_) return;
    // Counted before reporting, so the first gate of a level sees 1 in the last argument and asks
    // for the picture; the second sees 2 and does not.
    ++gatesTaken_;
    events_.Report("gate",
                   {{"level", level_},
                    {"op", OperationName(gate.action)},
                    {"amount", gate.amount},
                    {"side", SideName(gate.lateral)},
                    {"value", gate.value}},
                   gatesTaken_ == 1);
}

void GameEventAdapter::OnObstacle(const RunEvents::ObstacleHit& hit) {
    if (!started_) return;
    ++obstaclesHit_;
    events_.Report("obstacle",
                   {{"level", level_},
                    {"value", hit.value},
                    {"malus", hit.malus},
                    {"side", SideName(hit.lateral)}},
                   obstaclesHit_ == 1);
}

void GameEventAdapter::OnPickup(const RunEvents::PickupTaken& pickup) {
    if (!started_) return;
    events_.Report(
        "pickup",
        {{"level", level_}, {"type", PickupName(pickup.type)}, {"side", SideName(pickup.lateral)}});
}

void GameEventAdapter::OnStage(const RunEvents::StageChanged& stage) {
    // A negative from marks a stage shown with no stage before it. For example, from -1 to index 0
    // is logged without a picture, and from 0 to index 1 is logged with one.
    if (!started_) return;
    // The first stage shown at a level's start is no change worth a picture.
    const bool change = stage.from >= 0;
    events_.Report("stage",
                   {{"level", level_},
                    {"index", stage.index},
                    {"name", stage.name},
                    {"from", stage.from},
                    {"value", stage.value}},
                   change);
}

void GameEventAdapter::OnTrackEnd(const RunEvents::TrackEnded& end) {
    // trackEnded_ lets a repeated announcement pass silently, so a level logs one track end until
    // BeginLevel clears the mark.
    if (!started_ || trackEnded_) return;
    trackEnded_ = true;
    events_.Report("track_end", {{"level", level_}, {"gates", gatesTaken_}, {"value", end.value}},
                   true);
}

void GameEventAdapter::OnRunFailed(const RunEvents::RunFailed& failed) {
    if (!started_) return;
    // Looked up at the moment of failing, so the flag shows the ragdoll's state just then. A scene
    // without a ragdoll reports false, the same as one that is switched off.
    const game::Ragdoll* ragdoll = engine_ ? engine_->FindObjectOfType<game::Ragdoll>() : nullptr;
    events_.Report("fail",
                   {{"level", level_},
                    {"value", failed.value},
                    {"side", SideName(failed.lateral)},
                    {"percent", failed.percent},
                    {"ragdoll", ragdoll && ragdoll->IsEnabled()}},
                   true);
}

void GameEventAdapter::ReportEndingMoment(std::string_view kind) {
    if (!started_) return;
    events_.Report(kind, {{"level", level_}}, true);
}

void GameEventAdapter::OnPayout(const EndingEvents::Payout& payout) {
    if (!started_) return;
    events_.Report("payout",
                   {{"level", level_},
                    {"value", payout.value},
                    {"boost", payout.boost},
                    {"amount", payout.amount}},
                   true);
}

void GameEventAdapter::OnCollectible(const EndingEvents::CollectibleDrawn& drawn) {
    // Kept even before the level starts: the answer to the sell-or-keep screen needs it.
    drawnKey_.assign(drawn.key);
    if (!started_) return;
    events_.Report("collectible",
                   {{"level", level_},
                    {"name", drawn.name},
                    {"key", drawn.key},
                    {"starting_unit", drawn.startingUnit},
                    {"end_unit", drawn.endUnit}},
                   true);
}

// Neither this call nor OnMoney checks started_, so both can write a line between levels, stamped
// with the last level begun.
void GameEventAdapter::ReportKeptOrSold(bool kept, int price) {
    events_.Report(kept ? "kept" : "sold", {{"level", level_}, {"price", price}});
}

void GameEventAdapter::OnMoney(const game::EconomyEvents::MoneyChanged& change) {
    events_.Report("money", {{"level", level_},
                             {"money", change.money},
                             {"change", change.change},
                             {"spent", change.spent}});
}

}  // namespace app
