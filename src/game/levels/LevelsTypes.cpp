// Field names are the C++ member names, so content reads like the code.
#include "game/levels/LevelsTypes.h"

#include <string>

#include "engine/content/ContentChecks.h"
#include "game/levels/ChapterData.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelsBank.h"

namespace game {

namespace {

// What the catalogue needs and no single field can say: something to loop over once the
// authored levels are done, and no holes.
void CheckCatalogue(engine::ContentCheckContext& ctx) {
    // This pass only warns and changes nothing. It looks at the authored chapters alone, so it
    // does not depend on LevelsBank::Init having built the looped copies.
    for (LevelsBank* bank : ctx.Loaded<LevelsBank>()) {
        for (size_t i = 0; i < bank->chapters.size(); ++i)
            if (!bank->chapters[i])
                ctx.Warn(bank, "chapters", "entry " + std::to_string(i) + " is empty");
        if (!bank->HasLoopingLevel())
            ctx.Warn(
                bank, "chapters",
                "no sub-level is marked as looping (isLooped): once every authored level is "
                "played the game replays the authored levels instead; mark at least one sub-level "
                "isLooped");
    }
    // Chapters are taken from the loaded assets and not through the banks, so no possibly empty
    // bank entry has to be followed here.
    for (ChapterData* chapter : ctx.Loaded<ChapterData>()) {
        if (chapter->subLevels.empty())
            ctx.Warn(chapter, "subLevels",
                     "the chapter has no sub-levels; give it one or leave it out");
        for (size_t i = 0; i < chapter->subLevels.size(); ++i)
            if (!chapter->subLevels[i])
                ctx.Warn(chapter, "subLevels", "entry " + std::to_string(i) + " is empty");
    }
}

}  // namespace

// The strings are the names content uses, so renaming a member means changing its string and the
// content together.
void RegisterLevelsTypes(engine::TypeRegistry& r) {
    r.AddEnum<LevelState>("LevelState", {{"NotDone", LevelState::NotDone},
                                         {"Current", LevelState::Current},
                                         {"Done", LevelState::Done}});
    r.AddAsset<LevelData>("LevelData")
        .Field("isLooped", &LevelData::isLooped)
        .Field("levelTemplate", &LevelData::levelTemplate)
        .Required();
    r.AddAsset<ChapterData>("ChapterData").Field("subLevels", &ChapterData::subLevels);
    // Only the authored list is registered. The looped copies and the current indices are run-time
    // state, which Init and SetCurrentLevelID work out from that list and the saved number.
    r.AddAsset<LevelsBank>("LevelsBank").Field("chapters", &LevelsBank::chapters);
    // Registered by function pointer along with the types, so the check comes with them wherever
    // this function is called.
    engine::ContentChecks::Register("LevelsBank has a looping sub-level", &CheckCatalogue);
}

}  // namespace game
