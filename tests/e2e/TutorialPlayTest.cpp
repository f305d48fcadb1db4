// The real game binary under SDL's offscreen video driver plays tutorial level 1 from a touch
// script and is photographed before, during and after the flip; a big board is photographed in a
// tall phone's window and a landscape one; faults of the platform end in one clear line.
//
// The script and the places to look at come from the same game run headless in this process
// (same content, same fixed step, same seed): the headless run says when the board is ready,
// where the stacks are on the screen at each photographed frame, and when the flip has ended.
#include "GameProcess.h"
#include "ImageFile.h"

#include "PaintBot.h"

#include "board/Cell.h"
#include "board/LevelController.h"
#include "board/LevelData.h"
#include "board/TutorialManager.h"
#include "content/Art.h"
#include "content/GameScene.h"
#include "game/GameManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"
#include "platform/headless/HeadlessBackend.h"
#include "ui/UIDialogLevelComplete.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

constexpr int WIDTH = 540, HEIGHT = 960;
constexpr unsigned SEED = 12345;
constexpr const char* FIXED_DT = "0.0166666675"; // the float nearest 1/60, as the headless run steps

struct View {
    int frame = 0;
    Vec3 left, right;         // tops of cells (0,0) and (1,0) on the screen
    Vec3 leftFace, rightFace; // a point of each top face away from the label
};

struct Plan {
    bool ok = false;
    std::string error;
    int pressFrame = 0;
    std::vector<std::string> script;
    View before, mid, after;
    bool midIsFlipping = false;
    int leftNumberAfter = 0, rightNumberAfter = 0;
    // A quick tap on the prompt that follows the win: pressed and released within one frame.
    int tapFrame = 0;
    bool tapContinuesHeadless = false;
};

View Look(int frame, float leftHeight, float rightHeight)
{
    Camera* cam = Camera::Main();
    View v;
    v.frame = frame;
    v.left = cam->WorldToScreenPoint({0.0f, leftHeight, 0.0f});
    v.right = cam->WorldToScreenPoint({1.0f, rightHeight, 0.0f});
    v.leftFace = cam->WorldToScreenPoint({-0.3f, leftHeight, -0.28f});
    v.rightFace = cam->WorldToScreenPoint({0.7f, rightHeight, -0.28f});
    return v;
}

std::string Fraction(float pixel, int size)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", pixel / static_cast<float>(size));
    return text;
}

