/*
 * Plays keyframed clips on a transform and its descendants. Play picks a state's clip, registers
 * the player with its scene's ClipSystem and poses it at once; after that ClipSystem::Advance
 * moves the active players on. SampleNow maps the running time into the clip, and Clip::Apply
 * writes the tracks to the objects their paths name. m_time itself is not wrapped or clamped,
 * which IsPlaying and GetCurrentStateInfo depend on.
 */
#include "platform/engine/ClipPlayer.h"

#include "platform/engine/Log.h"
#include "platform/engine/UiWidgets.h"

#include <algorithm>
#include <cmath>

namespace {

// Index of the first key later than time; keys must be sorted by time. With keys at 0, 1 and 2,
// time 1 gives 2, so the caller blends keys 1 and 2.
template <class Key>
size_t UpperKey(const std::vector<Key>& keys, float time)
{
    return size_t(std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; }) -
                  keys.begin());
}

} // namespace

// Holds the first value before the first key and the last value after the last one. Between keys
// at 1 and 3, time 1.5 blends a quarter of the way. Two keys at the same time make a jump, with
// the later one's value starting there.
Vec3 Clip::Sample(const std::vector<KeyframeVec3>& keys, float time)
{
    if (keys.empty())
        return Vec3(0.0f);
    const size_t i = UpperKey(keys, time);
    if (i == 0)
        return keys.front().value;
    if (i >= keys.size())
        return keys.back().value;
    const KeyframeVec3& a = keys[i - 1];
    const KeyframeVec3& b = keys[i];
    const float span = b.time - a.time;
    return span > 0.0f ? Math::Lerp(a.value, b.value, (time - a.time) / span) : b.value;
}

Quat Clip::Sample(const std::vector<KeyframeQuat>& keys, float time)
{
    if (keys.empty())
        return Math::Identity();
    const size_t i = UpperKey(keys, time);
    if (i == 0)
        return keys.front().value;
    if (i >= keys.size())
        return keys.back().value;
    const KeyframeQuat& a = keys[i - 1];
    const KeyframeQuat& b = keys[i];
    const float span = b.time - a.time;
    // Normalised because rounding can leave the blend slightly off unit length, which a rotation
    // must have.
    return span > 0.0f ? glm::normalize(glm::slerp(a.value, b.value, (time - a.time) / span)) : b.value;
}

float Clip::Sample(const std::vector<KeyframeFloat>& keys, float time)
{
    if (keys.empty())
        return 0.0f;
    const size_t i = UpperKey(keys, time);
    if (i == 0)
        return keys.front().value;
    if (i >= keys.size())
        return keys.back().value;
    const KeyframeFloat& a = keys[i - 1];
    const KeyframeFloat& b = keys[i];
    const float span = b.time - a.time;
    return span > 0.0f ? Math::Lerp(a.value, b.value, (time - a.time) / span) : b.value;
}

void Clip::Apply(Transform& root, float time) const
{
    for (const ClipTrack& track : tracks) {
        // An empty path means the root itself. A path that finds nothing is skipped, and the other
        // tracks still apply.
        Transform* t = track.path.empty() ? &root : root.Find(track.path);
        if (!t)
            continue;
        // Properties without keys are left as they are; sampling them would write the empty-list
        // fallback, such as a zero scale.
        if (!track.position.empty())
            t->SetLocalPosition(Sample(track.position, time));
        if (!track.rotation.empty())
            t->SetLocalRotation(Sample(track.rotation, time));
        if (!track.scale.empty())
            t->SetLocalScale(Sample(track.scale, time));
        if (!track.alpha.empty())
            if (CanvasGroup* group = t->gameObject()->GetComponent<CanvasGroup>())
                group->alpha = Sample(track.alpha, time);
    }
}

void ClipPlayer::Play(std::string_view state, float normalizedTime)
{
    auto it = states.find(std::string(state));
    if (it == states.end() || !it->second) {
        // An unknown state leaves the current clip running.
        Log::Warning("ClipPlayer on " + (gameObject() ? gameObject()->name() : std::string("?")) + ": no state named " +
                     std::string(state));
        return;
    }
    m_state = it->first;
    m_clip = it->second;
    m_time = normalizedTime * m_clip->length;
    // Play may come before Awake, so it registers too; ClipSystem::Add ignores a player it already
    // has.
    Register();
    SampleNow();
}

// Leaves the last pose in place and the player registered; Advance does nothing without a clip.
void ClipPlayer::Stop()
{
    m_state.clear();
    m_clip.reset();
    m_time = 0.0f;
}

ClipPlayer::StateInfo ClipPlayer::GetCurrentStateInfo(int /*layer*/) const
{
    StateInfo info;
    info.name = m_state;
    if (m_clip) {
        info.length = m_clip->length;
        // Keeps counting past 1: a 2 second clip at time 5 reports 2.5. A clip without length
        // counts as finished.
        info.normalizedTime = m_clip->length > 0.0f ? m_time / m_clip->length : 1.0f;
    }
    return info;
}

bool ClipPlayer::IsPlaying() const { return m_clip && (m_clip->loop || m_time < m_clip->length); }

void ClipPlayer::Awake()
{
    Register();
    // A clip started before Awake is kept rather than replaced by the default state.
    if (!defaultState.empty() && !m_clip)
        Play(defaultState);
}

void ClipPlayer::OnDisable()
{
    // Puts the objects back to the clip's first pose but keeps m_time, so advancing later goes on
    // from where it was.
    if (m_clip && gameObject())
        m_clip->Apply(transform(), 0.0f);
}

void ClipPlayer::Advance(float deltaTime)
{
    if (!m_clip)
        return;
    m_time += deltaTime * speed;
    SampleNow();
}

void ClipPlayer::Register()
{
    // Players in an asset scene are not registered, so no system advances them.
    if (gameObject() && !gameObject()->scene().IsAssetScene())
        gameObject()->scene().System<ClipSystem>().Add(this);
}

void ClipPlayer::SampleNow()
{
    if (!m_clip || !gameObject())
        return;
    const float length = m_clip->length;
    float t = m_time;
    if (length <= 0.0f)
        t = 0.0f;
    else if (m_clip->loop)
        t = m_time - std::floor(m_time / length) * length;
    else
        t = std::clamp(m_time, 0.0f, length);
    m_clip->Apply(transform(), t);
}

void ClipSystem::Add(ClipPlayer* player)
{
    for (const auto& p : m_players)
        if (p.Get() == player)
            return;
    m_players.emplace_back(player);
}

void ClipSystem::Advance(float deltaTime)
{
    std::erase_if(m_players, [](const Ref<ClipPlayer>& p) { return !p; });
    // A pose may trigger code that adds players; those wait for the next frame.
    const size_t count = m_players.size();
    // Goes by index because Add can reallocate the list during the loop, which would invalidate
    // iterators.
    for (size_t i = 0; i < count; ++i)
        if (ClipPlayer* player = m_players[i].Get(); player && player->isActiveAndEnabled())
            player->Advance(deltaTime);
}
