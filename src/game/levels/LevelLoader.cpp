/*
 * Swaps the level being played and keeps the bank's saved number and the shared levelID in step.
 * SetLevel passes the shared number to LoadLevel(int), which stores it in the bank, and
 * LoadLevel() then builds whatever sub-level the bank calls current. NextLevel and PreviousLevel
 * only move the number, so a build needs a SetLevel after them.
 */
#include "game/levels/LevelLoader.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/levels/EventHandler.h"
#include "game/levels/Level.h"

namespace game {

void LevelLoader::OnCreate() {
    // A target the platform paces presentation by; the headless and test loops step as told.
    engine::Time::SetTargetFrameRate(60);
    LevelsBank& bank = *levelsBank;
    // The bank is initialised before its number is read and published.
    bank.Init();
    levelID->SetValue(bank.CurrentLevelID());
    UpdateLevelDisplay();
}

void LevelLoader::UpdateLevelDisplay() {
    const std::string text = "Level " + std::to_string(engine::Mathf::WrapAdd(levelID->Value(), 1));
    for (const auto& label : _currentLevelTexts) label->SetText(text);
}

void LevelLoader::SetLevel() {
    LoadLevel(levelID->Value());
}

void LevelLoader::LoadLevel(int id) {
    if (forceLoadLevel) id = forcedLevelID;
    levelsBank->SetCurrentLevelID(id);
    LoadLevel();
}

void LevelLoader::LoadLevel() {
    // Nothing to destroy on the first load, or when the old instance is already gone.
    if (LevelData* last = lastLevelData.get())
        if (engine::SceneObject* previous = last->levelInstance.get()) engine().Destroy(*previous);
    UpdateLevelDisplay();

    LevelsBank& bank = *levelsBank;
    LevelData& data = bank.GetCurrentSubLevel();
    lastLevelData = &data;
    engine::Prefab& levelTemplate = *data.levelTemplate;
    engine::SceneObject& instance = engine().Instantiate(levelTemplate, &transform());
    // The next load finds this instance through lastLevelData and destroys it.
    data.levelInstance = &instance;
    bank.UpdateSubLevelsState();

    Level& level = engine::Require(instance.GetComponent<Level>(), "Level on the level template");
    level.Init(&data, &bank.GetCurrentChapter());
    EventHandler::Instance().Event_LevelStarted(levelID->Value());
}

void LevelLoader::NextLevel() {
    LevelsBank& bank = *levelsBank;
    bank.SetCurrentLevelID(engine::Mathf::WrapAdd(bank.CurrentLevelID(), 1));
    // Publishes what the bank now holds, not a separately computed number.
    levelID->SetValue(bank.CurrentLevelID());
}

void LevelLoader::PreviousLevel() {
    LevelsBank& bank = *levelsBank;
    bank.SetCurrentLevelID(engine::Mathf::WrapAdd(bank.CurrentLevelID(), -1));
    levelID->SetValue(bank.CurrentLevelID());
    UpdateLevelDisplay();
}

int LevelLoader::GetLevelNumber() const {
    return levelID->Value();
}

}  // namespace game