Plan PlanTutorialFlip()
{
    Plan plan;
    auto store = std::make_unique<MemoryKeyValueStore>();
    store->SetInt("user_gdpr_accepted", 1);
    Service<IKeyValueStore>::Install(std::move(store));
    Random::Seed(SEED);
    Resources::SetAssetRoot(TS_SOURCE_ASSETS_DIR);
    Scene scene;
    Scene::SetActive(&scene);
    {
        HeadlessBackend backend(scene, 1.0f / 60.0f);
        backend.SetScreen(WIDTH, HEIGHT, 160.0f);
        BuildGameScene(scene);
        backend.Step();
        auto level = [] { return GameManager::Instance()->GetLevelController(); };
        const bool ready = backend.StepUntil(
            [&] {
                LevelController* lc = level();
                return lc && lc->Board() && lc->State == eLevelState::WaitingForUser && TutorialManager::Instance() &&
                       TutorialManager::Instance()->HandIsShown();
            },
            900);
        if (!ready) {
            plan.error = "the tutorial board never became ready";
            return plan;
        }
        backend.Step(10);
        plan.before = Look(backend.FrameCount(), 0.2f, 0.2f);
        plan.pressFrame = backend.FrameCount() + 1;

        // Grab the right stack at half its height and drag it left, as a finger would.
        Camera* cam = Camera::Main();
        const Vec3 grab = cam->WorldToScreenPoint({1.0f, 0.2f, 0.0f});
        const Vec2 start(grab.x, grab.y);
        const float travel = 40.0f;
        const Vec2 path[] = {start, start - Vec2(travel * 0.5f, 0), start - Vec2(travel, 0)};
        auto line = [&](int frame, const char* action, Vec2 p) {
            plan.script.push_back(std::to_string(frame) + " " + action + " 0 " + Fraction(p.x, WIDTH) + " " +
                                  Fraction(p.y, HEIGHT));
        };
        // Exactly what the script will make the desktop build see, pixel for pixel.
        auto quantise = [](Vec2 p) {
            const float fx = std::strtof(Fraction(p.x, WIDTH).c_str(), nullptr);
            const float fy = std::strtof(Fraction(p.y, HEIGHT).c_str(), nullptr);
            return Vec2(fx * WIDTH, fy * HEIGHT);
        };
        line(plan.pressFrame, "down", path[0]);
        backend.TouchDown(0, quantise(path[0]));
        backend.Step();
        for (int i = 1; i < 3; ++i) {
            line(plan.pressFrame + i, "move", path[i]);
            backend.TouchMove(0, quantise(path[i]));
            backend.Step();
        }
        plan.script.push_back(std::to_string(plan.pressFrame + 3) + " up 0");
        backend.TouchUp(0);
        backend.Step();

        Cell* left = level()->Board()->GetCell(GridPos(0, 0));
        backend.Step(12);
        plan.midIsFlipping = left->UnderFlipFlopAnimation;
        plan.mid = Look(backend.FrameCount(), 0.2f, 0.2f);
        // The first frame the landed stack shows its new number.
        const bool landed = backend.StepUntil(
            [&] {
                const TextLabel* label = left->NumberLabel();
                return left->WholeNumber() == 2 && !left->UnderFlipFlopAnimation && label &&
                       label->gameObject()->activeInHierarchy() && label->text == "2";
            },
            240);
        if (!landed) {
            plan.error = "the scripted swipe did not land a stack of two";
            return plan;
        }
        // The landed stack bounces for a sixth of a second, its top piece rising through the label
        // for a moment; look once it has settled.
        backend.Step(12);
        const TextLabel* label = left->NumberLabel();
        if (!label->gameObject()->activeInHierarchy()) {
            plan.error = "the stack's label went away before the stack settled";
            return plan;
        }
        plan.after = Look(backend.FrameCount(), 0.4f, 0.2f);
        const bool won = backend.StepUntil([&] { return level()->State == eLevelState::LevelComplete; }, 240);
        if (!won) {
            plan.error = "the tutorial board was not won";
            return plan;
        }
        plan.leftNumberAfter = left->WholeNumber();
        plan.rightNumberAfter = level()->Board()->GetCell(GridPos(1, 0))->WholeNumber();
        // The won level's bonus, played as the bot plays it and written into the script as it goes.
        backend.RecordTouches();
        PaintBot bonus(BotFinger{[&backend](Vec2 p) { backend.TouchDown(0, p); },
                                 [&backend](Vec2 p) { backend.TouchMove(0, p); }, [&backend] { backend.TouchUp(0); }});
        bonus.Begin(false);
        if (!bonus.RunUntil(backend, PaintBot::ePhase::Done)) {
            plan.error = "the bonus after the win: " + bonus.Error();
            return plan;
        }
        const std::vector<std::string>& recorded = backend.RecordedScript();
        plan.script.insert(plan.script.end(), recorded.begin(), recorded.end());
        // The bonus over, the level-complete dialog offers the next level.
        const UIManager* ui = UIManager::Instance();
        const UIDialogLevelComplete* dialog = ui ? ui->panelLevelComplete.Get() : nullptr;
        const UIButton* next = dialog ? dialog->btnNextLevel.Get() : nullptr;
        const auto pressable = [&] {
            if (!dialog->IsShown() || !next->IsInteractable())
                return false;
            const Vec2 at = next->gameObject()->GetComponent<RectTransform>()->GetScreenRect().Center();
            GameObject* hit = UI::RaycastTarget(at);
            for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
                if (t->gameObject() == next->gameObject())
                    return true;
            return false;
        };
        if (!next || !backend.StepUntil(pressable, 240)) {
            plan.error = "no level-complete dialog to go on from after the bonus";
            return plan;
        }
        backend.Step(5);
        const Vec2 at = next->gameObject()->GetComponent<RectTransform>()->GetScreenRect().Center();
        char where[64];
        std::snprintf(where, sizeof where, " 0 %.5f %.5f", at.x / WIDTH, at.y / HEIGHT);
        plan.tapFrame = backend.FrameCount() + 1;
        plan.script.push_back(std::to_string(plan.tapFrame) + " down" + where);
        plan.script.push_back(std::to_string(plan.tapFrame) + " up 0");
        backend.TouchDown(0, at);
        backend.TouchUp(0);
        backend.Step(3);
        plan.tapContinuesHeadless = Service<IKeyValueStore>::Get().GetInt("user_level", 0) == 2;
        plan.ok = true;
    }
    Scene::SetActive(nullptr);
    Service<IKeyValueStore>::Install(nullptr);
    Random::Install(nullptr);
    return plan;
}

