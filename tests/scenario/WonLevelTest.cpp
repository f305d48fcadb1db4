// A won level from the last flip to the offer of the next level: the post-level sequence, the
// painting bonus, the peel, the celebration, and a win kept across a closed game.
#include "GameFixture.h"
#include "paint/CurlController.h"
#include "paint/CurrencyLabelAnimator.h"
#include "paint/EaselController.h"
#include "paint/PaintBoardManager.h"
#include "paint/PaintCamera.h"
#include "paint/PaintController.h"

#include "platform/engine/Backdrop.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Spline.h"
#include "scene/BackGroundController.h"
#include "scene/FinalAnimationController.h"
#include <algorithm>

namespace {

class WonLevelTest : public GameFixture {
protected:
    PaintBoardManager& PaintBoard() { return *PaintBoardManager::Instance(); }

    // Boots on the level and plays its board to the win; the bonus is left to run.
    void WinLevel(int level)
    {
        Boot(level);
        std::string error;
        ASSERT_TRUE(bot->WinBoard(error)) << error;
        ASSERT_EQ(Game().State, eState::LevelComplete);
    }
    void Expect(bool ok, const std::string& error) { ASSERT_TRUE(ok) << error; }
    // Runs the bonus up to the tap to continue.
    void PaintAndPeel(bool selfPeel = false)
    {
        std::string error;
        ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
        ASSERT_TRUE(Bonus().PaintUntilCovered(error)) << error;
        ASSERT_TRUE(Bonus().WaitForCurl(error)) << error;
        ASSERT_TRUE(Bonus().Peel(selfPeel, error)) << error;
        ASSERT_TRUE(Bonus().WaitForTapPrompt(error)) << error;
    }
    // Index of the first log line holding the text at or after `from`, or -1.
    int LogLine(const std::string& text, int from = 0) const
    {
        for (size_t i = static_cast<size_t>(from); i < log.size(); ++i)
            if (log[i].find(text) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(WonLevelTest, TheSequenceRunsInOrderAndTheTapIsTakenOnlyWhenAwaited)
{
    WinLevel(3);
    std::vector<std::string> events;
    int removedAt = 0;
    PaintBoard().OnRemoveEaselEvent.Add([&] {
        events.push_back("easel removed");
        removedAt = Time::frameCount();
    });
    PaintBoard().OnCompletePaintingEvent.Add([&] {
        events.push_back("painting complete");
        // Only once the camera has pulled back for the celebration, half a second later.
        EXPECT_GE(Time::frameCount() - removedAt, 29);
        // The celebration has started by then: the stack sways.
        EXPECT_TRUE(FindObjectOfType<FinalAnimationController>()->SwayHandle().IsActive());
    });
    std::vector<eState> announced;
    Game().OnStateChangedEvent.Add([&](eState s) { announced.push_back(s); });

    std::string error;
    ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
    EXPECT_EQ(Game().State, eState::Painting);
    // A tap while painting is a spray, not a continue.
    Bonus().Tap();
    EXPECT_EQ(Game().State, eState::Painting);
    EXPECT_FALSE(LogHas("TAP WAIT FOR TAP"));

    ASSERT_TRUE(Bonus().PaintUntilCovered(error)) << error;
    ASSERT_TRUE(Bonus().WaitForCurl(error)) << error;
    ASSERT_TRUE(Bonus().Peel(false, error)) << error;
    EXPECT_EQ(events, std::vector<std::string>{"easel removed"});
    ASSERT_TRUE(Bonus().WaitForTapPrompt(error)) << error;
    EXPECT_EQ(events, (std::vector<std::string>{"easel removed", "painting complete"}));
    EXPECT_TRUE(announced.empty()); // nothing after LevelComplete is announced until the very end

    // The sticker rides on the top unit.
    Cell* cell = Game().TargetCell();
    ASSERT_NE(cell, nullptr);
    GameObject* sticker = PaintBoard().SpriteOnTop();
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(sticker->transform().parent(), &cell->UnitList().back()->RootObject()->transform());
    EXPECT_TRUE(sticker->activeInHierarchy());

    // Two taps: the first continues once, the second finds nothing to do.
    Bonus().Tap();
    EXPECT_EQ(LogCount("GAME OVER ANIMATOR: TAP WAIT FOR TAP!"), 1);
    EXPECT_EQ(Game().State, eState::None);
    Bonus().Tap();
    EXPECT_EQ(LogCount("GAME OVER ANIMATOR: TAP WAIT FOR TAP!"), 1);
    ASSERT_TRUE(Bonus().WaitForNextLevelOffer(error)) << error;
    EXPECT_EQ(announced, std::vector<eState>{eState::FinalAnimationComplete});
    EXPECT_EQ(Game().TargetCell(), nullptr);

    const int start = LogLine("PAINT CONTROLLER: Start Paint!");
    const int curl = LogLine("Start Curl!", start);
    const int easel = LogLine("Remove Easel!", curl);
    const int tap = LogLine("GAME OVER ANIMATOR: TAP WAIT FOR TAP!", easel);
    EXPECT_TRUE(start >= 0 && curl > start && easel > curl && tap > easel) << start << " " << curl << " " << easel;
}

TEST_F(WonLevelTest, TheEaselSlidesInOverTheStackBeforeAnyPaint)
{
    WinLevel(3);
    std::string error;
    ASSERT_TRUE(
        backend->StepUntil([] { return PaintBoardManager::Instance()->Easel()->gameObject()->activeSelf(); }, 300));
    Cell* cell = Game().TargetCell();
    const Vec3 target = cell->TopPosition() + Vec3(0.0f, 0.11f, 0.0f);
    Transform& board = PaintBoard().transform();
    // It starts three units to the left along its own right, the way the camera faces.
    EXPECT_NEAR(Math::Distance(board.position(), target - board.right() * 3.0f), 0.0f, 0.35f);
    EXPECT_NEAR(board.right().y, 0.0f, 1e-5f);
    for (int i = 0; i < 27; ++i) {
        EXPECT_FALSE(PaintBoard().Painter()->IsPainting());
        backend->Step();
    }
    ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
    EXPECT_NEAR(Math::Distance(board.position(), target), 0.0f, 1e-4f);
    // The money label has taken the stack's number and moved up the screen, off the canvas.
    const CurrencyLabelAnimator* money = PaintBoard().CurrencyLabel();
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->Number(), cell->WholeNumber());
    EXPECT_FALSE(cell->NumberLabel()->gameObject()->activeSelf());
    EXPECT_EQ(money->Label()->text, CurrencyLabelAnimator::MoneyText(cell->WholeNumber()));
}

TEST_F(WonLevelTest, TheMoneyLabelOnlyFallsAndTheReferenceIsKeptForTheNextPainting)
{
    WinLevel(3);
    std::string error;
    ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
    PaintCamera* coverage = PaintBoard().Coverage();
    int lastAmount = PaintBoard().CurrencyLabel()->Number(), falls = 0;
    const int watch = PaintBoard().Painter()->OnCreateSplatEvent.Add([&] {
        const int now = PaintBoard().CurrencyLabel()->CurrentNumber();
        EXPECT_LE(now, lastAmount);
        falls += now < lastAmount ? 1 : 0;
        lastAmount = now;
    });
    int ends = 0;
    coverage->OnEndPixelsEvent.Add([&] {
        ++ends;
        EXPECT_LT(coverage->PixelsRemain(), 30);
    });
    ASSERT_TRUE(Bonus().PaintUntilCovered(error)) << error;
    EXPECT_EQ(ends, 1);
    EXPECT_GT(falls, 3);
    PaintBoard().Painter()->OnCreateSplatEvent.Remove(watch); // the next painting's money starts afresh
    const int reference = coverage->WhitePixelsMax();
    // The silhouette is a good part of the 64 x 64 view, all of it exact white before the paint.
    EXPECT_GT(reference, 600);
    EXPECT_LT(reference, 2000);
    ASSERT_TRUE(Bonus().WaitForCurl(error)) << error;
    ASSERT_TRUE(Bonus().Peel(true, error)) << error;
    ASSERT_TRUE(Bonus().WaitForTapPrompt(error)) << error;
    Bonus().Tap();
    ASSERT_TRUE(Bonus().WaitForNextLevelOffer(error)) << error;
    Game().NextLevel();
    ASSERT_TRUE(bot->WinBoard(error)) << error;
    ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
    backend->Step(2);
    EXPECT_EQ(coverage->WhitePixelsMax(), reference); // another brand's shape, the first painting's count
}

TEST_F(WonLevelTest, TheCornerPeelsWhenDraggedPastReachOrAfterFiveQuietSeconds)
{
    WinLevel(3);
    std::string error;
    ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
    ASSERT_TRUE(Bonus().PaintUntilCovered(error)) << error;
    ASSERT_TRUE(Bonus().WaitForCurl(error)) << error;
    EXPECT_TRUE(PaintBoard().Easel()->sheetShade->activeInHierarchy());
    CurlController* curl = PaintBoard().Curl();
    Transform& corner = curl->FrontTransform->transform();
    const Vec3 rest = corner.localPosition();
    // Both coordinates must pass 3.
    const std::pair<Vec3, bool> reach[] = {
        {{3.01f, 3.01f, 0}, true}, {{3.0f, 5.0f, 0}, false}, {{5.0f, 3.0f, 0}, false}, {{3.0f, 3.0f, 0}, false}};
    for (const auto& [at, far] : reach) {
        corner.SetLocalPosition(at);
        EXPECT_EQ(curl->IfReachAutoScroll(), far) << at.x << ", " << at.y;
    }
    corner.SetLocalPosition(rest);

    // Left alone, the sheet waits five seconds, then peels by itself in half a second.
    backend->Step(static_cast<int>(4.9f * 60));
    EXPECT_EQ(curl->GetState(), CurlController::State::Ready);
    ASSERT_TRUE(backend->StepUntil([&] { return curl->GetState() == CurlController::State::AutoScroll; }, 20));
    ASSERT_TRUE(backend->StepUntil([this] { return LogHas("Remove Easel!"); }, 120));
    // Nothing of the sheet stays on the unit while the camera pulls back: its shade goes with it.
    EXPECT_FALSE(PaintBoard().Easel()->sheetShade->activeInHierarchy());
    ASSERT_TRUE(backend->StepUntil([this] { return Game().State == eState::WaitForTap; }, 120));
}

TEST_F(WonLevelTest, ATouchBeforeFiveSecondsLeavesThePeelToTheFinger)
{
    WinLevel(3);
    std::string error;
    ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
    ASSERT_TRUE(Bonus().PaintUntilCovered(error)) << error;
    ASSERT_TRUE(Bonus().WaitForCurl(error)) << error;
    CurlController* curl = PaintBoard().Curl();
    backend->Step(static_cast<int>(4.8f * 60));
    // A tap off the canvas: no drag, yet the sheet will no longer peel by itself.
    backend->TouchDown(0, {10.0f, 10.0f});
    backend->Step();
    backend->TouchUp(0);
    backend->Step();
    EXPECT_FALSE(curl->IsAutoCurlPending());
    backend->Step(8 * 60);
    EXPECT_EQ(curl->GetState(), CurlController::State::Ready);
    ASSERT_TRUE(Bonus().Peel(false, error)) << error;
}

// Brands of this test's own, in place of the shipped collection.
class BrandTest : public WonLevelTest {
protected:
    void TearDown() override
    {
        WonLevelTest::TearDown();
        Resources::Clear(); // the registered collection goes; the next game registers its content again
    }
    static void UseBrands(const std::string& list)
    {
        Resources::RegisterText(Constants::PATH_BRAND_COLLECTION, "{\"data\": [" + list + "]}");
    }
    static constexpr const char* RED = R"({"Brand": "Redwing", "Color": "#ff0000", "BackgroundColor": "#ffd0d0",
        "DiceTexture": "paint_brand/dice_dots", "Silhouette": "paint_brand/silhouette_heart"})";
    static constexpr const char* GREEN = R"({"Brand": "Greenrow", "Color": "#00ff00", "BackgroundColor": "#d0ffd0",
        "DiceTexture": "paint_brand/dice_leaves", "Silhouette": "paint_brand/silhouette_leaf"})";
    static constexpr const char* BLUE = R"({"Brand": "Bluefin", "Color": "#0000ff", "BackgroundColor": "#d0d0ff",
        "DiceTexture": "paint_brand/dice_checks", "Silhouette": "paint_brand/silhouette_bolt"})";

    void FinishBonus()
    {
        std::string error;
        ASSERT_TRUE(Bonus().FinishLevel(true, error)) << error;
    }
};

