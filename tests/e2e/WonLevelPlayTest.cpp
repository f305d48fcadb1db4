// The real game binary under SDL's offscreen video driver plays a won level's bonus from a touch
// script and is photographed while painting, while the sheet peels and while the black hole
// swallows the stack.
//
// The script comes from the same game run headless in this process (same content, fixed step and
// seed) with the autoplay bot at the controls: the run writes down every touch the bot makes, and
// notes the frames worth a photograph. The coverage is counted by the GPU in the real game and in
// software here; both count the same canvas, so the two runs stay in step.
#include "GameProcess.h"
#include "ImageFile.h"

#include "AutoplayBot.h"
#include "content/GameScene.h"
#include "game/GameManager.h"
#include "paint/BrandData.h"
#include "paint/CurlController.h"
#include "paint/PaintBoardManager.h"
#include "paint/PaintCamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdk/SdkStandIns.h"
#include "scene/FinalAnimationController.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

constexpr int WIDTH = 540, HEIGHT = 960;
constexpr unsigned SEED = 4242;
constexpr int LEVEL = 4;
constexpr const char* FIXED_DT = "0.0166666675"; // the float nearest 1/60, as the headless run steps

struct Shot {
    int frame = 0;
    Vec3 canvas{0.0f}; // centre of the canvas on the screen, when there is one
};

struct Plan {
    bool ok = false;
    std::string error;
    std::vector<std::string> script;
    Shot painting, peel, blackHole;
    int lastFrame = 0;
    Rgba paint, background;
};

// Notes the first frame of each moment worth a photograph, from inside the headless game.
class Photographer final : public UniqueBehaviour<Photographer> {
public:
    Plan* plan = nullptr;

    void LateUpdate() override
    {
        const int frame = Time::frameCount();
        PaintBoardManager* board = PaintBoardManager::Instance();
        if (!board || !plan)
            return;
        auto canvas = [&] { return Camera::Main()->WorldToScreenPoint(board->transform().position()); };
        // Half the silhouette painted.
        const PaintCamera* coverage = board->Coverage();
        if (!plan->painting.frame && coverage && coverage->IsStarted() && coverage->PixelsRemain() > 0 &&
            coverage->Progress() < 50.0f) {
            plan->painting = {frame, canvas()};
            plan->paint = board->PaintColor();
            plan->background = GameManager::Instance()->GetBrandData().BackgroundColor;
        }
        const CurlController* curl = board->Curl();
        if (!plan->peel.frame && curl && curl->GetState() == CurlController::State::Dragging &&
            curl->FrontTransform->transform().localPosition().x > 2.7f)
            plan->peel = {frame, canvas()};
        const FinalAnimationController* fa = FindObjectOfType<FinalAnimationController>(true);
        if (!plan->blackHole.frame && fa && fa->FireworkCount() >= 2)
            m_fireworksAt = m_fireworksAt ? m_fireworksAt : frame;
        if (!plan->blackHole.frame && m_fireworksAt && frame >= m_fireworksAt + 12)
            plan->blackHole = {frame, Vec3(0.0f)};
    }

private:
    int m_fireworksAt = 0;
};

Plan PlanWonLevel()
{
    Plan plan;
    auto store = std::make_shared<MemoryKeyValueStore>();
    store->SetInt("user_gdpr_accepted", 1);
    store->SetInt("user_level", LEVEL);
    Service<IKeyValueStore>::Install(std::move(store));
    Random::Seed(SEED);
    Resources::SetAssetRoot(TS_SOURCE_ASSETS_DIR);
    // The advertisements the game binary has: what they do (the skip tab's wiggle among it) draws
    // on the same random numbers as the paint's splats.
    SdkStandInOptions sdk;
    sdk.ads = TestAdsConfig::FromSettings(Resources::LoadText("gamesettings").value_or(""), "gamesettings.json");
    sdk.ads.seed = SEED;
    InstallSdkStandIns(sdk);
    Scene scene;
    Scene::SetActive(&scene);
    {
        HeadlessBackend backend(scene, 1.0f / 60.0f);
        backend.SetScreen(WIDTH, HEIGHT, 160.0f);
        backend.RecordTouches();
        BuildGameScene(scene);
        scene.CreateObject("photographer")->AddComponent<Photographer>()->plan = &plan;
        AutoplayBot bot(backend);
        bot.letsItPeel = [](int) { return false; };
        const AutoplayBot::Result result = bot.Play(1);
        if (!result.ok) {
            plan.error = result.error;
        } else if (!plan.painting.frame || !plan.peel.frame || !plan.blackHole.frame) {
            plan.error = "the headless run never reached every moment to photograph";
        } else {
            plan.script = backend.RecordedScript();
            plan.lastFrame = backend.FrameCount();
            plan.ok = true;
        }
    }
    Scene::SetActive(nullptr);
    Service<IKeyValueStore>::Install(nullptr);
    Random::Install(nullptr);
    Resources::Clear();
    return plan;
}

