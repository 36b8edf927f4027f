// The audio device of the browser page: Web Audio pulling the game's mix. A script processor asks
// for a block of samples on the page's own thread between frames (the page has no other), so the
// mixer's game side and device side take turns on one thread, which its ring allows. Browsers
// start sound only after a gesture: the context resumes on the first touch, click or key.
#include <emscripten.h>

#include "app/audio/AudioDevice.h"
#include "app/audio/SoundMixer.h"

namespace {
app::SoundMixer* gMixer = nullptr;
}  // namespace

// Called by the page's audio callback: `frames` samples of the mix into `out`.
extern "C" EMSCRIPTEN_KEEPALIVE void pupline_mix(float* out, int frames) {
    if (gMixer)
        gMixer->Mix(out, frames);
    else
        for (int i = 0; i < frames; ++i) out[i] = 0;
}

// clang-format off
EM_JS(int, pupline_audio_open, (int sampleRate), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    let context;
    try {
        context = new Context({sampleRate: sampleRate});
    } catch (e) {
        return 0;
    }
    const frames = 1024;
    const buffer = _malloc(frames * 4);
    const node = context.createScriptProcessor(frames, 0, 1);
    node.onaudioprocess = (event) => {
        const out = event.outputBuffer.getChannelData(0);
        _pupline_mix(buffer, out.length);
        out.set(HEAPF32.subarray(buffer >> 2, (buffer >> 2) + out.length));
    };
    node.connect(context.destination);
    const resume = () => { if (context.state !== 'running') context.resume(); };
    for (const type of ['touchstart', 'mousedown', 'keydown'])
        document.addEventListener(type, resume, {capture: true, passive: true});
    Module.puplineAudio = {context: context, node: node};
    return 1;
});

EM_JS(void, pupline_audio_close, (), {
    const audio = Module.puplineAudio;
    if (!audio) return;
    audio.node.disconnect();
    audio.context.close();
    Module.puplineAudio = null;
});
// clang-format on

namespace app {

std::unique_ptr<AudioDevice> AudioDevice::Open(SoundMixer& mixer, int sampleRate) {
    gMixer = &mixer;
    if (!pupline_audio_open(sampleRate)) {
        gMixer = nullptr;
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->id_ = 1;
    device->driver_ = "webaudio";
    return device;
}

AudioDevice::~AudioDevice() {
    pupline_audio_close();
    gMixer = nullptr;
}

}  // namespace app
