// The test advertisements as the player sees them, photographed in the real desktop game: the
// banner strip at the bottom, the full-screen rewarded video counting down, then its close button.
#include "ImageFile.h"

#include "content/GameScene.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/sdk/TestMediationSdk.h"
#include "services/AdsManager.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr const char* SETTINGS = R"({
    "MEDIATION_SDK_KEY": "test-mediation-key-0000",
    "MEDIATION_ANDROID_INTERSTITIAL_AD_UNIT_ID": "test-android-interstitial",
    "MEDIATION_ANDROID_REWARD_AD_UNIT_ID": "test-android-reward",
    "MEDIATION_ANDROID_BANNER_AD_UNIT_ID": "test-android-banner"
})";

// Asks for a rewarded video once one is ready, and closes it at a given frame, as the buttons of
// the game's interface will.
class RewardedDriver final : public UniqueBehaviour<RewardedDriver> {
public:
    TestMediationSdk* sdk = nullptr;
    int closeAtFrame = 0;
    void Update() override
    {
        AdsManager* ads = AdsManager::Instance();
        if (!m_asked && ads && sdk->IsRewardedAdReady("test-android-reward")) {
            m_asked = true;
            ads->ShowRewardAd();
        }
        if (Time::frameCount() == closeAtFrame)
            sdk->Close();
    }

private:
    bool m_asked = false;
};

class AdsOverlayE2E : public ::testing::Test {
protected:
    static constexpr int COUNTING_FRAME = 200; // about 1.8 s into the video
    static constexpr int CLOSABLE_FRAME = 760; // the 10 s countdown is over
    static constexpr int AFTER_FRAME = 800;    // closed: the game with its banner

    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("ts_ads_e2e_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const char* keep = std::getenv("TS_ADS_PNG_DIR"); // to look at them
        const std::filesystem::path out = keep ? std::filesystem::path(keep) : dir;
        for (int i = 0; i < 3; ++i)
            s_paths[i] = (out / ("ads-" + std::to_string(i) + ".png")).string();

        Resources::RegisterText("gamesettings", SETTINGS);
        auto store = std::make_shared<MemoryKeyValueStore>();
        store->SetInt("user_gdpr_accepted", 1);
        store->SetInt("user_level", 3);
        Service<IKeyValueStore>::Install(store);
        auto sdk = std::make_shared<TestMediationSdk>();
        ScopedService<IMediationSdk> installed(sdk);

        DesktopOptions options;
        options.frames = AFTER_FRAME;
        options.fixedDeltaTime = 1.0f / 60.0f;
        options.captures = {{COUNTING_FRAME, s_paths[0]}, {CLOSABLE_FRAME, s_paths[1]}, {AFTER_FRAME, s_paths[2]}};
        s_exitCode = RunDesktopGame(
            options,
            [&](Scene& scene) {
                BuildGameScene(scene);
                auto* driver = scene.CreateObject("driver")->AddComponent<RewardedDriver>();
                driver->sdk = sdk.get();
                driver->closeAtFrame = Time::frameCount() + CLOSABLE_FRAME + 10;
                s_startFrame = Time::frameCount();
            },
            [] {});
        for (int i = 0; i < 3; ++i)
            s_loaded[i] = s_images[i].Load(s_paths[i]);
        Service<IKeyValueStore>::Install(nullptr);
        Resources::UnregisterText("gamesettings");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec); // the pictures are read; a kept copy went elsewhere
    }

    static bool Near(const uint8_t* p, int r, int g, int b, int tolerance = 40)
    {
        return ColorDistance(p, r, g, b) < tolerance;
    }

    static inline std::string s_paths[3];
    static inline Image s_images[3];
    static inline bool s_loaded[3] = {false, false, false};
    static inline int s_exitCode = -1;
    static inline int s_startFrame = 0;
};

TEST_F(AdsOverlayE2E, TheRewardedVideoCoversTheWholeScreenAndItsCloseButtonComesAtTheEnd)
{
    ASSERT_EQ(s_exitCode, 0);
    ASSERT_TRUE(s_loaded[0] && s_loaded[1]);
    const Image& counting = s_images[0];
    const int w = counting.width, h = counting.height;
    // The overlay's dark backdrop in every corner, over the game and its banner.
    for (int x : {3, w / 2, w - 4})
        for (int y : {3, h / 2 - 200, h - 4})
            EXPECT_TRUE(Near(counting.At(x, y), 26, 28, 41)) << x << "," << y;
    // No close button yet where it will be (top right, inside its margin).
    const int bx = w - 24 - 37, by = h - 24 - 37;
    EXPECT_TRUE(Near(counting.At(bx, by), 26, 28, 41));
    // Title text drawn in white above the middle.
    int white = 0;
    for (int x = 0; x < w; ++x)
        white += Near(counting.At(x, static_cast<int>(h * 0.62f)), 255, 255, 255, 60) ? 1 : 0;
    EXPECT_GT(white, 20);

    const Image& closable = s_images[1];
    EXPECT_TRUE(Near(closable.At(bx - 20, by + 20), 255, 255, 255, 60)); // the button's face
    EXPECT_TRUE(Near(closable.At(3, 3), 26, 28, 41));
}

TEST_F(AdsOverlayE2E, AfterTheVideoTheGameShowsTheBannerStripAtTheBottom)
{
    ASSERT_TRUE(s_loaded[2]);
    const Image& after = s_images[2];
    const int w = after.width;
    // 50 points high at the 160-dpi fallback of the offscreen display: 50 pixels.
    EXPECT_TRUE(Near(after.At(w / 2, 25), 250, 204, 56)) << "banner face";
    EXPECT_TRUE(Near(after.At(5, 25), 31, 33, 46)) << "strip beside the face";
    EXPECT_FALSE(Near(after.At(5, 56), 31, 33, 46)) << "above the strip is the game";
    EXPECT_FALSE(Near(after.At(w / 2, after.height / 2), 26, 28, 41)) << "the overlay has gone";
}

} // namespace
