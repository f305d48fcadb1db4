/*
 * Exercises canvas scaling, widget rectangles, hit testing, button clicks and text links on a
 * scene driven without a display. Widgets are placed in canvas reference units, while the
 * rectangles and pointer positions checked here are screen pixels, with y growing upwards from the
 * bottom. Touches and mouse events go to the backend and are looked at after a Step, whereas the
 * UI queries see a changed field, such as a group's alpha, at once. The active scene is shared
 * global state, so a test sets it before building widgets and clears it at the end.
 */
#include "platform/engine/UiWidgets.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Tween.h"
#include "platform/headless/HeadlessBackend.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class UiWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scene::SetActive(&scene);
        backend.SetScreen(540, 960, 160);
        canvasObject = scene.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->referenceResolution = {1080, 1920};
        // Both ratios are one half here (540/1080 and 960/1920), so the scale is 0.5 whatever the
        // blend weight. The pixel values in the tests using this screen follow from that: 200
        // reference units are 100 pixels.
        canvas->matchWidthOrHeight = 0.5f;
    }
    // The scene is a member of the fixture and dies after this call, so the global pointer has to
    // be cleared first or it would dangle into the next test.
    void TearDown() override { Scene::SetActive(nullptr); }

    // Builds a widget under the given parent, or directly under the canvas when parent is null.
    // Position and size are in reference units. With equal anchors the size is the widget's own;
    // with anchors apart it is added to the stretched span, so {0, 0} fills the parent and
    // negative values inset it. The pivot is left at its default, the centre.
    GameObject* Widget(const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size)
    {
        GameObject* g = scene.CreateObject(name, parent ? parent : &canvasObject->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return g;
    }

    static void ExpectRect(const PixelRect& r, float x, float y, float w, float h)
    {
        EXPECT_NEAR(r.x, x, 1e-3f);
        EXPECT_NEAR(r.y, y, 1e-3f);
        EXPECT_NEAR(r.width, w, 1e-3f);
        EXPECT_NEAR(r.height, h, 1e-3f);
    }

    Scene scene;
    // Has to stay below scene: members are constructed in declaration order, and the backend takes
    // the scene in its constructor.
    HeadlessBackend backend{scene};
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiWidgetsTest, CanvasScaleBlendsWidthAndHeightInLogSpace)
{
    EXPECT_NEAR(canvas->ScaleFactor(), 0.5f, 1e-5f); // half the reference both ways
    backend.SetScreen(1080, 3840, 400);              // width ratio 1, height ratio 2
    // Halfway between 1 and 2 in log space is 2^0.5, about 1.414; a plain average would give 1.5.
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(2.0f), 1e-4f);
    canvas->matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(canvas->ScaleFactor(), 1.0f, 1e-5f);
    // At weight 0 the width alone decides, so the scale is 1 and the canvas takes the full 3840
    // units of height instead of the reference 1920.
    EXPECT_NEAR(canvas->Size().y, 3840.0f, 1e-2f);
}

