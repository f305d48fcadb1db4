/*
 * Steps tweens on a headless clock and compares values, callbacks and handles at known times. A
 * frame is 0.1 s, so n steps are n tenths of a second unless a test changes the clock. Tweens are
 * tied to an object or one of its components, advance only in backend.Step(), and are steered
 * through the returned TweenHandle or Sequence. Ease, delay and loops are chained on right after
 * creation, before the first step. Where the arithmetic should be plain, a test asks for Linear.
 */
#include "platform/engine/Tween.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr float DT = 0.1f; // a coarse clock keeps the frame arithmetic readable

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scene::SetActive(&scene);
        object = scene.CreateObject("cube");
    }
    void TearDown() override { Scene::SetActive(nullptr); }

    Transform& t() { return object->transform(); }
    float X() const { return object->transform().localPosition().x; }

    Scene scene;
    HeadlessBackend backend{scene, DT};
    GameObject* object = nullptr;
};

TEST(EaseTest, EveryEaseMapsEndsOntoEnds)
{
    // Written out by hand, so a newly added ease is not checked until it is listed here.
    const eEase all[] = {
        eEase::Linear,      eEase::InQuad,    eEase::OutQuad,    eEase::InOutQuad,    eEase::InCubic,  eEase::OutCubic,
        eEase::InOutCubic,  eEase::OutQuart,  eEase::InQuart,    eEase::InOutQuart,   eEase::InBounce, eEase::OutBounce,
        eEase::InOutBounce, eEase::InElastic, eEase::OutElastic, eEase::InOutElastic, eEase::InSine,   eEase::OutSine,
        eEase::InOutSine,   eEase::InBack,    eEase::OutBack};
    for (eEase e : all) {
        SCOPED_TRACE(EaseName(e));
        EXPECT_FLOAT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(e, 1.0f), 1.0f);
        // Continuous at the ends: close to them just inside.
        EXPECT_NEAR(Evaluate(e, 1e-4f), 0.0f, 0.01f);
        EXPECT_NEAR(Evaluate(e, 1.0f - 1e-4f), 1.0f, 0.01f);
        // The symmetric in-outs pass the middle.
        if (e == eEase::InOutQuad || e == eEase::InOutCubic || e == eEase::InOutQuart || e == eEase::InOutSine ||
            e == eEase::InOutBounce) {
            EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-4f);
        }
    }
    // OutQuad is 1 - (1 - t)^2, which is 1 - 0.25 at the middle; InCubic is t^3, which is 0.125.
    EXPECT_NEAR(Evaluate(eEase::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_NEAR(Evaluate(eEase::InCubic, 0.5f), 0.125f, 1e-6f);
    EXPECT_LT(Evaluate(eEase::InBack, 0.2f), 0.0f);  // pulls back first
    EXPECT_GT(Evaluate(eEase::OutBack, 0.8f), 1.0f); // overshoots
}

TEST_F(TweenTest, DefaultOutQuadAndStartCapturedAfterDelay)
{
    auto h = Tweens::LocalMove(t(), {10, 0, 0}, 1.0f).SetDelay(0.5f);
    backend.Step(3); // 0.3 s: still waiting
    EXPECT_FLOAT_EQ(X(), 0.0f);
    t().SetLocalPosition({2, 0, 0}); // moved by someone else before the tween starts
    backend.Step(7);                 // 0.5 s in: 0.5 of the move, from where it stood
    // OutQuad at 0.5 is 0.75, so this is 2 + 8 * 0.75 = 8. A start captured when the tween was
    // created would give 10 * 0.75 = 7.5.
    EXPECT_NEAR(X(), 2 + 8 * Evaluate(eEase::OutQuad, 0.5f), 1e-3f);
    EXPECT_TRUE(h.IsActive());
    // Fifteen steps in all make 1.5 s, the delay and the duration together.
    backend.Step(5);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, LoopsRestartAndYoyo)
{
    int done = 0;
    // The loop count is the total number of runs, not the extra ones: two runs of 1 s end at step
    // 20, and OnComplete fires once after the last.
    Tweens::LocalMove(t(), {1, 0, 0}, 1.0f).SetEase(eEase::Linear).SetLoops(2, eLoopType::Restart).OnComplete([&] {
        ++done;
    });
    backend.Step(13); // 1.3 s: 0.3 into the second run, which starts again from 0
    EXPECT_NEAR(X(), 0.3f, 1e-3f);
    backend.Step(7);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_EQ(done, 1);
    backend.Step(5);
    EXPECT_EQ(done, 1); // once only

    t().SetLocalPosition({0, 0, 0});
    Tweens::LocalMove(t(), {1, 0, 0}, 1.0f).SetEase(eEase::Linear).SetLoops(2, eLoopType::Yoyo).OnComplete([&] {
        ++done;
    });
    backend.Step(13); // on the way back
    // 1.3 s is 0.3 into the return, so 1 - 0.3 = 0.7. An even number of runs ends back at the
    // start, hence 0 below.
    EXPECT_NEAR(X(), 0.7f, 1e-3f);
    backend.Step(7);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(done, 2);

    // Endless loops never complete.
    auto endless = Tweens::LocalMove(t(), {1, 0, 0}, 0.5f).SetLoops(-1, eLoopType::Yoyo).OnComplete([&] { ++done; });
    // 10 s are twenty passes of 0.5 s, and neither the handle nor OnComplete treats any of them as
    // the end.
    backend.Step(100);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, KillLeavesValueOrCompletes)
{
    int done = 0;
    auto h = Tweens::LocalMove(t(), {10, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    backend.Step(3);
    const float mid = X();
    // Without an argument Kill stops the tween where it stands and skips OnComplete.
    h.Kill();
    backend.Step(10);
    EXPECT_FLOAT_EQ(X(), mid);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(h.IsActive());
    h.SetEase(eEase::Linear).Kill(true); // a dead handle ignores everything
    EXPECT_EQ(done, 0);

    auto scale = Tweens::Scale(t(), Vec3(3.0f), 1.0f).OnComplete([&] { ++done; });
    backend.Step(2);
    // Killing by target returns how many tweens it ended. With true it first jumps to the end
    // value and runs OnComplete; the second call below finds nothing left.
    EXPECT_EQ(Tweens::Kill(t(), true), 1);
    EXPECT_EQ(t().localScale(), Vec3(3.0f));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(Tweens::Kill(t()), 0);
}

TEST_F(TweenTest, CallbacksMayKillThemselvesAndStartMore)
{
    std::vector<std::string> log;
    // Declared before the tween so that the callbacks can capture it by reference; they need the
    // handle that Float has yet to return.
    TweenHandle self;
    self = Tweens::Float(*object, 0, 1, 0.5f, [&](float v) {
        if (v > 0.3f)
            self.Kill(true); // from inside its own setter
    });
    // This runs from Kill(true), which was itself called by the setter. Killing again must not log
    // "first" twice, and the new tween is added while tweens are being advanced.
    self.OnComplete([&] {
        log.push_back("first");
        self.Kill();
        Tweens::LocalMove(t(), {5, 0, 0}, 0.2f).OnComplete([&] { log.push_back("second"); });
    });
    backend.Step(10);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_FLOAT_EQ(X(), 5.0f);
}

TEST_F(TweenTest, SequenceOrdersAppendJoinIntervalAndCallbacks)
{
    std::vector<std::string> log;
    GameObject* other = scene.CreateObject("other");
    Sequence s = Tweens::NewSequence(*object);
    s.Append(Tweens::LocalMove(t(), {1, 0, 0}, 0.5f).SetEase(eEase::Linear).OnComplete([&] { log.push_back("a"); }))
        .Join(Tweens::Scale(other->transform(), Vec3(2.0f), 0.3f).OnComplete([&] { log.push_back("joined"); }))
        .AppendInterval(0.2f)
        .AppendCallback([&] { log.push_back("call"); })
        .Append(Tweens::LocalMove(t(), {1, 2, 0}, 0.5f).SetEase(eEase::Linear))
        .OnComplete([&] { log.push_back("done"); });
    // Traced: the first move runs from 0 to 0.5 and the scale beside it to 0.3, the interval lasts
    // until 0.7, where the callback fires, and the second move ends at 1.2. The joined tween is
    // shorter than its neighbour and adds nothing.
    EXPECT_FLOAT_EQ(s.Handle().FullDuration(), 1.2f);
    backend.Step(2);
    EXPECT_NEAR(X(), 0.4f, 1e-3f);
    EXPECT_GT(other->transform().localScale().x, 1.0f); // joined: runs alongside
    backend.Step(4);                                    // 0.6 s: in the interval, y not moving yet
    EXPECT_FLOAT_EQ(t().localPosition().y, 0.0f);
    // "joined" comes first although it was added second: it ends at 0.3 s, the move at 0.5 s.
    EXPECT_EQ(log, (std::vector<std::string>{"joined", "a"}));
    backend.Step(2); // 0.8 s
    EXPECT_EQ(log.back(), "call");
    // At 0.8 s the second move is 0.1 s into its 0.5 s, so y is 2 * 0.2 = 0.4.
    EXPECT_NEAR(t().localPosition().y, 0.4f, 1e-3f);
    backend.Step(4);
    EXPECT_EQ(log, (std::vector<std::string>{"joined", "a", "call", "done"}));
    EXPECT_EQ(t().localPosition(), Vec3(1, 2, 0));
}

TEST_F(TweenTest, EndlessSequenceRestartsEachLoopAndKillsByHandle)
{
    // The sway: there and back as two tweens, looping forever.
    Sequence s = Tweens::NewSequence(*object);
    s.Append(Tweens::RotateEuler(t(), {0, 15, 0}, 1.0f).SetEase(eEase::Linear))
        .Append(Tweens::RotateEuler(t(), {0, 0, 0}, 1.0f).SetEase(eEase::Linear))
        .SetLoops(-1);
    int passes = 0;
    s.AppendCallback([&] { ++passes; }); // still open: it has not advanced yet
    backend.Step(5);
    // 0.5 s into a turn of 15 degrees a second. At 1.5 s the second tween has come back by half as
    // well, which gives the same angle again.
    EXPECT_NEAR(t().eulerAngles().y, 7.5f, 1e-2f);
    backend.Step(10);
    EXPECT_NEAR(t().eulerAngles().y, 15.0f - 7.5f, 1e-2f);
    backend.Step(10); // 2.5 s: half way up again in the second loop
    EXPECT_NEAR(t().eulerAngles().y, 7.5f, 1e-2f);
    // A pass lasts 2 s, so after 2.5 s one has ended and the second has only begun.
    EXPECT_EQ(passes, 1);                     // the end of each pass is reached even between frames
    s.AppendCallback([&] { passes += 100; }); // too late: running sequences take no more
    EXPECT_TRUE(s.IsActive());
    // Ends the running tween inside the sequence too, and leaves the angle where it is.
    s.Kill();
    const float y = t().eulerAngles().y;
    backend.Step(5);
    EXPECT_FLOAT_EQ(t().eulerAngles().y, y);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, PunchOscillatesAndEndsOnStart)
{
    t().SetLocalScale(Vec3(1.0f));
    t().SetLocalPosition({1, 2, 3});
    Tweens::PunchScale(t(), Vec3(0.2f), 0.3f, 10, 1.0f);
    Tweens::PunchPosition(t(), {0, 0, 0.1f}, 0.5f, 10, 1.0f);
    Tweens::PunchRotation(t(), {0, 0, 30}, 0.5f, 10, 1.0f);
    // At 0.1 s a frame the 0.3 s scale punch would be sampled only three times, too few to catch
    // its swings.
    backend.SetFixedDeltaTime(0.01f);
    float maxScale = 1.0f, minScale = 1.0f;
    // 60 frames of 0.01 s are 0.6 s, longer than the slowest punch at 0.5 s, so all three have
    // finished.
    for (int i = 0; i < 60; ++i) {
        backend.Step();
        maxScale = std::max(maxScale, t().localScale().x);
        minScale = std::min(minScale, t().localScale().x);
    }
    EXPECT_GT(maxScale, 1.1f);  // first toward start + punch
    EXPECT_LT(minScale, 0.95f); // elasticity 1 swings below the start as well
    // Compared exactly: the start value has to be put back, since a small remainder would add up
    // over repeated punches.
    EXPECT_EQ(t().localScale(), Vec3(1.0f));
    EXPECT_EQ(t().localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(t().localRotation(), Math::Identity());
}

TEST_F(TweenTest, TweensDieWithTheirObjectAndRunWhileInactive)
{
    int done = 0;
    GameObject* doomed = scene.CreateObject("doomed");
    // The three tweens are tied to a transform, an object and a component, and must all end when
    // the object is destroyed.
    auto move = Tweens::LocalMove(doomed->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    auto call = Tweens::DelayedCall(*doomed, 0.5f, [&] { ++done; });
    auto* sprite = doomed->AddComponent<SpriteRenderer>();
    Tweens::Fade(*sprite, 0.0f, 1.0f).OnComplete([&] { ++done; });
    backend.Step(2);
    Destroy(doomed);
    // 2 s more is well past the point where each of them would have completed.
    backend.Step(20);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(call.IsActive());

    object->SetActive(false);
    Tweens::LocalMove(t(), {1, 0, 0}, 0.2f);
    Tweens::DelayedCall(*object, 0.3f, [&] { ++done; });
    // 0.4 s covers the move of 0.2 s and the call at 0.3 s; an inactive object does not hold them
    // back.
    backend.Step(4);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, WidgetAndColourTweens)
{
    GameObject* ui = scene.CreateObject("ui");
    auto* rect = ui->AddComponent<RectTransform>();
    auto* group = ui->AddComponent<CanvasGroup>();
    auto* image = ui->AddComponent<UIImage>();
    image->color = Rgba(1, 0, 0, 1);
    auto material = std::make_shared<Material>();
    Tweens::AnchorPos(*rect, {-5, 10}, 0.3f);
    Tweens::SizeDelta(*rect, {50, 60}, 0.3f);
    Tweens::Fade(*group, 0.0f, 0.3f);
    Tweens::Fade(*image, 0.5f, 0.3f);
    Tweens::MaterialColor(*ui, material, "_ColorA", Rgba(0, 0, 1, 1), 0.3f);
    backend.Step(1);
    image->color.g = 1.0f; // fading touches only the alpha
    // Four steps are 0.4 s, past the 0.3 s that all five tweens last.
    backend.Step(3);
    EXPECT_EQ(rect->anchoredPosition, Vec2(-5, 10));
    EXPECT_EQ(rect->sizeDelta, Vec2(50, 60));
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // The green set half way survives next to the faded alpha; a tween that wrote back the whole
    // colour it started with would have reset it to 0.
    EXPECT_EQ(image->color, Rgba(1, 1, 0, 0.5f));
    EXPECT_EQ(material->GetColor("_ColorA"), Rgba(0, 0, 1, 1));
    EXPECT_EQ(Tweens::CountActive(group), 0);
}

TEST_F(TweenTest, RotateShortestVersusDirect)
{
    t().SetLocalEulerAngles({0, 0, 350});
    Tweens::Rotate(t(), Math::Euler(0, 0, 10), 1.0f).SetEase(eEase::Linear);
    backend.Step(5);
    // From 350 to 10 the short way is 20 degrees, so the middle is 0. DeltaAngle makes readings
    // just below 360 count as close to 0.
    EXPECT_NEAR(Math::DeltaAngle(t().eulerAngles().z, 0.0f), 0.0f, 0.1f); // through 0, 20 degrees
    // Runs the first tween out, or it would go on turning the same transform during the next
    // check.
    backend.Step(6);

    t().SetLocalEulerAngles({0, 0, 350});
    Tweens::Rotate(t(), Math::Euler(0, 0, 10), 1.0f, eRotateMode::Direct).SetEase(eEase::Linear);
    backend.Step(5);
    // Direct takes the angles as numbers: from 350 down to 10 is 340 degrees, and half way is 350
    // - 170 = 180.
    EXPECT_NEAR(t().eulerAngles().z, 180.0f, 0.1f); // the long way, through 180
    backend.Step(6);

    t().SetLocalEulerAngles({0, 0, 0});
    Tweens::LocalRotateEuler(t(), {0, 720, 0}, 1.0f).SetEase(eEase::Linear);
    backend.Step(3); // 216 degrees: beyond what a shortest-way turn would ever reach
    EXPECT_NEAR(t().localEulerAngles().y, 216.0f, 0.1f);
}

} // namespace
