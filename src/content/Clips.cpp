#include "content/Clips.h"

#include "game/Constants.h"
#include "platform/engine/ClipPlayer.h"

#include <cmath>

namespace {

// Smoothstep keys read better than a linear turn: the stack lifts off, flies, and settles.
constexpr int KEY_COUNT = 17;

float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

} // namespace

namespace Clips {

std::shared_ptr<const Clip> Somersault()
{
    static const std::shared_ptr<const Clip> clip = [] {
        auto c = std::make_shared<Clip>();
        c->name = "somersault";
        c->length = 0.4f;
        ClipTrack track;
        track.path = Constants::NAME_ANIMATABLE;
        for (int i = 0; i < KEY_COUNT; ++i) {
            const float t = static_cast<float>(i) / (KEY_COUNT - 1);
            // Rz(+a) takes local +x over +y to -x.
            track.rotation.push_back({t * c->length, Math::Euler(0.0f, 0.0f, 180.0f * Ease(t))});
        }
        track.position.push_back({0.0f, Vec3(0.0f)});
        c->tracks.push_back(std::move(track));
        return c;
    }();
    return clip;
}

std::shared_ptr<const Clip> Bend()
{
    static const std::shared_ptr<const Clip> clip = [] {
        auto c = std::make_shared<Clip>();
        c->name = "bend";
        c->length = 0.3f;
        constexpr float LEAN_DEGREES = 14.0f;
        ClipTrack track;
        track.path = Constants::NAME_ANIMATABLE;
        for (int i = 0; i < KEY_COUNT; ++i) {
            const float t = static_cast<float>(i) / (KEY_COUNT - 1);
            // Up and back in one smooth arch; it ends exactly in the start pose.
            const float lean = std::sin(t * 3.14159265f);
            track.rotation.push_back({t * c->length, Math::Euler(0.0f, 0.0f, LEAN_DEGREES * lean * lean)});
        }
        c->tracks.push_back(std::move(track));
        return c;
    }();
    return clip;
}

} // namespace Clips
