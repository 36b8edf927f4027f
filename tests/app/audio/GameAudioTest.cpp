// GameAudio where the machine has no sound to play on: SDL's dummy driver, a driver SDL does not
// have, or whatever this machine has. Opening is quiet (no log line, nothing on stderr), the
// clips are made all the same, and playing, the volume and mute work as no-ops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/audio/GameAudio.h"
#include "app/audio/Sound.h"
#include "engine/core/Log.h"
#include "game/DataBankFixture.h"
#include "game/presentation/PlayerSettings.h"
#include "game/presentation/PresentationEvents.h"
#include "game/run/RunEvents.h"

namespace {

// SDL_AUDIODRIVER set (or unset) for the scope, then put back.
class AudioDriverEnv {
public:
    explicit AudioDriverEnv(const char* driver) {
        if (const char* was = std::getenv(kName)) previous_ = was;
        if (driver)
            ::setenv(kName, driver, 1);
        else
            ::unsetenv(kName);
    }
    ~AudioDriverEnv() {
        if (previous_)
            ::setenv(kName, previous_->c_str(), 1);
        else
            ::unsetenv(kName);
    }
    AudioDriverEnv(const AudioDriverEnv&) = delete;
    AudioDriverEnv& operator=(const AudioDriverEnv&) = delete;

private:
    static constexpr const char* kName = "SDL_AUDIODRIVER";
    std::optional<std::string> previous_;
};

TEST(GameAudioTest, WithoutADeviceOpeningIsSilentAndPlayingIsNothing) {
    struct Case {
        const char* driver;
        // Whatever this machine has may be a real device; the others never are.
        bool mayHaveDevice;
    };
    for (const Case c :
         {Case{"dummy", false}, Case{"no-such-driver", false}, Case{nullptr, true}}) {
        SCOPED_TRACE(c.driver ? c.driver : "unset");
        AudioDriverEnv env(c.driver);
        engine::LogCapture log;
        testing::internal::CaptureStderr();
        std::unique_ptr<app::GameAudio> audio = app::GameAudio::Open();
        ASSERT_NE(audio, nullptr);
        if (!c.mayHaveDevice) {
            EXPECT_FALSE(audio->hasDevice());
        }
        for (size_t i = 0; i < app::kSoundCount; ++i) {
            EXPECT_FALSE(audio->clip(static_cast<app::Sound>(i)).empty());
            audio->Play(static_cast<app::Sound>(i));
        }
        game::RunEvents::gateTaken().Invoke({});
        game::PresentationEvents::buttonPressed().Invoke();
        audio->SetVolume(0.3f);
        audio->SetMuted(true);
        EXPECT_FLOAT_EQ(audio->volume(), 0.3f);
        EXPECT_TRUE(audio->muted());
        audio.reset();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
    }
}

}  // namespace

namespace {

using GameAudioFollowTest = testing_support::DataBankTest;

// The player's volume and the pause reach the mix, however the machine's sound is.
TEST_F(GameAudioFollowTest, TheVolumeIsThePlayersAndAPauseSilencesTheMix) {
    AudioDriverEnv driver("dummy");
    game::PlayerSettings::SetVolume(30);
    auto audio = app::GameAudio::Open();
    EXPECT_FLOAT_EQ(audio->volume(), 1.0f) << "nothing followed yet";
    audio->FollowThePlayer();
    EXPECT_FLOAT_EQ(audio->volume(), 0.3f);
    game::PlayerSettings::SetVolume(70);
    EXPECT_FLOAT_EQ(audio->volume(), 0.7f);
    game::PresentationEvents::paused().Invoke(true);
    EXPECT_TRUE(audio->muted());
    game::PresentationEvents::paused().Invoke(false);
    EXPECT_FALSE(audio->muted());
    audio.reset();
    game::PresentationEvents::paused().Invoke(true);  // heard by nobody once the audio is gone
}

}  // namespace
