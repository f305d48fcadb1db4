// The screen interface in the real game binary under SDL's offscreen driver: a fresh data folder
// shows the consent dialog, a scripted tap on its button starts level 1, and the HUD shows the
// level; on a later level a scripted move brings in the undo button and the options open. Where to
// tap comes from the same game run headless in this process, at the same window size.
#include "GameProcess.h"
#include "ImageFile.h"

#include "Solver.h"
#include "board/Cell.h"
#include "board/LevelController.h"
#include "content/GameScene.h"
#include "game/GameManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/PngImage.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"
#include "platform/headless/HeadlessBackend.h"
#include "ui/UIDialogGDPR.h"
#include "ui/UILevelProgress.h"
#include "ui/UIManager.h"
#include "ui/UIPanelOptions.h"
#include "ui/UIToggleButton.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The headless run and the game binary must share window size, seed and time step, or the planned
// positions and frame numbers would not fit the binary's run.
constexpr int WIDTH = 540, HEIGHT = 960;
constexpr unsigned SEED = 4242;
// Enough digits to read back as the same float as the 1.0f / 60.0f that the headless backend gets.
constexpr const char* FIXED_DT = "0.0166666675";
constexpr int TAP_FRAME = 60;    // the consent is up by then
constexpr int CONSENT_SHOT = 40; // its pop-up clip is over
constexpr int PLAYED_LEVEL = 5;  // a level with every button
constexpr int GEAR_FRAME = 400;  // well after the move

// What the headless runs hand to the scripted ones. The rectangles are plain copies in screen
// pixels, so they outlive the scene they were measured in.
struct Plan {
    bool ok = false;
    std::string error;
    PixelRect accept, number, card;
    // Level PLAYED_LEVEL: one solver move as a script, then the gear.
    std::vector<std::string> moveScript;
    // The headless frame at which the board had settled after the move; the HUD picture is timed
    // from it.
    int moveEnd = 0;
    PixelRect gear, soundRow, undo;
};

std::string Fraction(float pixel, int size)
{
    // Six decimals keep the error far below a pixel: one unit in the last place is 0.00054 pixels
    // across a width of 540.
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", pixel / static_cast<float>(size));
    return text;
}

std::string Line(int frame, const char* action, Vec2 p)
{
    // Frame 60, "down" at (270, 240) becomes "60 down 0 0.500000 0.250000"; the 0 after the action
    // is the finger.
    return std::to_string(frame) + " " + action + " 0 " + Fraction(p.x, WIDTH) + " " + Fraction(p.y, HEIGHT);
}

// Exactly what a script line makes the desktop build see.
Vec2 Quantise(Vec2 p)
{
    // x = 100 is written as 0.185185 and comes back as about 99.9999. Feeding the rounded value to
    // the headless game keeps both runs on the same input.
    return {std::strtof(Fraction(p.x, WIDTH).c_str(), nullptr) * WIDTH,
            std::strtof(Fraction(p.y, HEIGHT).c_str(), nullptr) * HEIGHT};
}

PixelRect RectOf(const Component* c) { return c->gameObject()->GetComponent<RectTransform>()->GetScreenRect(); }

// Runs the game headless from a store holding `stored`, gives it to `look` after `frames`.
template <class F>
bool Headless(const std::map<std::string, int>& stored, int frames, F&& look)
{
    // Store, seed and asset root are in place before the scene is built, so that the game starts
    // from them.
    auto store = std::make_unique<MemoryKeyValueStore>();
    for (const auto& [k, v] : stored)
        store->SetInt(k, v);
    Service<IKeyValueStore>::Install(std::move(store));
    Random::Seed(SEED);
    Resources::SetAssetRoot(TS_SOURCE_ASSETS_DIR);
    bool ok = false;
    {
        Scene scene;
        Scene::SetActive(&scene);
        // Declared after the scene it refers to, so it is destroyed first.
        HeadlessBackend backend(scene, 1.0f / 60.0f);
        backend.SetScreen(WIDTH, HEIGHT, 160.0f);
        BuildGameScene(scene);
        backend.Step(frames);
        // The scene is alive only during this call, so look must copy out values and keep no
        // pointers into it.
        ok = look(backend);
        Scene::SetActive(nullptr);
    }
    // Uninstalled after the inner scope has ended, so the scene and the backend are torn down with
    // the store still in place.
    Service<IKeyValueStore>::Install(nullptr);
    Random::Install(nullptr);
    return ok;
}

