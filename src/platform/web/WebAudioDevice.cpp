/*
 * Plays clips through a small WebAudio graph kept on the page's Module object: each play runs from
 * a source through its own gain into one master gain. The C++ side gives each clip a number on its
 * first play and uploads its samples once under that number. Opening must succeed first, since the
 * other script functions use the graph without checking that it exists.
 */
#include "platform/web/WebAudioDevice.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, ts_audio_open, (), {
    if (Module.tsAudio) return 1;
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    var ctx;
    try {
        ctx = new Ctx();
    } catch (e) {
        return 0;
    }
    var master = ctx.createGain();
    master.connect(ctx.destination);
    var audio = Module.tsAudio = {ctx: ctx, master: master, buffers: {}, paused: false};
    // Only a gesture may start sound; keep listening, the browser can suspend it again.
    var resume = function() {
        // The paused flag keeps a gesture from restarting sound that the game has suspended.
        if (!audio.paused && ctx.state === "suspended") ctx.resume().catch(function() {});
    };
    ["pointerdown", "touchend", "mousedown", "keydown"].forEach(function(type) {
        window.addEventListener(type, resume, {capture: true, passive: true});
    });
    return 1;
});

// Samples are mono floats, copied out of program memory. The shift turns a byte address into a
// float index: address 4096 is element 1024.
EM_JS(void, ts_audio_upload, (int id, const float* samples, int count, int rate), {
    var audio = Module.tsAudio;
    if (count <= 0) return;
    var buffer = audio.ctx.createBuffer(1, count, rate);
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    audio.buffers[id] = buffer;
});

// A sound asked for while the context is not running is dropped. Started anyway, such sounds would
// wait and all play together on resume.
EM_JS(void, ts_audio_play, (int id, float volume), {
    var audio = Module.tsAudio;
    var buffer = audio.buffers[id];
    if (!buffer || audio.ctx.state !== "running") return;
    var source = audio.ctx.createBufferSource();
    source.buffer = buffer;
    var gain = audio.ctx.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(audio.master);
    source.start();
});

// Muting the master gain also silences sounds already playing; they run on and are heard again if
// unmuted in time.
EM_JS(void, ts_audio_muted, (int muted), {
    Module.tsAudio.master.gain.value = muted ? 0 : 1;
});

EM_JS(void, ts_audio_paused, (int paused), {
    var audio = Module.tsAudio;
    audio.paused = !!paused;
    if (paused) audio.ctx.suspend().catch(function() {});
    else audio.ctx.resume().catch(function() {});
});
// clang-format on

} // namespace

bool WebAudioDevice::Open()
{
    m_open = ts_audio_open() != 0;
    return m_open;
}

void WebAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume)
{
    if (!m_open || !clip || clip->samples.empty())
        return;
    // Clips are found by address. The map also holds a shared pointer to each, so an address
    // cannot be freed and reused by another clip while its entry exists.
    auto it = m_buffers.find(clip.get());
    if (it == m_buffers.end()) {
        const int id = m_nextId++;
        ts_audio_upload(id, clip->samples.data(), static_cast<int>(clip->samples.size()), clip->sampleRate);
        it = m_buffers.emplace(clip.get(), std::make_pair(clip, id)).first;
    }
    ts_audio_play(it->second.second, volume);
}

void WebAudioDevice::SetMuted(bool muted)
{
    if (m_open)
        ts_audio_muted(muted ? 1 : 0);
}

void WebAudioDevice::SetPaused(bool paused)
{
    if (m_open)
        ts_audio_paused(paused ? 1 : 0);
}