// The folders below go with the process that made them, unless TS_E2E_KEEP keeps them for a look.
struct ProcessFolder {
    fs::path root = fs::temp_directory_path() / ("ts_e2e_" + std::to_string(getpid()));
    ~ProcessFolder()
    {
        std::error_code ec;
        if (!std::getenv("TS_E2E_KEEP"))
            fs::remove_all(root, ec);
    }
};

fs::path FreshDir(const std::string& name)
{
    static const ProcessFolder folder;
    fs::path dir = folder.root / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json") << "{\"user_gdpr_accepted\":1}\n";
    return dir;
}

// The number whose piece colour the sample is closest to.
int LooksLikeNumber(Rgba sample)
{
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int n = 1; n <= 8192; n *= 2) {
        const float d = LitDistance(sample, Art::NumberColor(n));
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return bestDistance < 0.25f ? best : 0;
}

class TutorialPlay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_plan = PlanTutorialFlip();
        if (!s_plan.ok)
            return;
        s_dir = FreshDir("tutorial");
        std::ofstream script(s_dir / "swipe.txt");
        script << "# tutorial level 1: drag the right stack onto the left one\n";
        for (const std::string& l : s_plan.script)
            script << l << "\n";
        script.close();
        auto capture = [&](const View& v, const char* name) {
            return std::to_string(v.frame) + ":" + (s_dir / name).string();
        };
        s_run = RunGame(s_dir, {"--data-dir", s_dir.string(), "--seed", std::to_string(SEED), "--fixed-dt", FIXED_DT,
                                "--window", std::to_string(WIDTH) + "x" + std::to_string(HEIGHT), "--input",
                                (s_dir / "swipe.txt").string(), "--capture", capture(s_plan.before, "before.png"),
                                "--capture", capture(s_plan.mid, "mid.png"), "--capture",
                                capture(s_plan.after, "after.png"), "--frames", std::to_string(s_plan.tapFrame + 10)});
        s_before.Load((s_dir / "before.png").string());
        s_mid.Load((s_dir / "mid.png").string());
        s_after.Load((s_dir / "after.png").string());
    }

    // The photographs stay for a look when TS_E2E_KEEP is set; TS_E2E_DOCS names a folder that
    // receives the tutorial and mid-flip pictures for the README.
    static void TearDownTestSuite()
    {
        if (const char* docs = std::getenv("TS_E2E_DOCS")) {
            std::error_code ec;
            fs::copy_file(s_dir / "before.png", fs::path(docs) / "tutorial.png", fs::copy_options::overwrite_existing,
                          ec);
            fs::copy_file(s_dir / "mid.png", fs::path(docs) / "mid-flip.png", fs::copy_options::overwrite_existing, ec);
        }
        if (!std::getenv("TS_E2E_KEEP")) {
            std::error_code ec;
            fs::remove_all(s_dir.parent_path(), ec);
        }
    }

    static inline Plan s_plan;
    static inline fs::path s_dir;
    static inline GameRun s_run;
    static inline Image s_before, s_mid, s_after;
};