TEST_F(UiWidgetsTest, ScreenRectFollowsAnchorsPivotScaleAndParents)
{
    // Bottom-right corner, pivot at its own corner, 200 x 100 reference pixels, 20 in from the edges.
    GameObject* corner = Widget("corner", nullptr, {1, 0}, {1, 0}, {-20, 20}, {200, 100});
    corner->GetComponent<RectTransform>()->pivot = {1, 0};
    // The pivot is the bottom-right corner, so the position places that corner: 20 units are 10
    // pixels, the right edge is at 530, and a width of 100 puts the left edge at 430.
    ExpectRect(corner->GetComponent<RectTransform>()->GetScreenRect(), 540 - 110, 10, 100, 50);

    // A stretched panel inset by 100 on every side, holding a centred child scaled to half.
    GameObject* panel = Widget("panel", nullptr, {0, 0}, {1, 1}, {0, 0}, {-200, -200});
    // In reference units the panel is 1080 - 200 by 1920 - 200, or 880 x 1720; halved that is 440
    // x 860, centred on the screen.
    ExpectRect(panel->GetComponent<RectTransform>()->GetScreenRect(), 50, 50, 440, 860);
    GameObject* child = Widget("child", &panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 400});
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    // Panel centre (270, 480) px; child pivot 100 ref units right in the half-scaled panel: 25 px.
    ExpectRect(child->GetComponent<RectTransform>()->GetScreenRect(), 270 + 25 - 50, 480 - 50, 100, 100);

    // Offsets are the same placement said differently.
    auto* rt = panel->GetComponent<RectTransform>();
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_NEAR(rt->offsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().y, -40, 1e-4f);
    // The panel's own scale counts in its screen rectangle, so it goes back to 1 before the
    // offsets are compared. They then halve to 5 left, 10 bottom, 15 right and 20 top.
    panel->transform().SetLocalScale({1, 1, 1});
    ExpectRect(rt->GetScreenRect(), 5, 10, 540 - 5 - 15, 960 - 10 - 20);
}

