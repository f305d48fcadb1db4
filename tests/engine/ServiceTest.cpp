/*
 * Checks the slot that Service<T> keeps for each interface and who owns what is installed there,
 * then UTC text, the headless clock and held input. Slots outlive a single test, so the service
 * tests finish by installing null, which brings back a default. The clock and input tests work
 * through a HeadlessBackend instead, where time and queued input take effect on Step().
 */
#include "platform/engine/Service.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Device.h"
#include "platform/engine/Haptics.h"
#include "platform/engine/Input.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDevice.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct CountingHaptics final : IHaptics {
    int successes = 0;
    void Success() override { ++successes; }
    void MediumImpact() override {}
    void Failure() override {}
};

TEST(ServiceTest, GetAnswersWithTheDefaultUntilSomethingIsInstalledAndNullGoesBackToAFreshDefault)
{
    // Begins with a fresh default, whatever an earlier test may have left in the slot.
    Service<IKeyValueStore>::Install(nullptr);
    Service<IKeyValueStore>::Get().SetInt("a", 1);
    EXPECT_TRUE(Service<IKeyValueStore>::Get().HasKey("a")); // the same default answers every call

    auto mine = std::make_shared<MemoryKeyValueStore>();
    std::shared_ptr<IKeyValueStore> previous = Service<IKeyValueStore>::Install(mine);
    ASSERT_TRUE(previous);
    EXPECT_TRUE(previous->HasKey("a")); // what answered before is handed back
    EXPECT_EQ(&Service<IKeyValueStore>::Get(), mine.get());
    EXPECT_TRUE(Service<IKeyValueStore>::IsCurrent(mine.get()));

    Service<IKeyValueStore>::Install(nullptr);
    // The first default, which holds "a", is still alive through previous, yet the slot answers
    // with a new, empty one.
    EXPECT_FALSE(Service<IKeyValueStore>::Get().HasKey("a"));
    EXPECT_FALSE(Service<IKeyValueStore>::IsCurrent(mine.get()));
}

TEST(ServiceTest, AScopedInstallPutsBackWhatWasThereUnlessSomethingElseTookTheSlot)
{
    auto outer = std::make_shared<CountingHaptics>();
    Service<IHaptics>::Install(outer);
    {
        ScopedService<IHaptics> scoped(std::make_shared<CountingHaptics>());
        Service<IHaptics>::Get().Success();
        // The inner service took the call, so outer stays at 0 until the scope ends and the next
        // Success reaches it.
        EXPECT_EQ(outer->successes, 0);
    }
    Service<IHaptics>::Get().Success();
    EXPECT_EQ(outer->successes, 1);

    auto later = std::make_shared<CountingHaptics>();
    {
        ScopedService<IHaptics> scoped(std::make_shared<CountingHaptics>());
        Service<IHaptics>::Install(later); // replaced while the scope lives: the scope leaves it alone
    }
    // Putting outer back on leaving the scope would have undone the newer install, so the scope
    // restores only while its own service is still in the slot.
    EXPECT_TRUE(Service<IHaptics>::IsCurrent(later.get()));
    Service<IHaptics>::Install(nullptr);
    Service<IHaptics>::Get().Success(); // the default does nothing, and is never null
}

TEST(ServiceTest, ABorrowedServiceIsNotOwnedByTheSlot)
{
    // Lives on the stack outside the block, so its recordings can be read after the slot has let
    // go of it. An owning pointer to it would delete an object that was never allocated with new.
    RecordingAudioDevice device;
    {
        Service<IAudioDevice>::Install(Borrowed<IAudioDevice>(device));
        AudioSource source;
        auto clip = std::make_shared<AudioClip>();
        clip->name = "tick";
        source.clip = clip;
        // The source is given no device: Play reaches the installed one through the slot, which
        // records the clip's name.
        source.Play();
        Service<IAudioDevice>::Install(nullptr); // must not delete the member it borrowed
    }
    ASSERT_EQ(device.plays.size(), 1u);
    EXPECT_EQ(device.plays[0].clip, "tick");
}