TEST_F(BrandTest, BrandsTurnOncePerCompletedSequenceAndWrapAround)
{
    UseBrands(std::string(RED) + "," + GREEN + "," + BLUE);
    store->SetInt("user_brand_id", 2);
    WinLevel(3);
    std::string error;
    ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
    EXPECT_EQ(PaintBoard().PaintColor(), Rgba(0, 0, 1, 1));
    // The stack wears the brand's pattern.
    Cell* cell = Game().TargetCell();
    EXPECT_EQ(cell->UnitList().front()->MaterialCopy()->GetTexture(ShaderProperty::MainTex),
              Resources::LoadTexture("paint_brand/dice_checks"));
    EXPECT_EQ(store->GetInt("user_brand_id", -1), 2); // not before the sequence is over
    FinishBonus();
    EXPECT_EQ(store->GetInt("user_brand_id", -1), 0);
    // Skipping a level does not turn the brand.
    Game().NextLevel();
    Game().NextLevel();
    EXPECT_EQ(store->GetInt("user_brand_id", -1), 0);
    ASSERT_TRUE(bot->WinBoard(error)) << error;
    ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
    EXPECT_EQ(PaintBoard().PaintColor(), Rgba(1, 0, 0, 1));
}

TEST_F(BrandTest, ABrandWithoutArtPaintsAPlainCanvasAndSaysWhichBrand)
{
    UseBrands(R"({"Brand": "Nowhere", "Color": "#3366cc", "DiceTexture": "paint_brand/none",
                  "Silhouette": "paint_brand/nothing"})");
    WinLevel(3);
    std::string error;
    ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
    EXPECT_TRUE(LogHas("ERROR: PAINT BOARD: brand \"Nowhere\" has no unit texture"));
    EXPECT_TRUE(LogHas("ERROR: PAINT BOARD: brand \"Nowhere\" has no silhouette"));
    // No stencil: the canvas lies under the paint, and the whole canvas is what is measured.
    EaselController* easel = PaintBoard().Easel();
    EXPECT_TRUE(easel->spriteOutSprite->gameObject()->activeSelf());
    EXPECT_FALSE(easel->spriteOverlaySprite->gameObject()->activeSelf());
    ASSERT_TRUE(Bonus().PaintUntilCovered(error)) << error;
    ASSERT_TRUE(Bonus().WaitForCurl(error)) << error;
    ASSERT_TRUE(Bonus().Peel(false, error)) << error;
    EXPECT_EQ(PaintBoard().SpriteOnTop(), nullptr); // nothing to stick on the stack
    ASSERT_TRUE(Bonus().WaitForTapPrompt(error)) << error;
}