TEST_F(TutorialPlay, TheScriptedSwipeWinsTheBoardInTheRealGame)
{
    ASSERT_TRUE(s_plan.ok) << s_plan.error;
    ASSERT_EQ(s_run.exitCode, 0) << s_run.log;
    EXPECT_EQ(s_plan.leftNumberAfter, 2);
    EXPECT_EQ(s_plan.rightNumberAfter, 0);
    EXPECT_TRUE(s_plan.midIsFlipping);
    ASSERT_EQ(s_before.width, WIDTH) << "no capture of frame " << s_plan.before.frame << "\n" << s_run.log;
    ASSERT_EQ(s_after.width, WIDTH);
    ASSERT_EQ(s_mid.width, WIDTH);
    EXPECT_NE(s_run.log.find("DESKTOP: captured frame " + std::to_string(s_plan.after.frame)), std::string::npos);
}

// A press and release that land in the same frame are a tap, on the desktop as headless.
TEST_F(TutorialPlay, AQuickTapOnNextLevelStartsTheNextLevel)
{
    ASSERT_TRUE(s_plan.ok) << s_plan.error;
    EXPECT_TRUE(s_plan.tapContinuesHeadless);
    std::ifstream prefs(s_dir / "prefs.json");
    std::stringstream text;
    text << prefs.rdbuf();
    EXPECT_NE(text.str().find("\"user_level\": 2"), std::string::npos) << text.str() << "\n" << s_run.log;
}

TEST_F(TutorialPlay, BackdropShowsAroundTheBoard)
{
    ASSERT_EQ(s_before.width, WIDTH);
    // Left and right of the board at its height: nothing there but the backdrop.
    const Rgba want = Art::BackdropColor();
    for (const Vec3 p : {Vec3(8, s_plan.before.left.y, 0), Vec3(WIDTH - 9, s_plan.before.left.y, 0)}) {
        const Rgba seen = s_before.ColorAt(p);
        EXPECT_LT(std::fabs(seen.r - want.r) + std::fabs(seen.g - want.g) + std::fabs(seen.b - want.b), 0.2f)
            << "at " << p.x << "," << p.y << ": " << seen.r << " " << seen.g << " " << seen.b;
    }
}

TEST_F(TutorialPlay, BothSquaresShowAOneBeforeTheFlip)
{
    ASSERT_EQ(s_before.width, WIDTH);
    EXPECT_EQ(LooksLikeNumber(s_before.ColorAt(s_plan.before.leftFace)), 1);
    EXPECT_EQ(LooksLikeNumber(s_before.ColorAt(s_plan.before.rightFace)), 1);
}

TEST_F(TutorialPlay, OneStackOfTwoAfterTheFlip)
{
    ASSERT_EQ(s_after.width, WIDTH);
    // The left stack now stands two pieces high and wears the colour of 2; the right square is bare.
    EXPECT_EQ(LooksLikeNumber(s_after.ColorAt(s_plan.after.leftFace)), 2);
    EXPECT_EQ(LooksLikeNumber(s_after.ColorAt(s_plan.after.rightFace)), 0);
    // Its label's ink sits on top of the stack.
    const Rgba ink = Art::NumberTextColor(2);
    int inked = 0;
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -12; dx <= 12; ++dx) {
            const Rgba c = s_after.ColorAt(s_plan.after.left + Vec3(dx, dy, 0));
            if (std::fabs(c.r - ink.r) + std::fabs(c.g - ink.g) + std::fabs(c.b - ink.b) < 0.3f)
                ++inked;
        }
    EXPECT_GT(inked, 10) << "no label on the stack of two";
}

TEST_F(TutorialPlay, MidFlipTheMovingStackHasLeftItsSquare)
{
    ASSERT_EQ(s_mid.width, WIDTH);
    // Twelve frames into the somersault the right stack is in the air: its square no longer shows it.
    EXPECT_NE(LooksLikeNumber(s_mid.ColorAt(s_plan.mid.rightFace)), 1);
}

