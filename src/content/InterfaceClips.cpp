/*
 * Samples easing curves into keyframe lists and packs them into clips whose tracks find their
 * targets by child name. Each public function builds its clip on the first call, keeps it in a
 * local static and returns the same const object from then on, so its users share it. The easing
 * helpers append to a track, so the calls for one track have to run in time order. The dialog
 * clips are matched to one another: idle holds the pose that show starts from, and hide starts
 * from the pose that show ends in.
 */
#include "content/InterfaceClips.h"

#include "platform/engine/ClipPlayer.h"
#include "platform/engine/Ease.h"

#include <vector>

namespace {

constexpr int STEPS = 12; // keys per eased stretch: linear between them reads as the curve

// Keys from `from` to `to` between times t0 and t1, following the easing curve.
void Ease3(std::vector<KeyframeVec3>& keys, float t0, float t1, Vec3 from, Vec3 to, eEase ease)
{
    // Both ends are included, which gives 13 keys for 12 steps. Where two stretches meet, the
    // shared time gets two keys, so the second stretch must start from the value the first one
    // ended on.
    for (int i = 0; i <= STEPS; ++i) {
        const float f = static_cast<float>(i) / STEPS;
        // The eased value is not clamped, which lets OutBack go past the target: at a peak of
        // about 1.1, a card growing from 0.86 to 1 reaches 0.86 + 0.14 * 1.1 = 1.014 before it
        // settles.
        keys.push_back({t0 + (t1 - t0) * f, from + (to - from) * Evaluate(ease, f)});
    }
}

// The same sampling for single numbers, used here for opacity.
void Ease1(std::vector<KeyframeFloat>& keys, float t0, float t1, float from, float to, eEase ease)
{
    for (int i = 0; i <= STEPS; ++i) {
        const float f = static_cast<float>(i) / STEPS;
        keys.push_back({t0 + (t1 - t0) * f, from + (to - from) * Evaluate(ease, f)});
    }
}

// The length is given by hand and not derived from the keys, so moving a clip's last key means
// changing its length as well. The clip stays writable until the public function returns it as
// const.
std::shared_ptr<Clip> NewClip(const char* name, float length, bool loop)
{
    auto c = std::make_shared<Clip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    return c;
}

// The path has to match the child's name exactly: MakeDialog names its children "dim" and "card",
// so a rename there needs the same rename here.
ClipTrack Track(const char* path)
{
    ClipTrack t;
    t.path = path;
    return t;
}

// Shared by the first key of show and the idle pose, so the card does not jump in size when it
// starts to open.
constexpr float CARD_SMALL = 0.86f;

} // namespace