TEST_F(BrandTest, WhitePaintIsAShadeOffWhiteSoItCounts)
{
    UseBrands(R"({"Brand": "Snowcap", "Color": "#ffffff", "BackgroundColor": "#e0e8f0",
                  "DiceTexture": "paint_brand/dice_waves", "Silhouette": "paint_brand/silhouette_star"})");
    WinLevel(3);
    std::string error;
    ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
    const Rgba grey(0.98f, 0.98f, 0.98f, 1.0f);
    EXPECT_EQ(PaintBoard().PaintColor(), grey);
    ASSERT_TRUE(Bonus().PaintUntilCovered(error)) << error;
    ASSERT_TRUE(Bonus().WaitForCurl(error)) << error;
    ASSERT_NE(PaintBoard().SpriteOnTop(), nullptr);
    EXPECT_EQ(PaintBoard().SpriteOnTop()->GetComponent<SpriteRenderer>()->color, grey);
    EXPECT_EQ(PaintBoard().Easel()->spriteOverlayHole->color.WithAlpha(1.0f), grey);
}

TEST_F(WonLevelTest, AResizedWindowLeavesTheMeasureAlone)
{
    WinLevel(3);
    std::string error;
    ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
    backend->Step(2);
    PaintCamera* coverage = PaintBoard().Coverage();
    coverage->CalculatePixels();
    const int before = coverage->PixelsRemain(), reference = coverage->WhitePixelsMax();
    // Wider, taller, then minimised to nothing: the count comes from the 64 x 64 target every time.
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{960, 540}, std::pair{0, 0}}) {
        backend->SetScreen(w, h, 160.0f);
        backend->Step();
        coverage->CalculatePixels();
        EXPECT_EQ(coverage->PixelsRemain(), before) << w << "x" << h;
    }
    EXPECT_EQ(coverage->WhitePixelsMax(), reference);
    backend->SetScreen(540, 960, 160.0f);
    ASSERT_TRUE(Bonus().PaintUntilCovered(error)) << error;
}

