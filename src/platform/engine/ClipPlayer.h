#pragma once
// Keyframed clips and the player that runs them as named states (an animator with one layer).
// Every frame at step 4 the player samples its clip onto the local transforms of the children its
// tracks name.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct KeyframeVec3 {
    float time = 0.0f;
    Vec3 value{0.0f};
};

struct KeyframeFloat {
    float time = 0.0f;
    float value = 0.0f;
};

struct KeyframeQuat {
    float time = 0.0f;
    Quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

// Keys sorted by time; an empty list leaves that channel alone.
struct ClipTrack {
    std::string path; // child path relative to the player's object ("a/b"); "" = the object itself
    std::vector<KeyframeVec3> position;
    std::vector<KeyframeQuat> rotation;
    std::vector<KeyframeVec3> scale;
    // Opacity of the opacity group (CanvasGroup) on that child, for screen widgets.
    std::vector<KeyframeFloat> alpha;
};

struct Clip {
    std::string name;
    float length = 1.0f; // seconds
    std::vector<ClipTrack> tracks;
    bool loop = false;

    // Linear between keys (slerp for rotations), held before the first and after the last.
    static Vec3 Sample(const std::vector<KeyframeVec3>& keys, float time);
    static Quat Sample(const std::vector<KeyframeQuat>& keys, float time);
    static float Sample(const std::vector<KeyframeFloat>& keys, float time);
    // Poses root's tracks at time seconds into the clip.
    void Apply(Transform& root, float time) const;
};

class ClipPlayer final : public Behaviour<ClipPlayer> {
public:
    std::map<std::string, std::shared_ptr<const Clip>> states;
    float speed = 1.0f;       // read every frame
    std::string defaultState; // played when the object first becomes active, when set

    struct StateInfo {
        std::string name;
        float normalizedTime = 0.0f; // grows past 1: loops count on, one-shot clips hold their last pose
        float length = 0.0f;
        bool IsName(std::string_view n) const { return name == n; }
    };

    // Starts the state at normalizedTime and applies its pose at once. An unknown state logs a
    // warning and changes nothing.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    void Stop();
    StateInfo GetCurrentStateInfo(int layer = 0) const;
    // A state is running: looping, or not yet at its end.
    bool IsPlaying() const;
    bool HasState(std::string_view state) const { return states.find(std::string(state)) != states.end(); }

    void Awake() override;
    // A pooled rig comes back at rest: whatever it holds next is attached to the clip's first pose.
    void OnDisable() override;
    // Advances by deltaTime * speed and samples; the player's frame system calls it.
    void Advance(float deltaTime);

private:
    void Register();
    void SampleNow();

    std::string m_state;
    std::shared_ptr<const Clip> m_clip;
    float m_time = 0.0f; // clip seconds since the state started, not wrapped
};

// Advances every clip player of a scene at frame step 4 (active and enabled ones only).
class ClipSystem final : public FrameSystem {
public:
    static constexpr eFrameSystem ORDER = eFrameSystem::Clips;
    explicit ClipSystem(Scene&) {}
    void Add(ClipPlayer* player);
    void Advance(float deltaTime) override;

private:
    std::vector<Ref<ClipPlayer>> m_players;
};
