// The developer tools: the debug canvas only in development builds, its show/hide and actions, the
// N key through it, the screenshot key, click logging, and text links.
#include "InterfaceFixture.h"
#include "platform/engine/Camera.h"
#include "platform/headless/HeadlessDevice.h"
#include "ui/CustomScreenCapture.h"
#include "ui/UICanvasDebug.h"
#include "ui/UIDialogGDPR.h"

namespace {

// A device that says which kind of build this is, whatever this test was built as.
class BuildDevice final : public BasicDevice {
public:
    explicit BuildDevice(bool development) : m_development(development) {}
    bool IsDebugBuild() const override { return m_development; }

private:
    bool m_development;
};

class DebugToolsTest : public InterfaceFixture {
protected:
    void BootAs(bool development, int level = 3)
    {
        Service<IDevice>::Install(std::make_shared<BuildDevice>(development));
        Boot(level);
        ASSERT_TRUE(WaitIdle());
    }
};

TEST_F(DebugToolsTest, OutsideDevelopmentBuildsTheCanvasIsGoneAndNDoesNothing)
{
    BootAs(false);
    EXPECT_EQ(FindObjectOfType<UICanvasDebug>(true), nullptr);
    EXPECT_EQ(FindObjectOfType<CustomScreenCapture>(true), nullptr);
    backend->KeyUp(eKey::N);
    backend->Step();
    EXPECT_EQ(store->GetInt("user_level", 0), 3);
}

TEST_F(DebugToolsTest, ShowHideTogglesTheActionsAndTheyDriveTheGame)
{
    BootAs(true);
    UICanvasDebug& debug = *FindObjectOfType<UICanvasDebug>();
    CanvasGroup& group = *debug.canvasGroup;
    EXPECT_FALSE(Tap(debug.btnNextLevel.Get())) << "hidden at first";
    ASSERT_TRUE(Tap(debug.btnShowHideButtons.Get()));
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_TRUE(debug.btnNextLevel->interactable);
    ASSERT_TRUE(Tap(debug.btnNextLevel.Get()));
    EXPECT_EQ(store->GetInt("user_level", 0), 4);
    ASSERT_TRUE(Tap(debug.btnShowHideButtons.Get()));
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_FALSE(debug.btnCreative->interactable);
    EXPECT_FALSE(debug.btnResetProgress->interactable);
    // Anywhere between: the next press shows them.
    group.alpha = 0.4f;
    debug.OnClickShowHideButtons();
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_TRUE(debug.btnRestartLevelRandom->interactable);

    backend->KeyUp(eKey::N);
    backend->Step();
    EXPECT_EQ(store->GetInt("user_level", 0), 5) << "N goes through the canvas's next-level button";
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(Tap(debug.btnResetProgress.Get()));
    EXPECT_EQ(store->GetInt("user_level", 0), 1);
}

TEST_F(DebugToolsTest, SpaceAsksForAScreenshotAndClicksAreLogged)
{
    BootAs(true);
    ClearLog();
    backend->KeyUp(eKey::Space);
    backend->Step();
    // Headless draws nothing: the capture says so instead of writing an empty file.
    EXPECT_TRUE(LogHas("WARNING: SCREENSHOT: nothing was drawn to capture"));
    EXPECT_EQ(Camera::Main()->targetTexture, nullptr) << "the camera draws to the screen again";
    ASSERT_TRUE(Tap(Ui().btnSettings.Get()));
    EXPECT_TRUE(LogHas("Clicked: settings"));
}

TEST_F(DebugToolsTest, ALinkInATextOpensItsAddressAndThePlainTextBesideItNothing)
{
    BuildGameScene(*scene); // the consent dialog carries the studio's link
    backend->Step(40);
    GameObject* link = FindObject("more_games");
    ASSERT_NE(link, nullptr);
    const PixelRect r = link->GetComponent<RectTransform>()->GetScreenRect();
    backend->TouchDown(0, {r.x + 5, r.Center().y}); // the label's edge, outside the link's words
    backend->Step();
    backend->TouchUp(0);
    backend->Step();
    EXPECT_TRUE(Device().openedUrls.empty());
    backend->TouchDown(0, r.Center());
    backend->Step();
    backend->TouchUp(0);
    backend->Step();
    EXPECT_EQ(Device().openedUrls, std::vector<std::string>{"https://store.example.com/dev"});
    EXPECT_TRUE(Ui().panelGDPR->IsShown()) << "a link is not an answer";
}

} // namespace
