/*
 * Exercises stacks, glow, bend, flip with undo, history and animation events on a small board
 * built beside the booted level. Each test gets a fresh board, and those that need a certain stack
 * clear a cell and fill it through the helper. Time moves only by stepping the backend, so
 * animations are checked after counted steps or awaited with a step limit. Tiles are 0.2 high and
 * the lowest one has its centre at 0.1, which the expected heights build on.
 */
#include "GameFixture.h"
#include "board/AnimationEvents.h"
#include "board/FlipCommand.h"
#include "board/HistoryController.h"
#include "platform/engine/ClipPlayer.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Tween.h"

namespace {

class CellTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Boot(1, /*consent=*/false);
        board = std::make_unique<LevelData>(2, 1); // waffles of 1 at (0,0) and (1,0)
    }
    void TearDown() override
    {
        board.reset();
        GameFixture::TearDown();
    }
    // Adds units bottom to top on top of what is already there, so callers clear the cell first;
    // the two updates run once, after the last unit is in.
    void Stack(Cell& cell, std::initializer_list<int> ids)
    {
        for (int id : ids)
            cell.AddUnit(std::make_shared<Unit>(id, cell.Position()));
        cell.UpdateUnitObjects();
        cell.UpdateState();
    }
    static float LocalHeight(const Cell& c, size_t i)
    {
        return c.UnitList()[i]->RootObject()->transform().localPosition().y;
    }
    std::unique_ptr<LevelData> board;
};

TEST_F(CellTest, StackOfTwoShowsItsSumAboveTheTop)
{
    Cell& cell = *board->GetCell({0, 0});
    cell.Clear();
    Stack(cell, {2, 2});
    EXPECT_EQ(cell.WholeNumber(), 4);
    ASSERT_NE(cell.NumberLabel(), nullptr);
    EXPECT_EQ(cell.NumberLabel()->text, "4");
    EXPECT_TRUE(cell.NumberLabel()->gameObject()->activeSelf());
    // Two tiles of 0.2 reach up to 0.4 and the label floats 0.01 above them; the hit box spans the
    // same 0.4 with its centre halfway.
    EXPECT_NEAR(cell.NumberLabel()->transform().position().y, 0.41f, 1e-5f);
    auto* box = cell.GetComponent<BoxCollider>();
    EXPECT_TRUE(box->enabled());
    EXPECT_NEAR(box->size.y, 0.4f, 1e-6f);
    EXPECT_NEAR(box->center.y, 0.2f, 1e-6f);
    const auto number4 = Resources::LoadMaterial("game/materials/number04");
    for (const UnitPtr& u : cell.UnitList()) {
        ASSERT_NE(u->MaterialCopy(), nullptr);
        EXPECT_NE(u->MaterialCopy(), number4);                                         // a copy of its own...
        EXPECT_EQ(u->MaterialCopy()->GetColor("_Color"), number4->GetColor("_Color")); // ...of the material of 4
    }
    // Centre of the top tile: 0.1 + 0.2 * (2 - 1) = 0.3. With no tiles the same sum gives 0.1 -
    // 0.2 = -0.1, as the next test expects.
    EXPECT_NEAR(cell.TopPosition().y, 0.3f, 1e-6f);
}

TEST_F(CellTest, EmptiedCellHasNoNumberAndNoHitBox)
{
    Cell& cell = *board->GetCell({1, 0});
    cell.Clear();
    cell.UpdateState();
    EXPECT_EQ(cell.WholeNumber(), 0);
    EXPECT_FALSE(cell.NumberLabel()->gameObject()->activeSelf());
    EXPECT_FALSE(cell.GetComponent<BoxCollider>()->enabled());
    EXPECT_NEAR(cell.TopPosition().y, -0.1f, 1e-6f);
    EXPECT_EQ(cell.gameObject()->name(), "cell_1_0");
}