TEST(ServiceTest, UtcTimesAreWrittenAsIsoTextIncludingLeapDaysAndTimesBefore1970)
{
    // Milliseconds since the start of 1970. The third case adds 86399999 to midnight, the last
    // millisecond of a leap day. For -1 the day has to be rounded down: division that truncates
    // toward zero would stay on 1 January with a negative remainder.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1704067200000, "2024-01-01T00:00:00.000Z"},
        {951782400000 + 86399999, "2000-02-29T23:59:59.999Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
        {4102444800000, "2100-01-01T00:00:00.000Z"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(UtcDateTimeText(ms), text) << ms;
}

TEST(ServiceTest, TheHeadlessClockIsItsStartPlusTheGameTimeSince)
{
    Scene scene;
    HeadlessBackend backend(scene, 0.25f);
    backend.Step(2); // time that passed before the device existed does not count
    HeadlessDevice device(1000000);
    EXPECT_EQ(device.UtcNowMilliseconds(), 1000000);
    backend.Step(6);
    // Six steps of 0.25 s are 1.5 s, so 1500 is added to 1000000; counting the two earlier steps
    // would give 1002000.
    EXPECT_EQ(device.UtcNowMilliseconds(), 1001500);
}

class InputHoldTest : public ::testing::Test {
protected:
    void SetUp() override { Scene::SetActive(&scene); }
    void TearDown() override
    {
        // Input is reached through static calls, so a hold left behind would silence later tests.
        // The fixture's address identifies the holder, and releasing a second time after the test
        // has done so is accepted.
        Input::Release(this);
        Scene::SetActive(nullptr);
    }
    Scene scene;
    HeadlessBackend backend{scene};
};

TEST_F(InputHoldTest, WhileHeldTheGameSeesNoTouchesPressesOrKeysButTheUiStillClicks)
{
    backend.SetScreen(540, 960, 160.0f);
    GameObject* canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    // Canvas and button both stretch over the 540 by 960 screen, so a press at (100, 100) lands on
    // the button.
    canvasObject->AddComponent<RectTransform>()->Stretch();
    GameObject* buttonObject = scene.CreateObject("button", &canvasObject->transform());
    buttonObject->AddComponent<RectTransform>()->Stretch();
    buttonObject->AddComponent<UIImage>();
    int clicks = 0;
    buttonObject->AddComponent<UIButton>()->onClick.Add([&] { ++clicks; });

    struct Watcher final : UniqueBehaviour<Watcher> {
        int touches = 0, keys = 0, presses = 0, rawKeys = 0;
        void Update() override
        {
            // State() shows the frame's input unfiltered, while touchCount, GetKeyUp and
            // GetMouseButtonDown report nothing during a hold. Counting both in the same Update
            // proves the key did arrive and was only hidden.
            const std::vector<eKey>& raw = Input::State().keysUp;
            rawKeys += static_cast<int>(std::count(raw.begin(), raw.end(), eKey::R));
            touches += Input::touchCount();
            keys += Input::GetKeyUp(eKey::R) ? 1 : 0;
            presses += Input::GetMouseButtonDown() ? 1 : 0;
        }
    };
    auto* watcher = scene.CreateObject("watcher")->AddComponent<Watcher>();

    Input::Hold(this);
    EXPECT_TRUE(Input::IsHeld());
    backend.TouchDown(0, {100, 100});
    backend.KeyUp(eKey::R);
    backend.MouseDown({100, 100});
    // Press and release go into separate frames, so the game and the UI each get a frame with the
    // press down.
    backend.Step();
    backend.TouchUp(0);
    backend.MouseUp();
    backend.Step();
    EXPECT_EQ(watcher->touches, 0);
    EXPECT_EQ(watcher->keys, 0);
    EXPECT_EQ(watcher->presses, 0);
    // Touch and mouse were both pressed and released over the button, yet this makes one click,
    // not two.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(watcher->rawKeys, 1); // the holder still reads the frame's own input

    Input::Release(this);
    EXPECT_FALSE(Input::IsHeld());
    backend.TouchDown(0, {100, 100});
    backend.KeyUp(eKey::R);
    backend.Step();
    // The counters were never reset, so exactly 1 also confirms that nothing from the held frames
    // was delivered late.
    EXPECT_EQ(watcher->touches, 1);
    EXPECT_EQ(watcher->keys, 1);
}

} // namespace