// Plays the game twice without a window: once from an empty store to find the consent button, once
// on PLAYED_LEVEL to record a move and find the buttons. Each lambda returns false as soon as
// something is missing, which turns into an error text here; ok is set only when both runs
// succeeded.
Plan MakePlan()
{
    Plan plan;
    const bool consentSeen = Headless({}, CONSENT_SHOT, [&](HeadlessBackend&) {
        UIManager* ui = UIManager::Instance();
        if (!ui || !ui->panelGDPR || !ui->panelGDPR->IsShown())
            return false;
        plan.accept = RectOf(ui->panelGDPR->btnGDPRAccept.Get());
        plan.number = RectOf(ui->LevelProgress()->txtUserLevel.Get());
        plan.card = FindObject("card")->GetComponent<RectTransform>()->GetScreenRect();
        return true;
    });
    if (!consentSeen) {
        plan.error = "the headless game shows no consent dialog";
        return plan;
    }
    const bool played =
        Headless({{"user_gdpr_accepted", 1}, {"user_level", PLAYED_LEVEL}}, 1, [&](HeadlessBackend& backend) {
            // The stored consent and level take this run past the dialog. 900 frames are 15
            // seconds of game time for the level to become playable.
            LevelController* lc = GameManager::Instance()->GetLevelController();
            if (!backend.StepUntil([&] { return lc->State == eLevelState::WaitingForUser; }, 900))
                return false;
            backend.Step(30); // numbers out
            // Solving the live board, not a fixed move, keeps the script valid for whatever level
            // the seed and the level number give. An unsolvable or already solved board ends the
            // plan.
            const auto moves = Solve(SnapshotBoard(*lc->Board()));
            if (!moves || moves->empty())
                return false;
            const Cell& cell = *lc->Board()->Cells()[static_cast<size_t>(moves->front().from)];
            Camera* cam = Camera::Main();
            // Aims just under the top of the cell's stack, so the touch starts on the uppermost
            // unit, not at the foot of the pile.
            const float top = Unit::ITEM_HEIGHT * static_cast<float>(cell.UnitList().size());
            const Vec3 at = cell.transform().position() + Vec3(0, top - 0.01f, 0);
            const GridPos step = GridStep(moves->front().dir);
            const Vec3 a = cam->WorldToScreenPoint(at);
            // The grid's y runs along the world's z, so one grid step is projected to the screen
            // to see which way the finger has to go.
            const Vec3 b =
                cam->WorldToScreenPoint(at + Vec3(static_cast<float>(step.x), 0, static_cast<float>(step.y)));
            Vec2 dir(b.x - a.x, b.y - a.y);
            // Only the stronger screen axis is kept: a projected step of (30, -4) becomes (1, 0),
            // a clean horizontal swipe even when perspective tilts the step.
            dir = std::fabs(dir.x) >= std::fabs(dir.y) ? Vec2(dir.x > 0 ? 1.f : -1.f, 0)
                                                       : Vec2(0, dir.y > 0 ? 1.f : -1.f);
            const Vec2 start(a.x, a.y);
            // The frame the next Step will run. Script lines carry absolute frame numbers, so
            // counting has to start from here.
            const int first = backend.FrameCount() + 1;
            const Vec2 path[] = {start, start + dir * 20.0f, start + dir * 40.0f};
            // One event and then one Step each time, so event i falls into frame first + i, the
            // same number its script line carries. The finger goes down, then moves to 20 and 40
            // pixels from the start.
            for (int i = 0; i < 3; ++i) {
                plan.moveScript.push_back(Line(first + i, i == 0 ? "down" : "move", path[i]));
                if (i == 0)
                    backend.TouchDown(0, Quantise(path[i]));
                else
                    backend.TouchMove(0, Quantise(path[i]));
                backend.Step();
            }
            plan.moveScript.push_back(std::to_string(first + 3) + " up 0");
            backend.TouchUp(0);
            backend.Step();
            // The plan counts only if the board is ready again within 120 frames and has counted
            // exactly one step; a swipe that moved nothing is rejected here and not later in the
            // binary.
            if (!backend.StepUntil([&] { return lc->State == eLevelState::WaitingForUser; }, 120) ||
                lc->Board()->Step() != 1)
                return false;
            plan.moveEnd = backend.FrameCount();
            // Measured after the move, with the interface in the state the binary should reach.
            UIManager* ui = UIManager::Instance();
            plan.gear = RectOf(ui->btnSettings.Get());
            plan.undo = RectOf(ui->btnUndo.Get());
            plan.soundRow = RectOf(ui->Options()->btnSound.Get());
            return true;
        });
    if (!played) {
        plan.error = "the headless game did not take the planned move on level " + std::to_string(PLAYED_LEVEL);
        return plan;
    }
    plan.ok = true;
    return plan;
}

