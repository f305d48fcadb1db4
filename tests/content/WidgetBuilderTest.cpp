/*
 * Builds small widget trees with chained builder calls and checks the resulting components, their
 * layout and their response to touch. Every widget hangs under a canvas made in the active scene,
 * so the fixture sets that scene before a test builds anything. Layout is compared in canvas
 * units, while touches are given in screen pixels, which are half as large in number.
 */
#include "content/WidgetBuilder.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

namespace {

class WidgetBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scene::SetActive(&scene);
        backend.SetScreen(540, 960, 160); // half the reference resolution
    }
    void TearDown() override { Scene::SetActive(nullptr); }

    Scene scene;
    // Declared after the scene it refers to, so it is built later and destroyed first.
    HeadlessBackend backend{scene};
};

TEST_F(WidgetBuilderTest, OneCallLaysOutAWidgetUnderItsParent)
{
    WidgetBuilder canvas = CanvasWidget(scene, "Canvas", 7);
    ASSERT_NE(canvas.Get<Canvas>(), nullptr);
    EXPECT_EQ(canvas.Get<Canvas>()->sortingOrder, 7);
    EXPECT_EQ(canvas.rect()->anchorMax, Vec2(1.0f));

    // With anchors stretched across the top edge, the width is relative to the parent: 1080 - 40 =
    // 1040. The pivot is on the top edge, so the -30 moves that edge down.
    WidgetBuilder bar = canvas.Child("bar").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(-40, 200).Position(0, -30);
    WidgetBuilder label = Widget(*bar.gameObject(), "level")
                              .Anchor({0.25f, 0.5f})
                              .Size(300, 120)
                              .Text("Level 12", 56, Rgba(0, 0, 0, 1))
                              .Regular()
                              .Align(eTextAlignment::Left)
                              .Image(Rgba(1, 0, 0, 1))
                              .Image(Rgba(0, 1, 0, 1))
                              .Passive();

    EXPECT_EQ(label.gameObject()->name(), "level");
    EXPECT_EQ(label.transform().parent(), &bar.transform());
    const RectTransform* rect = label.rect();
    EXPECT_EQ(rect->anchorMin, Vec2(0.25f, 0.5f));
    EXPECT_EQ(rect->anchorMax, Vec2(0.25f, 0.5f));
    EXPECT_EQ(rect->sizeDelta, Vec2(300, 120));
    // The bar spans the top edge less 20 on each side, hangs 30 below it, 200 tall; the label sits
    // at a quarter of its width.
    const PixelRect barRect = bar.rect()->GetCanvasRect();
    EXPECT_NEAR(barRect.x, 20.0f, 1e-3f);
    EXPECT_NEAR(barRect.width, 1040.0f, 1e-3f);
    EXPECT_NEAR(barRect.y, 1920.0f - 30.0f - 200.0f, 1e-3f);
    const PixelRect labelRect = rect->GetCanvasRect();
    // The anchor is a fraction of the bar, not of the canvas: 20 + 260 = 280.
    EXPECT_NEAR(labelRect.Center().x, 20.0f + 1040.0f * 0.25f, 1e-3f);
    EXPECT_NEAR(labelRect.Center().y, barRect.Center().y, 1e-3f);
    EXPECT_NEAR(labelRect.width, 300.0f, 1e-3f);

    const auto* text = label.Get<UIText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Level 12");
    EXPECT_EQ(text->fontSize, 56.0f);
    EXPECT_EQ(text->color, Rgba(0, 0, 0, 1));
    EXPECT_FALSE(text->bold);
    EXPECT_EQ(text->alignment, eTextAlignment::Left);
    std::vector<UIImage*> images;
    // Searches the label's whole subtree, so a second image added on a child object would be
    // counted too.
    label.gameObject()->GetComponentsInChildren(images);
    ASSERT_EQ(images.size(), 1u) << "a second Image() recolours the first";
    EXPECT_EQ(images[0]->color, Rgba(0, 1, 0, 1));
    EXPECT_FALSE(images[0]->raycastTarget);
}

TEST_F(WidgetBuilderTest, AButtonCanBePressedWhateverItShows)
{
    WidgetBuilder canvas = CanvasWidget(scene, "Canvas", 0);
    // Only a caption: the button gets a clear touch area of its own.
    WidgetBuilder textOnly = canvas.Child("ok").Anchor({0.5f, 0.5f}).Size(400, 200).Text("OK", 48).Button();
    // An image that was let pass touches becomes the button's touch area again.
    WidgetBuilder passive = canvas.Child("star").Anchor({0.5f, 0.2f}).Size(200, 200).Image(Rgba(1, 1, 0, 1)).Passive();
    // Called after Passive() on purpose: the button must turn touches back on and leave the
    // image's colour alone.
    passive.Button();
    EXPECT_TRUE(passive.Get<UIImage>()->raycastTarget);
    EXPECT_EQ(passive.Get<UIImage>()->color, Rgba(1, 1, 0, 1));

    int clicks = 0;
    textOnly.Get<UIButton>()->onClick.Add([&] { ++clicks; });
    // Adding 10 here and 1 above tells the buttons apart: a sum of 11 means each was clicked
    // exactly once.
    passive.Get<UIButton>()->onClick.Add([&] { clicks += 10; });
    // Pixel centres of the two buttons on the 540 by 960 screen: half the width for both, then 0.5
    // and 0.2 of the height.
    for (const Vec2 at : {Vec2(270, 480), Vec2(270, 192)}) {
        backend.TouchDown(0, at);
        // The press gets a frame of its own, so the backend sees the finger down before it is
        // lifted.
        backend.Step();
        backend.TouchUp(0);
        backend.Step();
    }
    EXPECT_EQ(clicks, 11);
    EXPECT_EQ(textOnly.Get<UIImage>()->color.a, 0.0f);
}

} // namespace