// Faults a player's machine can have: each ends in one clear line.
TEST(DesktopFaults, MissingPiecesOfThePlatformAreNamed)
{
    const fs::path dir = FreshDir("faults");
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
    struct Case {
        std::string env;
        int exitCode;
        std::string line;
        bool display = true;
    };
    const Case cases[] = {
        {"", 1,
         "ERROR: DESKTOP: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run with SDL_VIDEODRIVER=offscreen "
         "for an invisible window, or with --headless for no window at all",
         false},
        {"FONTCONFIG_FILE='" + (dir / "fonts.conf").string() + "'", 1,
         "ERROR: DESKTOP: no font: fontconfig finds no \"DejaVu Sans:bold\"; install fonts-dejavu-core"},
        {"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/vendor.json", 1, "install libgles-dev and libgl1-mesa-dri"},
        {"SDL_AUDIODRIVER=no-such-driver", 0, "ERROR: AUDIO: no audio device"},
    };
    for (const Case& c : cases) {
        const GameRun run = RunGame(dir, {"--data-dir", dir.string(), "--frames", "2"}, c.env, c.display);
        SCOPED_TRACE(c.env);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.env << "\n" << run.log;
        EXPECT_NE(run.log.find(c.line), std::string::npos) << c.env << "\n" << run.log;
        int errorLines = 0;
        for (size_t at = run.log.find("ERROR"); at != std::string::npos; at = run.log.find("ERROR", at + 1))
            ++errorLines;
        EXPECT_EQ(errorLines, 1) << c.env << "\n" << run.log;
    }
}

