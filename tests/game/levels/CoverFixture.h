// The transition cover as the level tests build it: a TransitionScreenManager on a canvas with a
// child "Cover" whose ClipPlayer holds "In" (kCoverIn s) and "Out" (kCoverOut s), named by its
// TransitionScreen; and a journal of the cover's announcements.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/core/ActionList.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/levels/TransitionEvents.h"
#include "game/levels/TransitionScreen.h"
#include "game/levels/TransitionScreenManager.h"

namespace testing_support {

inline constexpr float kCoverIn = 0.5f, kCoverOut = 0.75f;

struct BuiltCover {
    engine::SceneObject* root = nullptr;
    engine::SceneObject* cover = nullptr;
    game::TransitionScreen* screen = nullptr;
    game::TransitionScreenManager* manager = nullptr;
};

// The objects are made together, as a template's are, so what `setup` sets on the manager is
// in place when its creation step runs.
inline BuiltCover BuildCover(engine::Engine& e,
                             const std::function<void(const BuiltCover&)>& setup = {}) {
    engine::Engine::CreationScope scope(e);
    BuiltCover built;
    built.root = &e.CreateObject("Transitions");
    built.root->AddComponent<engine::Canvas>();
    built.manager = &built.root->AddComponent<game::TransitionScreenManager>();
    built.cover = &e.CreateObject("Cover", &built.root->transform());
    built.cover->AddComponent<engine::ClipPlayer>().clips = {{.name = "In", .length = kCoverIn},
                                                             {.name = "Out", .length = kCoverOut}};
    built.screen = &built.cover->AddComponent<game::TransitionScreen>();
    built.screen->inAnimClip = "In";
    built.screen->outAnimClip = "Out";
    if (setup) setup(built);
    return built;
}

// Counts TransitionEvents::covered and uncovered, noting each in `journal` when given one, from
// its construction to its destruction.
class CoverJournal {
public:
    int covered = 0, uncovered = 0;

    explicit CoverJournal(std::vector<std::string>* journal = nullptr) {
        coveredId_ = game::TransitionEvents::covered().AddListener([this, journal] {
            ++covered;
            if (journal) journal->push_back("covered");
        });
        uncoveredId_ = game::TransitionEvents::uncovered().AddListener([this, journal] {
            ++uncovered;
            if (journal) journal->push_back("uncovered");
        });
    }
    ~CoverJournal() {
        game::TransitionEvents::covered().RemoveListener(coveredId_);
        game::TransitionEvents::uncovered().RemoveListener(uncoveredId_);
    }
    CoverJournal(const CoverJournal&) = delete;
    CoverJournal& operator=(const CoverJournal&) = delete;

private:
    engine::ActionList<>::ListenerId coveredId_ = 0, uncoveredId_ = 0;
};

}  // namespace testing_support