// The weights add up to 1, so white gives 1 and black 0; the brightness limits in the tests are on
// this scale.
float Luminance(Rgba c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Pixels in the rectangle darker than `below`: ink of a label or an icon.
int DarkPixels(const Image& img, const PixelRect& r, float below)
{
    // The far edges are excluded. Points outside the picture read its nearest edge pixel, so a
    // rectangle hanging over the border counts those pixels repeatedly.
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            n += Luminance(img.ColorAt({static_cast<float>(x), static_cast<float>(y), 0})) < below ? 1 : 0;
    return n;
}

float Brightest(const Image& img, const PixelRect& r)
{
    // A result under a limit means that every sampled pixel is under it, which is how the tests
    // show that an area is dimmed.
    float best = 0.0f;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            best = std::max(best, Luminance(img.ColorAt({static_cast<float>(x), static_cast<float>(y), 0})));
    return best;
}

class InterfacePlay : public ::testing::Test {
protected:
    // Runs once for the suite, as starting the game is slow: both game runs happen here and the
    // tests only inspect the results. When planning fails it returns early, leaving exit codes at
    // -1 and pictures empty, so the tests' first assertions fail.
    static void SetUpTestSuite()
    {
        s_plan = MakePlan();
        if (!s_plan.ok)
            return;
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        s_root = fs::temp_directory_path() / ("ts_e2e_ui_" + std::to_string(getpid()));
        const std::string window = std::to_string(WIDTH) + "x" + std::to_string(HEIGHT);

        // A first start: nothing saved at all.
        const fs::path fresh = s_root / "fresh";
        fs::create_directories(fresh);
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before the game starts.
        std::ofstream(fresh / "tap.txt") << "# accept the consent on its button\n"
                                         << Line(TAP_FRAME, "down", s_plan.accept.Center()) << "\n"
                                         << TAP_FRAME + 1 << " up 0\n";
        // The run lasts 241 frames so that the capture at frame 240 still falls inside it.
        s_fresh = RunGame(fresh, {"--data-dir", (fresh / "data").string(), "--seed", std::to_string(SEED), "--fixed-dt",
                                  FIXED_DT, "--window", window, "--input", (fresh / "tap.txt").string(), "--capture",
                                  std::to_string(CONSENT_SHOT) + ":" + (fresh / "consent.png").string(), "--capture",
                                  "240:" + (fresh / "level1.png").string(), "--frames", "241"});
        // The result is not checked here: a missing picture keeps width 0, which the tests compare
        // with WIDTH.
        s_consent.Load((fresh / "consent.png").string());
        s_level1.Load((fresh / "level1.png").string());
        std::ifstream prefs(fresh / "data" / "prefs.json");
        std::stringstream ss;
        ss << prefs.rdbuf();
        s_prefs = ss.str();

        // A later level: one move, then the gear.
        const fs::path later = s_root / "later";
        fs::create_directories(later / "data");
        // The same two values the headless store held, so the binary starts on the same level
        // without the dialog.
        std::ofstream(later / "data" / "prefs.json")
            << "{\"user_gdpr_accepted\":1,\"user_level\":" << PLAYED_LEVEL << "}\n";
        {
            // The enclosing block closes the script before the game reads it.
            std::ofstream script(later / "play.txt");
            for (const std::string& l : s_plan.moveScript)
                script << l << "\n";
            // The gear tap has a fixed frame, so the move and the HUD picture, taken at moveEnd +
            // 60, must both come before GEAR_FRAME.
            script << Line(GEAR_FRAME, "down", s_plan.gear.Center()) << "\n" << GEAR_FRAME + 1 << " up 0\n";
        }
        s_later = RunGame(later, {"--data-dir", (later / "data").string(), "--seed", std::to_string(SEED), "--fixed-dt",
                                  FIXED_DT, "--window", window, "--input", (later / "play.txt").string(), "--capture",
                                  std::to_string(s_plan.moveEnd + 60) + ":" + (later / "hud.png").string(), "--capture",
                                  std::to_string(GEAR_FRAME + 40) + ":" + (later / "options.png").string(), "--frames",
                                  std::to_string(GEAR_FRAME + 41)});
        s_hud.Load((later / "hud.png").string());
        s_options.Load((later / "options.png").string());
    }

    // TS_E2E_DOCS names a folder that receives the pictures for the README; TS_E2E_KEEP keeps them.
    static void TearDownTestSuite()
    {
        // Copying has to come before the folder is removed. Errors go into ec and are ignored, so
        // a failed copy does not fail the tests.
        if (const char* docs = std::getenv("TS_E2E_DOCS")) {
            std::error_code ec;
            const auto copy = [&](const fs::path& from, const char* name) {
                fs::copy_file(from, fs::path(docs) / name, fs::copy_options::overwrite_existing, ec);
            };
            copy(s_root / "fresh" / "consent.png", "consent.png");
            copy(s_root / "later" / "hud.png", "hud.png");
            copy(s_root / "later" / "options.png", "options.png");
        }
        if (!std::getenv("TS_E2E_KEEP")) {
            std::error_code ec;
            fs::remove_all(s_root, ec);
        }
    }

    // Static because the test framework makes a new fixture object for each test, while the runs
    // are shared.
    static inline Plan s_plan;
    static inline fs::path s_root;
    static inline GameRun s_fresh, s_later;
    static inline Image s_consent, s_level1, s_hud, s_options;
    static inline std::string s_prefs;
};

TEST_F(InterfacePlay, AFreshStartAsksForConsentAndItsButtonStartsLevelOne)
{
    // Checked first, because without a plan the rectangles below are all unset; the message tells
    // which headless run failed.
    ASSERT_TRUE(s_plan.ok) << s_plan.error;
    ASSERT_EQ(s_fresh.exitCode, 0) << s_fresh.log;
    ASSERT_EQ(s_consent.width, WIDTH) << s_fresh.log;
    // The dialog: its green button where the headless game put it, the screen dimmed around the card.
    // Under its label, on the green.
    const Rgba button =
        s_consent.ColorAt({s_plan.accept.Center().x, s_plan.accept.Center().y - s_plan.accept.height * 0.12f, 0});
    // Compares channels with each other and not with an exact colour, so slight shading does not
    // matter.
    EXPECT_GT(button.g, button.r + 0.2f);
    EXPECT_GT(button.g, button.b + 0.15f);
    // Eight pixels from the left border at the card's height, to look at the background beside the
    // card.
    const Vec3 beside(8, s_plan.card.Center().y, 0);
    EXPECT_LT(Luminance(s_consent.ColorAt(beside)), 0.7f) << "dimmed behind the dialog";
    EXPECT_GT(Luminance(s_consent.ColorAt({s_plan.card.Center(), 0})), 0.9f) << "the white card";
    // Not a level before the tap; level 1 after it, and the answer kept.
    const size_t level1 = s_fresh.log.find("LEVEL CONTROLLER: level:1, God Number: 2");
    ASSERT_NE(level1, std::string::npos) << s_fresh.log;
    EXPECT_NE(s_prefs.find("\"user_gdpr_accepted\": 1"), std::string::npos) << s_prefs;
}

TEST_F(InterfacePlay, AfterTheTapTheHudShowsTheLevelNumberOverTheBoard)
{
    ASSERT_EQ(s_level1.width, WIDTH);
    // The same point that had to be below 0.7 under the dialog must now be above 0.85.
    const Vec3 beside(8, s_plan.card.Center().y, 0);
    EXPECT_GT(Luminance(s_level1.ColorAt(beside)), 0.85f) << "no dim any more";
    EXPECT_GT(DarkPixels(s_level1, s_plan.number, 0.35f), 40) << "the level number's ink";
    // The same rectangle in both pictures: no pixel reaches 0.7 under the dialog, yet the
    // brightest passes 0.85 once it has gone.
    EXPECT_LT(Brightest(s_consent, s_plan.number), 0.7f) << "dimmed under the dialog";
    EXPECT_GT(Brightest(s_level1, s_plan.number), 0.85f) << "clear after it";
}

TEST_F(InterfacePlay, AMoveBringsInTheUndoButtonAndTheGearOpensTheOptions)
{
    ASSERT_EQ(s_later.exitCode, 0) << s_later.log;
    ASSERT_EQ(s_hud.width, WIDTH) << s_later.log;
    EXPECT_NE(s_later.log.find("UIMANAGER: show button: True"), std::string::npos);
    // The undo arrow's ink on its white disc (the banner may have lifted it: look at its column).
    PixelRect column = s_plan.undo;
    // Keeps the button's x and width but searches the lowest 288 of 960 rows, so a raised button
    // is still found.
    column.y = 0;
    column.height = static_cast<float>(HEIGHT) * 0.3f;
    EXPECT_GT(DarkPixels(s_hud, column, 0.45f), 60);
    ASSERT_EQ(s_options.width, WIDTH);
    EXPECT_NE(s_later.log.find("Settings SHOW!"), std::string::npos);
    // The open panel: the sound icon's ink on white, where the closed panel shows the backdrop.
    EXPECT_GT(DarkPixels(s_options, s_plan.soundRow, 0.45f), 40);
    // No dark pixel at all in the earlier picture shows that the ink counted above comes from the
    // opened panel.
    EXPECT_EQ(DarkPixels(s_hud, s_plan.soundRow, 0.45f), 0);
}

// Writes an encoded picture to disk and reads it with the stb loader, so encoder and decoder are
// independent. The pixels include alpha 128 and 0, whose colours must survive unchanged.
TEST(PngImage, EncodedPixelsReadBackTheSame)
{
    // 3 x 2, rows bottom to top as a render target reads them back.
    const std::vector<uint8_t> rgba = {255, 0,  0,  255, 0,  255, 0,  255, 0,   0,   255, 128,
                                       10,  20, 30, 255, 40, 50,  60, 0,   200, 210, 220, 255};
    const std::vector<uint8_t> png = PngImage::Encode(3, 2, rgba);
    const fs::path file = fs::temp_directory_path() / ("ts_png_" + std::to_string(getpid()) + ".png");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    Image img;
    ASSERT_TRUE(img.Load(file.string()));
    // Removed before the size checks, which would leave the test early on failure.
    fs::remove(file);
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 2);
    // At counts y from the bottom, as the source array does, so both use the same index: (0, 1)
    // starts at byte 12, the pixel 10, 20, 30, 255. Rows written in the wrong order would show up
    // here.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(img.At(x, y)[c], rgba[static_cast<size_t>((y * 3 + x) * 4 + c)]) << x << "," << y;
    // 3 x 3 pixels need 36 bytes and only 24 are given; the encoder answers with an empty result.
    EXPECT_TRUE(PngImage::Encode(3, 3, rgba).empty()) << "sizes that do not match the pixels";
}

} // namespace
