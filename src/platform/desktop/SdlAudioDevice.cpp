/*
 * Mixes any number of playing clips, up to a cap, into the float buffers SDL asks for on its audio
 * thread. Play turns a clip into a voice with its own read position, Callback hands each buffer to
 * Mix, and Mix adds the voices up and drops those that have run out. Both threads use the voice
 * list, so Play and SetMuted touch it only under the device lock, which SDL also holds around the
 * callback. Until Open succeeds, the other calls do nothing.
 */
#include "platform/desktop/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr size_t MAX_VOICES = 24;

// Sound libraries print pages of their own complaints to stderr when there is no sound card; the
// game reports the failure in one line of its own instead.
class QuietStderr {
public:
    // Redirects descriptor 2 itself, which also catches libraries that bypass the C++ streams. If
    // the descriptor can't be duplicated it is left alone, as there would be no way to put it
    // back.
    QuietStderr()
    {
        m_saved = dup(2);
        const int null = open("/dev/null", O_WRONLY);
        if (m_saved >= 0 && null >= 0)
            dup2(null, 2);
        if (null >= 0)
            close(null);
    }
    ~QuietStderr()
    {
        if (m_saved >= 0) {
            dup2(m_saved, 2);
            close(m_saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};
} // namespace

// Closing the device ends the callbacks before the voices they read are destroyed.
SdlAudioDevice::~SdlAudioDevice()
{
    if (m_device)
        SDL_CloseAudioDevice(m_device);
}

bool SdlAudioDevice::Open(std::string& error)
{
    // Lives until Open returns, so stderr comes back on the failure paths too.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512; // about 12 ms: a click follows the tap at once
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    // Rate and channel count may differ from the request, but not the sample format: SDL converts
    // if the hardware needs another, so Mix can count on floats.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!m_device) {
        error = SDL_GetError();
        return false;
    }
    m_rate = have.freq;
    m_channels = std::max<int>(1, have.channels);
    // The device opens paused, so no callback runs before m_rate and m_channels hold the values it
    // was really opened with.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume)
{
    if (!clip || clip->samples.empty() || !m_device)
        return;
    SDL_LockAudioDevice(m_device);
    if (!m_muted) {
        if (m_voices.size() >= MAX_VOICES)
            m_voices.erase(m_voices.begin()); // the oldest sound is nearly over anyway
        Voice v;
        v.clip = std::move(clip);
        // A 22050 Hz clip on a 44100 Hz device gets step 0.5, so it keeps its pitch and length.
        v.step = static_cast<double>(v.clip->sampleRate > 0 ? v.clip->sampleRate : 44100) / m_rate;
        v.volume = std::clamp(volume, 0.0f, 1.0f);
        m_voices.push_back(std::move(v));
    }
    SDL_UnlockAudioDevice(m_device);
}

void SdlAudioDevice::SetMuted(bool muted)
{
    if (!m_device)
        return;
    SDL_LockAudioDevice(m_device);
    // Muting drops the voices instead of holding them, so unmuting doesn't resume old sounds.
    m_muted = muted;
    if (muted)
        m_voices.clear();
    SDL_UnlockAudioDevice(m_device);
}

void SdlAudioDevice::SetPaused(bool paused)
{
    if (m_device)
        SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int length)
{
    auto* device = static_cast<SdlAudioDevice*>(self);
    // length is in bytes: 4096 bytes of stereo floats are 512 frames.
    const int frames = length / static_cast<int>(sizeof(float)) / device->m_channels;
    device->Mix(reinterpret_cast<float*>(stream), frames);
}

// Runs on SDL's audio thread with the device locked against Play.
void SdlAudioDevice::Mix(float* out, int frames)
{
    // Voices are added onto the buffer, so it must start at zero; SDL doesn't promise that.
    std::fill(out, out + static_cast<size_t>(frames) * m_channels, 0.0f);
    for (Voice& v : m_voices) {
        const std::vector<float>& s = v.clip->samples;
        // Play turns empty clips away, so size() - 1 can't wrap round.
        const double last = static_cast<double>(s.size() - 1);
        for (int i = 0; i < frames && v.position <= last; ++i) {
            const size_t k = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(k));
            // Position 2.5 gives the midpoint of samples 2 and 3. On the last sample there is no
            // neighbour to read, and frac is 0 there.
            const float a = s[k], b = k + 1 < s.size() ? s[k + 1] : 0.0f;
            const float sample = (a + (b - a) * frac) * v.volume;
            for (int c = 0; c < m_channels; ++c)
                out[i * m_channels + c] += sample;
            v.position += v.step;
        }
    }
    std::erase_if(m_voices,
                  [](const Voice& v) { return v.position > static_cast<double>(v.clip->samples.size() - 1); });
    // Soft limit so many overlapping voices never clip harshly.
    for (int i = 0; i < frames * m_channels; ++i) {
        const float x = out[i];
        out[i] = x / (1.0f + std::fabs(x) * 0.25f);
    }
}
