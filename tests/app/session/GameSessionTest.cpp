// The session's publisher kit: installed behind the game while the session lasts, gone with it,
// and a kit that can't open its file stops the command before the game starts.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "ScratchDir.h"
#include "app/session/GameSession.h"
#include "engine/core/Component.h"
#include "game/levels/Pondrel.h"

namespace {

using testing_support::ScratchDir;

// The game saying something as it goes, as a level does when it is torn down.
class SaysFailedOnDestroy : public engine::Component {
public:
    void OnDestroy() override { game::Pondrel::Instance().DefaultAnalytics().LevelFailed(); }
};

app::KitSettings WritingTo(const std::string& path) {
    app::KitSettings kit;
    kit.analyticsPath = path;
    return kit;
}

int CountLines(const std::string& path, const std::string& event) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.find("\"event\":\"" + event + "\"") != std::string::npos;
    return n;
}

TEST(GameSession, ItsKitIsInstalledWhileItLastsAndHearsNothingOfTheShutdown) {
    ScratchDir content, files;
    const std::string path = files.File("a.jsonl");
    {
        std::unique_ptr<app::GameSession> session = app::GameSession::Load(content.path().string());
        ASSERT_TRUE(session);
        ASSERT_TRUE(session->OpenSave("", "test"));
        ASSERT_TRUE(session->StartKit(WritingTo(path), "test"));
        ASSERT_NE(session->kit(), nullptr);
        EXPECT_EQ(game::Pondrel::Installed(), session->kit());
        engine::Engine& e = session->engine();
        e.SetBuildList({{"level", [](engine::Engine& engine) {
                             engine.CreateObject("Level").AddComponent<SaysFailedOnDestroy>();
                         }}});
        e.Boot(0);
        e.Step(1.0f / 60);
        game::Pondrel::Instance().DefaultAnalytics().LevelStarted(0);
    }
    EXPECT_EQ(game::Pondrel::Installed(), nullptr);
    EXPECT_EQ(CountLines(path, "SessionStarted"), 1);
    EXPECT_EQ(CountLines(path, "LevelStarted"), 1);
    EXPECT_EQ(CountLines(path, "LevelFailed"), 0) << "the shutdown reached the kit";
    // What the game says afterwards goes nowhere (and touches nothing freed).
    game::Pondrel::Instance().DefaultAnalytics().LevelCompleted();
    EXPECT_EQ(CountLines(path, "LevelCompleted"), 0);
}

TEST(GameSession, AKitThatCantWriteItsFileStopsTheCommand) {
    ScratchDir content, files;
    std::ofstream(files.File("plain")) << "a file, not a folder";
    std::unique_ptr<app::GameSession> session = app::GameSession::Load(content.path().string());
    ASSERT_TRUE(session);
    testing::internal::CaptureStderr();
    const bool started = session->StartKit(WritingTo(files.File("plain/a.jsonl")), "autoplay");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(started);
    EXPECT_EQ(session->kit(), nullptr);
    EXPECT_EQ(game::Pondrel::Installed(), nullptr);
    EXPECT_NE(err.find("pupline autoplay: cannot write the analytics file " +
                       files.File("plain/a.jsonl") + ": "),
              std::string::npos)
        << err;
}

}  // namespace