TEST_F(WonLevelTest, TwoWonLevelsLeaveOneSticker)
{
    auto stickers = [this] {
        std::vector<SpriteRenderer*> all;
        scene->FindObjectsOfType(all, true);
        return std::count_if(all.begin(), all.end(), [](SpriteRenderer* s) {
            return s->gameObject()->name() == "sticker" && !s->gameObject()->IsDestroyPending();
        });
    };
    WinLevel(3);
    std::string error;
    ASSERT_TRUE(Bonus().FinishLevel(true, error)) << error;
    EXPECT_EQ(stickers(), 1);
    Game().NextLevel();
    backend->Step();
    EXPECT_EQ(stickers(), 0); // gone with the level it was won on
    ASSERT_TRUE(bot->WinBoard(error)) << error;
    ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
    ASSERT_TRUE(Bonus().PaintUntilCovered(error)) << error;
    EXPECT_EQ(stickers(), 1);
}

TEST_F(WonLevelTest, ANextLevelDuringThePaintingDropsTheBonus)
{
    WinLevel(3);
    std::string error;
    ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
    Game().NextLevel();
    EXPECT_FALSE(PaintBoard().Painter()->IsPainting());
    EXPECT_FALSE(PaintBoard().Easel()->gameObject()->activeSelf());
    EXPECT_EQ(Game().TargetCell(), nullptr);
    ASSERT_TRUE(WaitIdle());
    backend->Step(600);
    EXPECT_FALSE(LogHas("Start Curl!"));
    EXPECT_EQ(Game().State, eState::LevelStarted);
    EXPECT_EQ(Level().State, eLevelState::WaitingForUser);
    ASSERT_TRUE(bot->WinBoard(error)) << error; // and the next level plays to its own bonus
    ASSERT_TRUE(Bonus().FinishLevel(false, error)) << error;
}

