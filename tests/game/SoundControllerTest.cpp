/*
 * Checks that SoundController plays a sound by copying a template source into the scene, and that
 * the copy disappears once its clip has run out. The tests read two traces: the backend's list of
 * plays says what was heard, and the scene's object count says which copies still exist. The sound
 * switch in UserProgress decides whether a new play starts at all.
 */
#include "game/SoundController.h"
#include "ServiceFixture.h"
#include "game/UserProgress.h"

namespace {

class SoundControllerTest : public ServiceTest {
protected:
    SoundControllerTest()
    {
        sounds = scene.CreateObject("sounds")->AddComponent<SoundController>();
        sounds->asClickButton = MakeTemplate("click", 0.5f);
        sounds->asTurnSandwich = MakeTemplate("turn", 0.25f);
        // One frame passes before the tests begin, so setup is finished before objects are counted
        // or sounds played.
        backend.Step();
    }

    static AudioSource* MakeTemplate(const std::string& clipName, float seconds)
    {
        auto clip = std::make_shared<AudioClip>();
        clip->name = clipName;
        // At 100 samples a second the clip length is easy to set: 0.5 s is 50 silent samples and
        // 0.25 s is 25.
        clip->sampleRate = 100;
        clip->samples.assign(static_cast<size_t>(seconds * 100), 0.0f);
        auto* source = Resources::AssetScene().CreateObject(clipName + " source")->AddComponent<AudioSource>();
        source->clip = clip;
        // The templates start out as playing on awake; one test below switches this off to cover
        // the other kind.
        source->playOnAwake = true;
        return source;
    }

    std::vector<std::string> Played()
    {
        std::vector<std::string> names;
        for (const auto& play : backend.Audio().plays)
            names.push_back(play.clip);
        return names;
    }
    // Returns the number of frames stepped until the count matches exactly, or -1 when maxFrames
    // run out. The -1 then fails the caller's lower bound.
    int FramesUntilObjectCount(size_t count, int maxFrames)
    {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            backend.Step();
            if (scene.ObjectCount() == count)
                return frame;
        }
        return -1;
    }

    SoundController* sounds = nullptr;
    // The controller is not handed this object. UserProgress caches nothing, so separate holders
    // share the one stored record.
    UserProgress progress;
};

TEST_F(SoundControllerTest, PlaysOnlyWhileSoundIsOn)
{
    sounds->PlayClickButton();
    sounds->PlayTurnSandwich();
    progress.SetIsSoundEnabled(false);
    sounds->PlayClickButton();
    sounds->PlayTurnSandwich();
    progress.SetIsSoundEnabled(true);
    sounds->PlayTurnSandwich();
    // Five calls, three plays: the two made while sound was off leave no entry, and they are not
    // caught up when it comes back on.
    EXPECT_EQ(Played(), (std::vector<std::string>{"click", "turn", "turn"}));
}

TEST_F(SoundControllerTest, EachPlayIsACopyDestroyedAfterItsClip)
{
    // Counted after setup, so the controller's own object is part of the base and the difference
    // is the number of live copies.
    const size_t base = scene.ObjectCount();
    sounds->PlayClickButton(); // 0.5 s
    sounds->PlayClickButton();
    sounds->PlayTurnSandwich(); // 0.25 s
    EXPECT_EQ(scene.ObjectCount(), base + 3);
    EXPECT_EQ(Played().size(), 3u);

    // Turning sound off lets what is already playing finish.
    progress.SetIsSoundEnabled(false);
    // The turn clip is the shortest, so the first drop is its copy alone. Frames are then counted
    // afresh for the clicks, which end together.
    const int turnGone = FramesUntilObjectCount(base + 2, 60);
    const int clicksGone = FramesUntilObjectCount(base, 60);
    // 60 frames a second: 0.25 s is 15 frames, the clicks go 15 frames after that.
    EXPECT_GE(turnGone, 15);
    EXPECT_LE(turnGone, 17);
    EXPECT_GE(clicksGone, 14);
    EXPECT_LE(clicksGone, 16);
    EXPECT_EQ(Played().size(), 3u);
}

TEST_F(SoundControllerTest, MissingTemplateOrNonAwakeTemplate)
{
    // Without a template the call must do nothing: no object is added and nothing fails.
    sounds->asClickButton.Reset();
    const size_t base = scene.ObjectCount();
    sounds->PlayClickButton();
    EXPECT_EQ(scene.ObjectCount(), base);

    // A template that does not play on awake is still heard once, not twice.
    sounds->asTurnSandwich->playOnAwake = false;
    sounds->PlayTurnSandwich();
    EXPECT_EQ(Played(), (std::vector<std::string>{"turn"}));
}

TEST_F(SoundControllerTest, CopiedControllerPointsAtItsOwnSources)
{
    GameObject* root = Resources::AssetScene().CreateObject("sound controller");
    auto* controller = root->AddComponent<SoundController>();
    auto* click = Resources::AssetScene().CreateObject("click", &root->transform())->AddComponent<AudioSource>();
    controller->asClickButton = click;
    // This source is not a child of root, so copying root makes no counterpart for it and the
    // reference must stay as it is.
    controller->asTurnSandwich = sounds->asTurnSandwich; // outside the copied hierarchy: kept

    GameObject* copy = Instantiate(*root);
    auto* copied = copy->GetComponent<SoundController>();
    AudioSource* copiedClick = copy->GetComponentInChildren<AudioSource>(true);
    ASSERT_TRUE(copied && copiedClick);
    EXPECT_NE(copiedClick, click);
    // A reference into the copied hierarchy must be redirected; otherwise the copy would still
    // depend on the source under the original root.
    EXPECT_EQ(copied->asClickButton.Get(), copiedClick);
    EXPECT_EQ(copied->asTurnSandwich.Get(), sounds->asTurnSandwich.Get());
}

} // namespace