TEST_F(CellTest, BounceRisesByUnitAndSettles)
{
    Cell& cell = *board->GetCell({0, 0});
    cell.Clear();
    Stack(cell, {1, 1, 2});
    backend->SetFixedDeltaTime(1.0f / 12.0f); // progress 0.5 after one step
    backend->Step();
    bool done = false;
    Level().StartRoutine(cell.Bounce([&done] { done = true; }));
    // Unit i rises by 0.025 * (i + 1) at half time, so the rest heights 0, 0.2 and 0.4 become
    // 0.025, 0.25 and 0.475. They are read without another step, so the routine must move the
    // units as soon as it starts.
    EXPECT_NEAR(LocalHeight(cell, 0), 0.025f, 1e-5f);
    EXPECT_NEAR(LocalHeight(cell, 1), 0.25f, 1e-5f);
    EXPECT_NEAR(LocalHeight(cell, 2), 0.475f, 1e-5f);
    ASSERT_TRUE(backend->StepUntil([&done] { return done; }, 10));
    EXPECT_NEAR(LocalHeight(cell, 0), 0.0f, 1e-5f);
    EXPECT_NEAR(LocalHeight(cell, 1), 0.2f, 1e-5f);
    EXPECT_NEAR(LocalHeight(cell, 2), 0.4f, 1e-5f);
}

TEST_F(CellTest, GlowOnlyOnWaffles)
{
    Cell& waffle = *board->GetCell({0, 0});
    // A cell made by adding a unit is no waffle, so both glow calls must leave its sprite off and
    // without tweens.
    board->AddUnit(GridPos(0, 1), 1);
    Cell& plain = *board->GetCell({0, 1});
    plain.EnableGlow();
    EXPECT_FALSE(plain.spriteGlow->enabled());
    EXPECT_EQ(Tweens::CountActive(plain.spriteGlow.Get()), 0);
    plain.DisableGlow(false);
    EXPECT_EQ(Tweens::CountActive(plain.spriteGlow.Get()), 0);

    // The glow fades in green (#06ff00), then pulses over 3 s to cyan (#00d8ff) and back.
    const Rgba green(6.0f / 255.0f, 1.0f, 0.0f, 1.0f);
    const Rgba cyan(0.0f, 216.0f / 255.0f, 1.0f, 1.0f);
    auto expectColor = [&waffle](Rgba expected, float tolerance, const char* when) {
        const Rgba c = waffle.spriteGlow->color;
        EXPECT_NEAR(c.r, expected.r, tolerance) << when;
        EXPECT_NEAR(c.g, expected.g, tolerance) << when;
        EXPECT_NEAR(c.b, expected.b, tolerance) << when;
        EXPECT_NEAR(c.a, expected.a, tolerance) << when;
    };
    waffle.EnableGlow();
    EXPECT_TRUE(waffle.spriteGlow->enabled());
    expectColor(green.WithAlpha(0.0f), 1e-6f, "as it starts");
    backend->Step(61); // the 1 s fade-in
    EXPECT_TRUE(waffle.spriteGlow->enabled());
    expectColor(green, 1e-4f, "faded in");
    // At 60 steps a second 180 steps are 3 s, one leg of the pulse; the same again brings it back
    // to green.
    backend->Step(180);
    expectColor(cyan, 1e-3f, "at the far end of the pulse");
    backend->Step(180);
    expectColor(green, 1e-3f, "back");
    waffle.DisableGlow(false);
    backend->Step(70);
    EXPECT_FALSE(waffle.spriteGlow->enabled());
}

TEST_F(CellTest, KeepAngleSnapsToQuarterTurns)
{
    // Angles go to the nearest multiple of 90, and those above 180 count as 360 less: 270 becomes
    // -90, and 180.01 becomes -179.99 and so -180, while 180 itself stays. 44 and 46 lie on either
    // side of a rounding boundary.
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f},       {90.0f, 90.0f},    {-90.0f, -90.0f}, {180.0f, 180.0f}, {-180.0f, -180.0f}, {0.3f, 0.0f},
        {44.0f, 0.0f},      {46.0f, 90.0f},    {134.0f, 90.0f},  {136.0f, 180.0f}, {-44.0f, 0.0f},     {-46.0f, -90.0f},
        {-136.0f, -180.0f}, {179.99f, 180.0f}, {270.0f, -90.0f}, {359.9f, 0.0f},   {180.01f, -180.0f},
    };
    for (const auto& [in, out] : cases)
        EXPECT_FLOAT_EQ(Cell::KeepAngle(in), out) << "angle " << in;
}