namespace InterfaceClips {

// The card is opaque at 0.18 s and the dim at 0.24 s, while the scale runs on to 0.34 s, so the
// card is seen settling at full opacity.
std::shared_ptr<const Clip> DialogShow()
{
    static const std::shared_ptr<const Clip> clip = [] {
        auto c = NewClip("show", 0.34f, false);
        ClipTrack dim = Track("dim");
        Ease1(dim.alpha, 0.0f, 0.24f, 0.0f, 1.0f, eEase::OutQuad);
        ClipTrack card = Track("card");
        Ease3(card.scale, 0.0f, 0.34f, Vec3(CARD_SMALL, CARD_SMALL, 1.0f), Vec3(1.0f), eEase::OutBack);
        Ease1(card.alpha, 0.0f, 0.18f, 0.0f, 1.0f, eEase::OutQuad);
        c->tracks = {dim, card};
        return c;
    }();
    return clip;
}

// The card is gone at 0.18 s, slightly before the dim at 0.22 s. It shrinks only to 0.92; the step
// to the idle size of 0.86 goes unseen because the opacity is zero by then.
std::shared_ptr<const Clip> DialogHide()
{
    static const std::shared_ptr<const Clip> clip = [] {
        auto c = NewClip("hide", 0.22f, false);
        ClipTrack dim = Track("dim");
        Ease1(dim.alpha, 0.0f, 0.22f, 1.0f, 0.0f, eEase::InQuad);
        ClipTrack card = Track("card");
        Ease3(card.scale, 0.0f, 0.22f, Vec3(1.0f), Vec3(0.92f, 0.92f, 1.0f), eEase::InCubic);
        Ease1(card.alpha, 0.0f, 0.18f, 1.0f, 0.0f, eEase::InQuad);
        c->tracks = {dim, card};
        return c;
    }();
    return clip;
}

std::shared_ptr<const Clip> DialogIdle()
{
    static const std::shared_ptr<const Clip> clip = [] {
        // Zero length with one key per track: a pose to hold, not a movement.
        auto c = NewClip("idle", 0.0f, false);
        ClipTrack dim = Track("dim");
        dim.alpha = {{0.0f, 0.0f}};
        ClipTrack card = Track("card");
        card.alpha = {{0.0f, 0.0f}};
        card.scale = {{0.0f, Vec3(CARD_SMALL, CARD_SMALL, 1.0f)}};
        c->tracks = {dim, card};
        return c;
    }();
    return clip;
}

std::shared_ptr<const Clip> HandTap()
{
    static const std::shared_ptr<const Clip> clip = [] {
        auto c = NewClip("tap", 1.0f, true);
        ClipTrack hand = Track("hand");
        Ease3(hand.position, 0.0f, 0.25f, Vec3(0.0f), Vec3(0.0f, -22.0f, 0.0f), eEase::InQuad);
        Ease3(hand.position, 0.25f, 0.6f, Vec3(0.0f, -22.0f, 0.0f), Vec3(0.0f), eEase::OutCubic);
        // Holds the rest pose from 0.6 s to 1.0 s as a pause between taps. It equals the first
        // key, so the loop closes without a jump.
        hand.position.push_back({1.0f, Vec3(0.0f)});
        Ease3(hand.scale, 0.0f, 0.25f, Vec3(1.0f), Vec3(0.88f, 0.88f, 1.0f), eEase::InQuad);
        Ease3(hand.scale, 0.25f, 0.6f, Vec3(0.88f, 0.88f, 1.0f), Vec3(1.0f), eEase::OutCubic);
        hand.scale.push_back({1.0f, Vec3(1.0f)});
        c->tracks = {hand};
        return c;
    }();
    return clip;
}

std::shared_ptr<const Clip> HandPaint()
{
    static const std::shared_ptr<const Clip> clip = [] {
        auto c = NewClip("paint", 2.4f, true);
        ClipTrack hand = Track("hand");
        const Vec3 path[] = {{-220, 90, 0}, {220, 45, 0}, {-220, 0, 0}, {220, -45, 0}, {-220, -90, 0}};
        // Five equal legs of 0.48 s: four strokes between the five points, then the way back.
        const float leg = 2.4f / 5.0f;
        for (int i = 0; i < 4; ++i)
            Ease3(hand.position, leg * static_cast<float>(i), leg * static_cast<float>(i + 1), path[i], path[i + 1],
                  eEase::InOutSine);
        // Returns straight up the left side, from (-220, -90) to (-220, 90), between 1.92 s and
        // 2.4 s, so the loop ends on the point where it starts.
        Ease3(hand.position, leg * 4.0f, 2.4f, path[4], path[0], eEase::InOutCubic);
        c->tracks = {hand};
        return c;
    }();
    return clip;
}

std::shared_ptr<const Clip> HandCurl()
{
    static const std::shared_ptr<const Clip> clip = [] {
        auto c = NewClip("curl", 2.0f, true);
        ClipTrack hand = Track("hand");
        // From the lower right to the upper left. The loop does not travel back: it starts again
        // at the corner, after the hand has let go at 1.7 s and rested until 2.0 s.
        const Vec3 corner(200.0f, -200.0f, 0.0f), across(-170.0f, 170.0f, 0.0f);
        hand.position.push_back({0.0f, corner});
        hand.position.push_back({0.25f, corner});
        Ease3(hand.position, 0.25f, 1.45f, corner, across, eEase::InOutCubic);
        hand.position.push_back({2.0f, across});
        // Presses at the corner, drags, lets go.
        Ease3(hand.scale, 0.0f, 0.25f, Vec3(1.0f), Vec3(0.88f, 0.88f, 1.0f), eEase::OutQuad);
        hand.scale.push_back({1.45f, Vec3(0.88f, 0.88f, 1.0f)});
        Ease3(hand.scale, 1.45f, 1.7f, Vec3(0.88f, 0.88f, 1.0f), Vec3(1.0f), eEase::OutQuad);
        c->tracks = {hand};
        return c;
    }();
    return clip;
}

} // namespace InterfaceClips