// Pixels of the picture within `tolerance` (sum of channel differences, 0..765) of the colour.
int CountNear(const Image& image, Rgba color, int tolerance)
{
    const int r = static_cast<int>(color.r * 255.0f + 0.5f), g = static_cast<int>(color.g * 255.0f + 0.5f),
              b = static_cast<int>(color.b * 255.0f + 0.5f);
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            n += ColorDistance(image.At(x, y), r, g, b) <= tolerance ? 1 : 0;
    return n;
}

class WonLevelPlay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_plan = PlanWonLevel();
        if (!s_plan.ok)
            return;
        s_dir = fs::temp_directory_path() / ("ts_e2e_won_" + std::to_string(getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir);
        std::ofstream(s_dir / "prefs.json") << "{\"user_gdpr_accepted\":1,\"user_level\":" << LEVEL << "}\n";
        std::ofstream script(s_dir / "bonus.txt");
        script << "# a won level: paint, peel, tap to continue\n";
        for (const std::string& l : s_plan.script)
            script << l << "\n";
        script.close();
        auto capture = [&](const Shot& s, const char* name) {
            return std::to_string(s.frame) + ":" + (s_dir / name).string();
        };
        s_run = RunGame(s_dir, {"--data-dir", s_dir.string(), "--seed", std::to_string(SEED), "--fixed-dt", FIXED_DT,
                                "--window", std::to_string(WIDTH) + "x" + std::to_string(HEIGHT), "--input",
                                (s_dir / "bonus.txt").string(), "--capture", capture(s_plan.painting, "painting.png"),
                                "--capture", capture(s_plan.peel, "peel.png"), "--capture",
                                capture(s_plan.blackHole, "black-hole.png"), "--frames",
                                std::to_string(s_plan.lastFrame + 30)});
        s_painting.Load((s_dir / "painting.png").string());
        s_peel.Load((s_dir / "peel.png").string());
        s_blackHole.Load((s_dir / "black-hole.png").string());
    }

    // TS_E2E_KEEP keeps the photographs for a look; TS_E2E_DOCS names a folder that receives them
    // for the README.
    static void TearDownTestSuite()
    {
        if (const char* docs = std::getenv("TS_E2E_DOCS"))
            for (const char* name : {"painting.png", "peel.png", "black-hole.png"}) {
                std::error_code ec;
                fs::copy_file(s_dir / name, fs::path(docs) / name, fs::copy_options::overwrite_existing, ec);
            }
        if (!std::getenv("TS_E2E_KEEP")) {
            std::error_code ec;
            fs::remove_all(s_dir, ec);
        }
    }

    static inline Plan s_plan;
    static inline fs::path s_dir;
    static inline GameRun s_run;
    static inline Image s_painting, s_peel, s_blackHole;
};

TEST_F(WonLevelPlay, TheRealGameRunsTheBonusInOrder)
{
    ASSERT_TRUE(s_plan.ok) << s_plan.error;
    ASSERT_EQ(s_run.exitCode, 0) << s_run.log;
    size_t at = 0;
    for (const char* line : {"AUTOPLAY", "PAINT CONTROLLER: Start Paint!", "Pixels left is 0!", "Start Curl!",
                             "Remove Easel!", "GAME OVER ANIMATOR: TAP WAIT FOR TAP!"}) {
        if (std::string(line) == "AUTOPLAY")
            continue;
        at = s_run.log.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << s_run.log;
    }
    for (const Image* image : {&s_painting, &s_peel, &s_blackHole})
        EXPECT_EQ(image->width, WIDTH) << s_run.log;
}

TEST_F(WonLevelPlay, PaintingShowsTheBrandColourOnTheCanvasAndInTheBackdrop)
{
    ASSERT_EQ(s_painting.width, WIDTH);
    // The silhouette half painted: plenty of paint, and the brand's backdrop at the screen's foot.
    EXPECT_GT(CountNear(s_painting, s_plan.paint, 60), 2000);
    // Low on the screen, clear of the advertising banner at its foot.
    const Rgba foot = s_painting.ColorAt({6.0f, HEIGHT * 0.14f, 0.0f});
    EXPECT_LT(LitDistance(foot, s_plan.background), 0.15f) << foot.r << " " << foot.g << " " << foot.b;
    // The canvas itself is white where it is not painted.
    EXPECT_GT(CountNear(s_painting, Rgba::White(), 24), 4000);
}

TEST_F(WonLevelPlay, ThePeelRevealsTheSilhouetteInTheBrandColour)
{
    ASSERT_EQ(s_peel.width, WIDTH);
    EXPECT_GT(CountNear(s_peel, s_plan.paint, 60), 2000);
    EXPECT_GT(CountNear(s_peel, Rgba::White(), 24), 2000); // what is left of the sheet
}

TEST_F(WonLevelPlay, TheBlackHoleSwallowsTheBrandedStack)
{
    ASSERT_EQ(s_blackHole.width, WIDTH);
    // The units wear the brand's pattern as they fly; the hole's core is near black.
    EXPECT_GT(CountNear(s_blackHole, s_plan.paint, 80), 150);
    EXPECT_GT(CountNear(s_blackHole, Rgba(0.04f, 0.03f, 0.09f, 1), 60), 300);
}

} // namespace
