/*
 * Checks that UI::ScreenCover picks the highest sortingOrder among active, enabled canvases marked
 * coversScreen, and gives null when there is none.
 */
#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenCoverTest, TheTopmostActiveCoveringCanvasHidesWhatIsUnderIt)
{
    Scene scene;
    Scene::SetActive(&scene);
    auto canvas = [&](const char* name, int order) {
        auto* c = scene.CreateObject(name)->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    };
    Canvas* hud = canvas("hud", 10);
    Canvas* dialog = canvas("dialog", 20);
    Canvas* ad = canvas("ad", 30);
    EXPECT_EQ(UI::ScreenCover(scene), nullptr);

    dialog->coversScreen = true;
    ad->coversScreen = true;
    EXPECT_EQ(UI::ScreenCover(scene), ad);
    ad->gameObject()->SetActive(false);
    EXPECT_EQ(UI::ScreenCover(scene), dialog);
    dialog->SetEnabled(false);
    EXPECT_EQ(UI::ScreenCover(scene), nullptr);
    EXPECT_FALSE(hud->coversScreen);
    // The scene is a local variable, so the active pointer must be cleared before it goes out of
    // scope.
    Scene::SetActive(nullptr);
}

} // namespace
