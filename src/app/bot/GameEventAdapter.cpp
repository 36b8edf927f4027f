#include "app/bot/GameEventAdapter.h"

#include <algorithm>

#include "app/session/GameHooks.h"

namespace app {

GameEventAdapter::~GameEventAdapter() {
    for (auto& l : listening_)
        if (l.target) l.list->RemoveListener(l.id);
}

void GameEventAdapter::BeginLevel(int level) {
    level_ = level;
    trackEnded_ = false;
    gatesTaken_ = 0;
}

std::optional<int> GameEventAdapter::value() const {
    if (game::Player* p = player_.get())
        if (game::IntScriptableData* v = p->playerEvolutionUnitData.get()) return v->Value();
    return std::nullopt;
}

bool GameEventAdapter::Seen(const engine::Object* o) const {
    return std::any_of(listening_.begin(), listening_.end(),
                       [o](const auto& l) { return l.target.get() == o; });
}

void GameEventAdapter::Watch(engine::Engine& engine) {
    std::erase_if(listening_, [](const auto& l) { return !l.target; });

    auto* player = engine.FindObjectOfType<game::Player>();
    if (player && !Seen(player)) {
        player_ = player;
        listening_.push_back(
            {player, &player->onEvolve, player->onEvolve.AddListener([this] { OnStage(); })});
    }
    const std::vector<game::Gate*> gates = engine.FindObjectsOfType<game::Gate>();
    for (game::Gate* gate : gates) {
        if (Seen(gate)) continue;
        engine::Ref<game::Gate> ref = gate;
        listening_.push_back({gate, &gate->onTriggered,
                              gate->onTriggered.AddListener([this, ref] { OnGate(ref); })});
    }
    engine::SplineFollower* follower = MainFollower(engine);
    if (follower && follower->path() && !Seen(follower)) {
        follower_ = follower;
        listening_.push_back({follower, &follower->onEndReached,
                              follower->onEndReached.AddListener([this] { OnTrackEnd(); })});
        const engine::SplinePath* path = follower->path();
        events_.Report("track", {{"level", level_},
                                 {"length", path ? path->length() : 0.0f},
                                 {"player", player != nullptr},
                                 {"gates", static_cast<int64_t>(gates.size())}});
    }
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
    return "unknown";
}

void GameEventAdapter::OnGate(const engine::Ref<game::Gate>& ref) {
    const game::Gate* gate = ref.get();
    if (!gate) return;
    ++gatesTaken_;
    // Which side of the track: the sign of the gate's offset from the path, when there is one.
    std::string side = "centre";
    if (const engine::SplineFollower* f = follower_.get(); f && f->path()) {
        const engine::Vector3 at = gate->transform().position();
        const engine::SplineSample s = f->path()->Evaluate(f->path()->Project(at));
        const float lateral = engine::Vector3::Dot(at - s.position, s.right());
        side = lateral < -0.5f ? "left" : lateral > 0.5f ? "right" : "centre";
    }
    const std::optional<int> v = value();
    events_.Report("gate",
                   {{"level", level_},
                    {"op", OperationName(gate->_gateParameters._gateAction)},
                    {"amount", gate->gateValue},
                    {"side", side},
                    {"value", v.value_or(0)}},
                   gatesTaken_ == 1);
}

void GameEventAdapter::OnStage() {
    const game::Player* p = player_.get();
    if (!p) return;
    const game::ObjectData* stage = p->currentObjectData.get();
    // The first stage shown at a level's start is no change worth a picture.
    const bool change = p->oldObjectIndex >= 0;
    events_.Report("stage",
                   {{"level", level_},
                    {"index", p->currentObjectIndex},
                    {"name", stage ? stage->name : std::string()},
                    {"from", p->oldObjectIndex},
                    {"value", value().value_or(0)}},
                   change);
}

void GameEventAdapter::OnTrackEnd() {
    if (trackEnded_) return;
    trackEnded_ = true;
    events_.Report("track_end",
                   {{"level", level_}, {"gates", gatesTaken_}, {"value", value().value_or(0)}},
                   true);
}

void GameEventAdapter::ReportPayout(int amount, int total) {
    events_.Report("payout", {{"level", level_}, {"amount", amount}, {"money", total}}, true);
}

void GameEventAdapter::ReportCollectible(std::string_view name) {
    events_.Report("collectible", {{"level", level_}, {"name", name}}, true);
}

void GameEventAdapter::ReportKeptOrSold(bool kept, int price) {
    events_.Report(kept ? "kept" : "sold", {{"level", level_}, {"price", price}});
}

void GameEventAdapter::ReportMoney(int total) {
    events_.Report("money", {{"level", level_}, {"money", total}});
}

}  // namespace app