// A stack of n units standing on its own square, built the way a board builds its cells.
Cell* MakeStack(int n, GridPos pos)
{
    GameObject* object = PoolManager::Instance()->Get(Constants::PREFAB_CELL);
    Cell* cell = object->GetComponent<Cell>();
    cell->Setup(false, pos, nullptr);
    for (int i = 0; i < n; ++i)
        cell->AddUnit(std::make_shared<Unit>(1, pos));
    cell->UpdateUnitObjects();
    return cell;
}

TEST_F(WonLevelTest, TheBlackHoleSwallowsTheStackFromTheTopOnTime)
{
    Boot(1, /*consent=*/false); // the game, with no level under way
    auto* animation = FindObjectOfType<FinalAnimationController>();
    ASSERT_NE(animation, nullptr);
    for (const int n : {1, 4}) {
        SCOPED_TRACE(std::to_string(n) + " units");
        Cell* cell = MakeStack(n, GridPos(2, 1));
        bool arrived = false;
        animation->StartAnimation(cell, [&arrived] { arrived = true; });
        ASSERT_TRUE(backend->StepUntil([&] { return arrived; }, 120));
        Game().State = eState::None; // as after the tap
        std::vector<GameObject*> units;
        for (const UnitPtr& u : cell->UnitList())
            units.push_back(u->RootObject());

        std::vector<float> launches, arrivals(static_cast<size_t>(n), -1.0f);
        float done = -1.0f;
        const float t0 = Time::time();
        animation->StartBlackHoleAnimation();
        for (int frame = 0; frame < 400 && done < 0.0f; ++frame) {
            backend->Step();
            const float t = Time::time() - t0;
            while (launches.size() < animation->FireworkCount())
                launches.push_back(t);
            for (size_t i = 0; i < units.size(); ++i)
                if (arrivals[i] < 0.0f && !units[i]->activeSelf())
                    arrivals[i] = t;
            if (Game().State == eState::FinalAnimationComplete)
                done = t;
            if (done < 0.0f && launches.size() == static_cast<size_t>(n)) {
                // Every curve ends on the ground within 2 of (0, 0, -4), its apex 5 above the middle.
                EXPECT_EQ(animation->CurveCount(), static_cast<size_t>(n));
                for (const Ref<Spline>& curve : animation->Curves()) {
                    const Vec3 a = curve->GetPoint(0), apex = curve->GetPoint(1), b = curve->GetPoint(2);
                    EXPECT_NEAR(b.y, 0.0f, 1e-4f);
                    EXPECT_LE(Math::Distance(Vec2(b.x, b.z), Vec2(0, -4)), 2.0f + 1e-4f);
                    const Vec3 mid = (a + b) * 0.5f;
                    EXPECT_NEAR(apex.z, mid.z, 1e-4f);
                    EXPECT_LE(std::fabs(apex.x - mid.x), 2.0f + 1e-4f);
                    EXPECT_LE(std::fabs(apex.y - mid.y - 5.0f), 2.0f + 1e-4f);
                }
            }
        }
        // Launches every 0.3 s from 0.3 s, top unit first; each lands a second later; the hole
        // bumps and shrinks and the game hears of it 0.8 s after the last landing. Every wait may
        // end up to a frame late, and the lateness adds up along the launches.
        ASSERT_EQ(launches.size(), static_cast<size_t>(n));
        const float frame = backend->FixedDeltaTime();
        for (int k = 0; k < n; ++k) {
            const float slack = (2.0f + static_cast<float>(k)) * frame;
            EXPECT_NEAR(launches[static_cast<size_t>(k)], 0.3f + 0.3f * k, slack) << "launch " << k;
            const size_t slot = static_cast<size_t>(n - 1 - k);
            EXPECT_NEAR(arrivals[slot], 1.3f + 0.3f * k, slack + 2.0f * frame) << "arrival " << k;
        }
        EXPECT_NEAR(done, 2.1f + 0.3f * (n - 1), (5.0f + static_cast<float>(n)) * frame);
        // What the celebration made is gone with it.
        EXPECT_EQ(animation->CurveCount(), 0u);
        EXPECT_EQ(animation->FireworkCount(), 0u);
    }
}