TEST_F(UiWidgetsTest, PointerOverUiNeedsActiveTargetInVisibleBlockingGroup)
{
    GameObject* bar = Widget("bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* group = bar->AddComponent<CanvasGroup>();
    GameObject* icon = Widget("icon", &bar->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto* image = icon->AddComponent<UIImage>();
    image->color = Rgba::Clear(); // an invisible image still takes touches, as a blocker does
    // The icon covers x 220 to 320. The outside point, x 330, still lies within the bar (170 to
    // 370), which shows that a rectangle with a group but no image does not catch the pointer.
    const Vec2 inside{270, 480}, outside{270 + 60, 480};

    EXPECT_TRUE(UI::IsPointerOver(inside));
    EXPECT_FALSE(UI::IsPointerOver(outside));
    // The group sits on the parent and governs the icon below it. Each switch is put back before
    // the next one is tried, so a failed check points to a single cause.
    group->alpha = 0.0f;
    EXPECT_FALSE(UI::IsPointerOver(inside));
    group->alpha = 1.0f;
    group->blocksRaycasts = false;
    EXPECT_FALSE(UI::IsPointerOver(inside));
    group->blocksRaycasts = true;
    image->raycastTarget = false;
    EXPECT_FALSE(UI::IsPointerOver(inside));
    image->raycastTarget = true;
    icon->SetActive(false);
    EXPECT_FALSE(UI::IsPointerOver(inside));
    icon->SetActive(true);

    // Through Input, per finger: the canvas installed the query.
    backend.TouchDown(3, inside);
    backend.Step();
    // Finger 3 is down over the icon, and finger 4 has not touched at all, which counts as not
    // over the UI. The mouse is asked for as pointer -1.
    EXPECT_TRUE(Input::IsPointerOverUI(3));
    EXPECT_FALSE(Input::IsPointerOverUI(4));
    backend.MouseMove(outside);
    backend.Step();
    EXPECT_FALSE(Input::IsPointerOverUI(-1));
}

TEST_F(UiWidgetsTest, ButtonClicksOnPressAndReleaseInsideOnly)
{
    GameObject* go = Widget("button", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    go->AddComponent<UIImage>();
    auto* button = go->AddComponent<UIButton>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    const Vec2 inside{270, 480}, outside{10, 10};

    backend.TouchDown(0, inside);
    backend.Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(clicks, 0);
    backend.TouchUp(0);
    backend.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());

    // Down inside, dragged out, up outside: no click. Down outside, up inside: no click either.
    backend.TouchDown(0, inside);
    backend.TouchMove(0, outside);
    backend.TouchUp(0);
    backend.Step(3);
    backend.TouchDown(1, outside);
    backend.TouchMove(1, inside);
    backend.TouchUp(1);
    backend.Step(3);
    EXPECT_EQ(clicks, 1);

    // The mouse clicks too; a non-interactable group or button does not.
    backend.MouseDown(inside);
    backend.Step();
    backend.MouseUp();
    backend.Step();
    EXPECT_EQ(clicks, 2);
    button->interactable = false;
    backend.MouseDown(inside);
    backend.MouseUp();
    backend.Step();
    EXPECT_EQ(clicks, 2);
    button->interactable = true;

    // A panel drawn over the button takes the press.
    GameObject* cover = Widget("cover", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The cover is a later sibling of the button, so it is drawn above it and its image is hit
    // first. The count stays at 2 although the button itself is interactable again.
    cover->AddComponent<UIImage>();
    backend.TouchDown(0, inside);
    backend.Step();
    backend.TouchUp(0);
    backend.Step();
    EXPECT_EQ(clicks, 2);
}

// Clicks advance before tweens whichever system a scene asked for first: a tween a click starts
// moves in that same frame, and here a click and a delayed call that fall due together keep order.
TEST(FrameSystems, AdvanceInTheirStatedOrderNotTheOrderFirstAskedFor)
{
    Scene scene;
    Scene::SetActive(&scene);
    HeadlessBackend backend{scene};
    backend.SetScreen(540, 960, 160);
    std::vector<std::string> order;
    GameObject* owner = scene.CreateObject("owner");
    // One and a half frames at sixty a second: not due after the first step (1/60), due in the
    // second (2/60). The half frame of margin keeps float rounding from moving the call to another
    // frame.
    Tweens::DelayedCall(*owner, 1.5f / 60.0f, [&] { order.push_back("delayed call"); }); // before any canvas
    GameObject* canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<RectTransform>()->Stretch();
    GameObject* go = scene.CreateObject("button", &canvasObject->transform());
    go->AddComponent<RectTransform>()->Stretch();
    go->AddComponent<UIImage>();
    go->AddComponent<UIButton>()->onClick.Add([&] { order.push_back("click"); });

    backend.TouchDown(0, {270, 480});
    backend.Step();
    backend.TouchUp(0);
    backend.Step(); // the release and the delayed call's second frame
    // Both callbacks run inside the second step, so the vector records the order within one frame.
    // The delayed call was asked for first and still comes second.
    EXPECT_EQ(order, (std::vector<std::string>{"click", "delayed call"}));
    Scene::SetActive(nullptr);
}

TEST_F(UiWidgetsTest, HigherSortingCanvasIsOnTopAndFillClamps)
{
    GameObject* low = Widget("low", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    low->AddComponent<UIImage>();
    GameObject* topCanvas = scene.CreateObject("Top");
    topCanvas->AddComponent<Canvas>()->sortingOrder = 5;
    canvas->sortingOrder = 0;
    GameObject* high = Widget("high", &topCanvas->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* img = high->AddComponent<UIImage>();
    EXPECT_EQ(UI::RaycastTarget({100, 100}), high);
    // Top was created after the fixture's canvas, yet at -1 against 0 it loses the hit: the
    // sorting order outweighs the order of creation.
    topCanvas->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(UI::RaycastTarget({100, 100}), low);

    img->SetFillAmount(1.4f);
    EXPECT_FLOAT_EQ(img->fillAmount, 1.0f);
    // Writing the field directly bypasses the clamp in SetFillAmount, so FillFraction has to clamp
    // again when the value is read.
    img->fillAmount = -0.5f;
    EXPECT_FLOAT_EQ(img->FillFraction(), 0.0f);
}

TEST_F(UiWidgetsTest, ShrinkFitsTheWholeReferenceOnAnyScreenShape)
{
    canvas->screenMatchMode = eScreenMatchMode::Shrink;
    struct Case {
        int w, h;
        float scale;
    };
    for (const Case c :
         {Case{540, 960, 0.5f}, Case{1080, 2340, 1.0f}, Case{1920, 1080, 0.5625f}, Case{3000, 600, 0.3125f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        backend.SetScreen(c.w, c.h, 160);
        // Shrink takes the smaller of the two ratios. For 1920 x 1080 these are 1.778 and 0.5625,
        // giving a canvas 1920 units high; the log blend would give 1.0 and leave a height of just
        // 1080.
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        EXPECT_GE(canvas->Size().x, 1080.0f - 1e-2f);
        EXPECT_GE(canvas->Size().y, 1920.0f - 1e-2f);
    }
}

TEST_F(UiWidgetsTest, AKeyClicksAButtonOnlyWhereATapAtItsCentreWould)
{
    GameObject* go = Widget("button", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    go->AddComponent<UIImage>();
    auto* button = go->AddComponent<UIButton>();
    // The button's own label over its face is part of it.
    GameObject* label = Widget("label", &go->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    // The label covers the button's centre, so the hit test there finds the label and not the
    // button. ClickAsTap has to accept a hit on a child of the button.
    label->AddComponent<UIImage>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    EXPECT_TRUE(UI::ClickAsTap(*button));
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    EXPECT_FALSE(UI::ClickAsTap(*button));
    button->interactable = true;
    go->AddComponent<CanvasGroup>()->alpha = 0.0f; // faded out: nothing a finger could press
    EXPECT_FALSE(UI::ClickAsTap(*button));
    go->GetComponent<CanvasGroup>()->alpha = 1.0f;
    // A thousand units are 500 pixels, which moves the centre from x 270 to -230.
    go->GetComponent<RectTransform>()->anchoredPosition = {-1000, 0}; // off the screen
    EXPECT_FALSE(UI::ClickAsTap(*button));
    go->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    GameObject* cover = Widget("dialog", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    cover->AddComponent<UIImage>();
    EXPECT_FALSE(UI::ClickAsTap(*button));
    cover->SetActive(false);
    EXPECT_TRUE(UI::ClickAsTap(*button));
    // Two calls returned true and two clicks were counted, so the refused calls did not run the
    // handler either.
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiWidgetsTest, LinkSpansTellWhichLinkOfALabelIsUnderAPoint)
{
    GameObject* go = Widget("text", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 100});
    auto* text = go->AddComponent<UIText>();
    text->text = "Terms and Privacy";
    // Two spans: the left quarter and the right quarter of the line; plain text between them.
    GameObject* terms = Widget("terms", &go->transform(), {0, 0}, {0.25f, 1}, {0, 0}, {0, 0});
    terms->AddComponent<UITextLinkSpan>()->linkId = "https://example.com/terms";
    GameObject* privacy = Widget("privacy", &go->transform(), {0.75f, 0}, {1, 1}, {0, 0}, {0, 0});
    privacy->AddComponent<UITextLinkSpan>()->linkId = "https://example.com/privacy";
    // Screen: the label spans x 70..470 at half scale.
    std::string id;
    // The spans cover x 70 to 170 and 370 to 470, and the label y 455 to 505. The result is the
    // span's index, or -1 for none; the id argument may be left out.
    EXPECT_EQ(UI::FindIntersectingLink(*text, {100, 480}, &id), 0);
    EXPECT_EQ(id, "https://example.com/terms");
    EXPECT_EQ(UI::FindIntersectingLink(*text, {440, 480}, &id), 1);
    EXPECT_EQ(id, "https://example.com/privacy");
    EXPECT_EQ(UI::FindIntersectingLink(*text, {270, 480}), -1) << "plain text between the links";
    EXPECT_EQ(UI::FindIntersectingLink(*text, {100, 600}), -1);
    terms->SetActive(false);
    // With the first span inactive the second moves from index 1 to 0, so an index is no lasting
    // identity for a link; the linkId is.
    EXPECT_EQ(UI::FindIntersectingLink(*text, {440, 480}), 0) << "only the links that are there count";
}

} // namespace