TEST_F(CellTest, BendTurnsTowardTheSwipeAndComesBack)
{
    Cell& cell = *board->GetCell({0, 0});
    Transform* parent = cell.transform().parent();
    const std::pair<eSwipeDirection, float> cases[] = {{eSwipeDirection::Left, 0.0f},
                                                       {eSwipeDirection::Right, 180.0f},
                                                       {eSwipeDirection::Up, 90.0f},
                                                       {eSwipeDirection::Down, 270.0f}};
    for (const auto& [dir, yaw] : cases) {
        bool done = false;
        cell.DoBend(dir, [&done] { done = true; });
        // During the bend the cell hangs two levels below a rig whose yaw gives the direction. The
        // angle is read back as 0 to 360, so Down is 270 and not -90.
        Transform* rig = cell.transform().parent()->parent();
        ASSERT_NE(rig, nullptr);
        EXPECT_NEAR(rig->eulerAngles().y, yaw, 1e-3f);
        ASSERT_TRUE(backend->StepUntil([&done] { return done; }, 60));
        EXPECT_EQ(cell.transform().parent(), parent);
        EXPECT_NEAR(glm::length(cell.transform().position() - Vec3(0, 0.1f, 0)), 0.0f, 1e-4f);
    }
}

TEST_F(CellTest, FlipLandsUpsideDownAndUndoRestoresOrder)
{
    Cell& target = *board->GetCell({0, 0});
    Cell& source = *board->GetCell({1, 0});
    target.Clear();
    source.Clear();
    Stack(target, {4, 4});    // t0, t1
    Stack(source, {2, 2, 4}); // s0, s1, s2 (bottom to top): sums 8 and 8
    // Copies of the lists, kept because the command empties one and extends the other.
    const auto t = target.UnitList();
    const auto s = source.UnitList();

    auto cmd = std::make_shared<FlipCommand>(&source, &target, eSwipeDirection::Left);
    EXPECT_EQ(cmd->GetShift(0.5f, false), Vec3(-0.5f, 0.5f, 0.0f));
    EXPECT_EQ(cmd->GetAngle(false), Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(cmd->GetAngle(true), Vec3(0.0f, 180.0f, 0.0f));
    Cell* landed = nullptr;
    cmd->OnCompleteCommandEvent.Add([&](Cell* c) {
        landed = c;
        // The event comes after both flags are down, so a listener sees a finished command and a
        // free cell.
        EXPECT_FALSE(cmd->IsExecuted());
        EXPECT_FALSE(c->UnderFlipFlopAnimation);
    });
    cmd->Execute();
    EXPECT_TRUE(cmd->IsExecuted());
    EXPECT_TRUE(target.UnderFlipFlopAnimation);
    // The unit lists change at once, before the clip has played: the carried stack goes on top in
    // reverse, since turning it over puts s2 lowest.
    EXPECT_EQ(target.UnitList(), (std::vector<UnitPtr>{t[0], t[1], s[2], s[1], s[0]}));
    EXPECT_TRUE(source.UnitList().empty());
    EXPECT_EQ(source.WholeNumber(), 0);
    // The rotator stands on the shared edge at the mean height of the two stacks.
    Transform* rotator = s[0]->RootObject()->transform().parent()->parent();
    // Stacks of two and three tiles are 0.4 and 0.6 high, mean 0.5; x = 0.5 lies halfway between
    // the cells at 0 and 1.
    EXPECT_NEAR(glm::length(rotator->position() - Vec3(0.5f, 0.5f, 0.0f)), 0.0f, 1e-5f);

    ASSERT_TRUE(backend->StepUntil([&] { return landed != nullptr; }, 120));
    EXPECT_EQ(landed, &target);
    EXPECT_EQ(target.WholeNumber(), 16);
    for (size_t i = 0; i < target.UnitList().size(); ++i) {
        const Vec3 p = target.UnitList()[i]->RootObject()->transform().position();
        // The five tiles end with their centres at 0.1, 0.3, 0.5, 0.7 and 0.9, and hang under the
        // target instead of the rotator.
        EXPECT_NEAR(p.y, 0.2f * static_cast<float>(i) + 0.1f, 1e-4f);
        EXPECT_NEAR(p.x, 0.0f, 1e-4f);
        EXPECT_EQ(target.UnitList()[i]->RootObject()->transform().parent(), &target.transform());
    }
    // The carried pieces have turned over: their up now points down.
    EXPECT_LT(s[0]->RootObject()->transform().up().y, -0.99f);

    Cell* undone = nullptr;
    cmd->OnCompleteUndoEvent.Add([&](Cell* c) { undone = c; });
    cmd->Undo();
    // Undo changes the lists first, too; a second reversal gives the source its old order back.
    EXPECT_EQ(source.UnitList(), (std::vector<UnitPtr>{s[0], s[1], s[2]}));
    EXPECT_EQ(target.UnitList(), (std::vector<UnitPtr>{t[0], t[1]}));
    // Both cells still show the pre-undo stacks until the clip ends.
    EXPECT_EQ(target.WholeNumber(), 16);
    Transform* undoRotator = s[0]->RootObject()->transform().parent()->parent();
    EXPECT_NEAR(glm::length(undoRotator->position() - Vec3(0.5f, 0.5f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(undoRotator->gameObject()->GetComponent<ClipPlayer>()->speed, 1.5f);
    ASSERT_TRUE(backend->StepUntil([&] { return undone != nullptr; }, 120));
    EXPECT_EQ(undone, &source);
    EXPECT_EQ(source.WholeNumber(), 8);
    EXPECT_EQ(target.WholeNumber(), 8);
    EXPECT_GT(s[0]->RootObject()->transform().up().y, 0.99f);
}

TEST_F(CellTest, ShiftAndAngleTable)
{
    Cell& a = *board->GetCell({0, 0});
    Cell& b = *board->GetCell({1, 0});
    struct Case {
        eSwipeDirection dir;
        Vec3 moveShift, undoShift;
        float moveYaw, undoYaw;
    };
    // The shift is half a cell along the swipe with the height passed through; undo goes the
    // opposite way with a yaw half a turn apart, for example 90 and -90 for Up. Without a
    // direction there is neither sideways shift nor yaw. The commands are never executed, so the
    // same two cells serve each row.
    const Case cases[] = {
        {eSwipeDirection::Right, {0.5f, 0.2f, 0}, {-0.5f, 0.2f, 0}, 180, 0},
        {eSwipeDirection::Up, {0, 0.2f, 0.5f}, {0, 0.2f, -0.5f}, 90, -90},
        {eSwipeDirection::Left, {-0.5f, 0.2f, 0}, {0.5f, 0.2f, 0}, 0, 180},
        {eSwipeDirection::Down, {0, 0.2f, -0.5f}, {0, 0.2f, 0.5f}, -90, 90},
        {eSwipeDirection::None, {0, 0.2f, 0}, {0, 0.2f, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        FlipCommand cmd(&a, &b, c.dir);
        EXPECT_EQ(cmd.GetShift(0.2f, false), c.moveShift);
        EXPECT_EQ(cmd.GetShift(0.2f, true), c.undoShift);
        EXPECT_EQ(cmd.GetAngle(false), Vec3(0, c.moveYaw, 0));
        EXPECT_EQ(cmd.GetAngle(true), Vec3(0, c.undoYaw, 0));
    }
}

TEST_F(CellTest, HistoryRaisesAfterEveryChange)
{
    HistoryController history;
    std::vector<bool> seen;
    history.OnHistoryChangedEvent.Add([&seen](bool notEmpty) { seen.push_back(notEmpty); });
    history.Clear();
    auto cmd = std::make_shared<FlipCommand>(board->GetCell({0, 0}), board->GetCell({1, 0}), eSwipeDirection::Right);
    history.AddCommand(cmd);
    history.AddCommand(cmd);
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(history.GetLastCommand(), cmd);
    EXPECT_EQ(history.GetLastCommand(), cmd);
    EXPECT_EQ(history.GetLastCommand(), nullptr); // empty: nothing raised
    // One value per change: the clear, two adds of the same command, then two removals leaving one
    // and none. GetLastCommand takes the command out, and clearing an empty history still reports.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, true, false}));
}

TEST_F(CellTest, AnimationEventsReportsOncePerPlay)
{
    GameObject* rig = PoolManager::Instance()->Get(Constants::PREFAB_SOMERSET_ROTATE);
    auto* events = rig->GetComponent<AnimationEvents>();
    int ends = 0;
    events->OnEndAnimationEvent.Add([&ends] { ++ends; });
    events->Play(false);
    EXPECT_FLOAT_EQ(rig->GetComponent<ClipPlayer>()->speed, 1.0f);
    backend->Step(60);
    EXPECT_EQ(ends, 1);
    events->Play(true); // the listener was dropped with the first report
    backend->Step(60);
    EXPECT_EQ(ends, 1);
    // No listener is left after a report, so whoever plays the rig again has to subscribe again.
    EXPECT_FALSE(events->OnEndAnimationEvent.HasListeners());
}

} // namespace