TEST_F(WonLevelTest, TheStackSwaysFifteenDegreesAndBackEverySixSeconds)
{
    Boot(1, /*consent=*/false);
    auto* animation = FindObjectOfType<FinalAnimationController>();
    Cell* cell = MakeStack(2, GridPos(0, 0));
    animation->StartAnimation(cell, nullptr);
    animation->StartCelebration();
    auto yaw = [&] { return Math::DeltaAngle(0.0f, cell->transform().eulerAngles().y); };
    backend->SetFixedDeltaTime(0.5f);
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
        backend->Step();
        seen.push_back(yaw());
    }
    EXPECT_NEAR(seen[5], 15.0f, 0.5f); // 3 s
    EXPECT_NEAR(seen[11], 0.0f, 0.5f); // 6 s
    EXPECT_NEAR(seen[2], 7.5f, 0.5f);  // halfway up, InOutCubic is symmetric
    animation->StopCelebration();
    const float held = yaw();
    backend->Step(3);
    EXPECT_FLOAT_EQ(yaw(), held); // killed where it stood
}

TEST_F(WonLevelTest, TheBackgroundFadesToTheBrandAndBack)
{
    Boot(1, /*consent=*/false);
    BackGroundController* bg = BackGroundController::Instance();
    ASSERT_NE(bg, nullptr);
    Backdrop* white = bg->imgWhite.Get();
    Backdrop* dark = bg->imgDark.Get();
    backend->Step(20);
    EXPECT_FLOAT_EQ(white->opacity, 1.0f);
    EXPECT_FLOAT_EQ(dark->opacity, 0.0f);
    const Rgba brand(0.9f, 0.2f, 0.5f, 1.0f);
    bg->SetBackGroundColor(0.3f, brand);
    // The gradient runs from the brand colour into the playing backdrop's own colour.
    EXPECT_EQ(dark->material->GetColor(ShaderProperty::ColorA), brand);
    EXPECT_EQ(dark->material->GetColor(ShaderProperty::ColorB), white->color);
    backend->Step(6); // 0.1 s of 0.3
    const float darkMid = dark->opacity, whiteMid = white->opacity;
    EXPECT_GT(darkMid, 0.0f);
    EXPECT_LT(darkMid, 0.2f); // InCubic starts slowly
    EXPECT_LT(whiteMid, 0.7f);
    bg->SetBackGroundWhite();
    backend->Step(1);
    // Back from wherever they stood, over 0.2 s.
    EXPECT_LT(dark->opacity, darkMid);
    EXPECT_GT(white->opacity, whiteMid);
    backend->Step(12);
    EXPECT_FLOAT_EQ(white->opacity, 1.0f);
    EXPECT_FLOAT_EQ(dark->opacity, 0.0f);
}

} // namespace
