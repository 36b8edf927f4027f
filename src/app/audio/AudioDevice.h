// AudioDevice: the machine's sound output through SDL2's audio, fed by a SoundMixer from SDL's
// audio thread (in the browser build, Web Audio: src/app/web/WebAudioDevice.cpp). A machine without
// one (no sound card, a CI container, SDL_AUDIODRIVER=dummy, SDL unable to start its audio) has no
// device: Open says so by returning nullptr and nothing else, no log line and nothing on stderr,
// because a silent game is a normal way to run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace app {

class SoundMixer;

class AudioDevice {
public:
    // Opens the default output for mono floats at `sampleRate` (SDL converts to what the
    // hardware takes) and starts pulling `mixer`, which must outlive the device. nullptr when
    // there is no device to play on.
    [[nodiscard]] static std::unique_ptr<AudioDevice> Open(SoundMixer& mixer, int sampleRate);
    // Stops the pulling (SDL's thread is done with the mixer when this returns) and closes the
    // device and SDL's audio.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // SDL's name of the driver playing ("pulseaudio", "alsa", ...).
    [[nodiscard]] const std::string& driver() const { return driver_; }

private:
    AudioDevice() = default;

    uint32_t id_ = 0;
    std::string driver_;
};

}  // namespace app
