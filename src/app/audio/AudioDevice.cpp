#include "app/audio/AudioDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>

#include "app/audio/SoundMixer.h"

namespace app {

namespace {

void Pull(void* mixer, Uint8* stream, int bytes) {
    static_cast<SoundMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream),
                                         bytes / static_cast<int>(sizeof(float)));
}

void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports a machine without a sound card on stderr by itself, a dozen lines of its
// configuration's errors, whoever asked. SDL loads the library at run time; while this lives, the
// same library (once in the process) has a handler that says nothing, so SDL's looking for a
// device is quiet. The handler is ALSA's default again afterwards: errors of a device that plays
// are real and go on stderr as ALSA writes them. A machine without ALSA has nothing to quiet.
class QuietAlsa {
public:
    QuietAlsa() {
        alsa_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa_) return;
        set_ = reinterpret_cast<SetHandler>(dlsym(alsa_, "snd_lib_error_set_handler"));
        if (set_) set_(&IgnoreAlsa);
    }
    ~QuietAlsa() {
        if (set_) set_(nullptr);    // back to ALSA's own
        if (alsa_) dlclose(alsa_);  // SDL holds the library itself while it uses it
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* alsa_ = nullptr;
    SetHandler set_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(SoundMixer& mixer, int sampleRate) {
    const QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    const char* driver = SDL_GetCurrentAudioDriver();
    // SDL's dummy driver accepts every device and plays to nowhere; a thread pulling mixes for
    // nobody is no device.
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    // About 10 ms at 48 kHz: short enough that a gate sounds with its flash.
    want.samples = 512;
    want.callback = &Pull;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->id_ = id;
    device->driver_ = driver;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace app