TEST(DesktopFaults, ABrokenInputScriptIsRefusedBeforeAnyWindowOpens)
{
    const fs::path dir = FreshDir("script");
    std::ofstream(dir / "bad.txt") << "10 down 0 0.5\n";
    const GameRun run =
        RunGame(dir, {"--data-dir", dir.string(), "--frames", "2", "--input", (dir / "bad.txt").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.log.find("bad input script"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("line 1"), std::string::npos) << run.log;
}

} // namespace

namespace {

// Where the interface draws on a screen of this size while level 41 is played: the same game run
// headless. The HUD's place depends on the screen alone, not on the board.
std::vector<PixelRect> InterfaceRects(int width, int height)
{
    auto store = std::make_unique<MemoryKeyValueStore>();
    store->SetInt("user_gdpr_accepted", 1);
    store->SetInt("user_level", 41);
    Service<IKeyValueStore>::Install(std::move(store));
    Resources::SetAssetRoot(TS_SOURCE_ASSETS_DIR);
    std::vector<PixelRect> rects;
    Scene scene;
    Scene::SetActive(&scene);
    {
        HeadlessBackend backend(scene, 1.0f / 60.0f);
        backend.SetScreen(width, height, 160.0f);
        BuildGameScene(scene);
        backend.Step(240);
        std::vector<GameObject*> open;
        for (Canvas* canvas : UI::ActiveCanvases(scene))
            open.push_back(canvas->gameObject());
        while (!open.empty()) {
            GameObject* o = open.back();
            open.pop_back();
            if (!o->activeInHierarchy() || UI::GroupAlpha(*o) <= 0.0f)
                continue;
            const auto* rt = o->GetComponent<RectTransform>();
            const auto* image = o->GetComponent<UIImage>();
            const auto* text = o->GetComponent<UIText>();
            if (rt && ((image && image->enabled() && image->color.a > 0.0f) ||
                       (text && text->enabled() && !text->text.empty())))
                rects.push_back(rt->GetScreenRect());
            for (Transform* child : o->transform().children())
                open.push_back(child->gameObject());
        }
    }
    Scene::SetActive(nullptr);
    Service<IKeyValueStore>::Install(nullptr);
    return rects;
}

// The light backdrop: bright and only faintly blue. Pieces are coloured or dark, tiles and contact
// shades darker, the glow green.
bool LooksLikeBackdrop(const uint8_t* p)
{
    const float luminance = 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
    const int saturation = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
    return luminance >= 218.0f && saturation <= 16;
}

// A 22-cell board (level 41) photographed in a tall phone's window and a landscape one: it fits
// with room to spare, nothing of it touches the window's edge, and in landscape it uses the height.
// No advertisements, and the interface's widgets are left out: they are not the board.
TEST(FramingE2E, NoBoardPixelTouchesTheWindowEdge)
{
    struct Window {
        int width, height;
    };
    for (const Window w : {Window{1080, 2400}, Window{1920, 1080}}) {
        const std::string size = std::to_string(w.width) + "x" + std::to_string(w.height);
        SCOPED_TRACE(size);
        const fs::path dir = FreshDir("framing_" + size);
        std::ofstream(dir / "prefs.json") << "{\"user_gdpr_accepted\":1,\"user_level\":41}\n";
        const fs::path png = dir / "board.png";
        const GameRun run =
            RunGame(dir, {"--data-dir", dir.string(), "--seed", "41", "--fixed-dt", FIXED_DT, "--window", size,
                          "--capture", "240:" + png.string(), "--frames", "241", "--ads", "off"});
        ASSERT_EQ(run.exitCode, 0) << run.log;
        Image image;
        ASSERT_TRUE(image.Load(png.string())) << run.log;
        ASSERT_EQ(image.width, w.width);
        ASSERT_EQ(image.height, w.height);
        const std::vector<PixelRect> interface = InterfaceRects(w.width, w.height);
        // The HUD is a few buttons and a title, not a panel over the board that would hide it.
        float interfaceArea = 0.0f;
        for (const PixelRect& r : interface)
            interfaceArea += r.width * r.height;
        EXPECT_LT(interfaceArea, 0.1f * static_cast<float>(w.width * w.height));
        auto onInterface = [&](int x, int y) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            return std::any_of(interface.begin(), interface.end(), [&](const PixelRect& r) {
                return p.x >= r.x - 3 && p.x <= r.x + r.width + 3 && p.y >= r.y - 3 && p.y <= r.y + r.height + 3;
            });
        };
        int top = -1, bottom = -1, left = w.width, right = -1, edgeHits = 0;
        for (int y = 0; y < w.height; ++y)
            for (int x = 0; x < w.width; ++x) {
                if (LooksLikeBackdrop(image.At(x, y)) || onInterface(x, y))
                    continue;
                if (x < 2 || y < 2 || x >= w.width - 2 || y >= w.height - 2)
                    ++edgeHits;
                bottom = bottom < 0 ? y : bottom;
                top = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        EXPECT_EQ(edgeHits, 0);
        ASSERT_GE(right, 0) << "no board on the screen";
        const int margin = static_cast<int>(0.06f * static_cast<float>(std::min(w.width, w.height)));
        EXPECT_GE(left, margin);
        EXPECT_GE(bottom, margin);
        EXPECT_LT(right, w.width - margin);
        EXPECT_LT(top, w.height - margin);
        // The board is the picture, not a speck in it.
        const float usedWidth = static_cast<float>(right - left) / static_cast<float>(w.width);
        const float usedHeight = static_cast<float>(top - bottom) / static_cast<float>(w.height);
        EXPECT_GT(std::max(usedWidth, usedHeight), 0.6f) << usedWidth << " x " << usedHeight;
        if (w.width > w.height) {
            EXPECT_GT(usedHeight, 0.6f);
        }
        if (const char* docs = std::getenv("TS_E2E_DOCS")) {
            // Shown at half size: full size would be megabytes of dither noise in the repository.
            image.SaveHalfSizePng((fs::path(docs) / ("board-" + size + ".png")).string());
            // The board's leftmost piece, close up: its rounded corner, the tile and the shade.
            if (w.width < w.height) {
                int leftRow = bottom;
                for (int y = bottom; y <= top; ++y)
                    if (!LooksLikeBackdrop(image.At(left, y)))
                        leftRow = y;
                image.SaveZoomedPng((fs::path(docs) / "edges-zoomed.png").string(), left - 12, leftRow - 75, 200, 120,
                                    4);
            }
        }
    }
}

} // namespace
