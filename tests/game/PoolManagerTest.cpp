/*
 * Checks that PoolManager hands out an inactive object before it makes a new one, and that its
 * count follows the objects that really exist. An object's active flag is what marks it as taken
 * or free: Get switches it on, and Back switches it off and moves the object under the pool.
 * Destroyed objects drop out of the count, and failed requests never enter it.
 */
#include "game/PoolManager.h"
#include "ServiceFixture.h"
#include "game/PrefabManager.h"

namespace {

class PoolManagerTest : public ServiceTest {
protected:
    PoolManagerTest()
    {
        scene.CreateObject("prefabs")->AddComponent<PrefabManager>();
        pool = scene.CreateObject("pool")->AddComponent<PoolManager>();
        // The template sits in the asset scene, apart from the test scene in which the pool works.
        Resources::RegisterTemplate("game/dice", Resources::AssetScene().CreateObject("dice template"));
    }
    PoolManager* pool = nullptr;
};

TEST_F(PoolManagerTest, FirstFreeObjectInListOrderIsReused)
{
    GameObject* a = pool->Get("game/dice");
    GameObject* b = pool->Get("game/dice");
    GameObject* c = pool->Get("game/dice");
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a != b && b != c && a != c);
    for (GameObject* obj : {a, b, c}) {
        EXPECT_TRUE(obj->activeSelf());
        EXPECT_EQ(obj->name(), "game/dice");
        EXPECT_EQ(obj->transform().parent(), &pool->transform());
    }

    b->transform().SetPosition({3, 4, 5});
    pool->Back(b);
    EXPECT_FALSE(b->activeSelf());
    // b is the one inactive object of the three, so it must come back instead of a fourth being
    // made.
    EXPECT_EQ(pool->Get("game/dice"), b);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(b->transform().position(), Vec3(3, 4, 5)); // callers place what they take
    EXPECT_EQ(pool->CountFor("game/dice"), 3u);

    // Whoever deactivates a pooled object frees it, handed back or not.
    c->SetActive(false);
    EXPECT_EQ(pool->Get("game/dice"), c);
    EXPECT_EQ(pool->CountFor("game/dice"), 3u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PoolManagerTest, CountSettlesAtTheMostInUseAtOnce)
{
    // The highest demand is 5, reached twice a round over three rounds. A pool that made new
    // objects while free ones remained would end above 5.
    const int inUse[] = {2, 5, 3, 5, 1, 4};
    for (int round = 0; round < 3; ++round)
        for (int n : inUse) {
            std::vector<GameObject*> taken;
            taken.reserve(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                taken.push_back(pool->Get("game/dice"));
            // Objects go back after all n have been taken. Returning each one straight away would
            // keep the pool at a single object and prove nothing.
            for (GameObject* obj : taken)
                pool->Back(obj);
            backend.Step();
        }
    EXPECT_EQ(pool->CountFor("game/dice"), 5u);
}

TEST_F(PoolManagerTest, ReturnedObjectMovesUnderThePool)
{
    GameObject* obj = pool->Get("game/dice");
    GameObject* holder = scene.CreateObject("board");
    obj->transform().SetParent(&holder->transform(), true);
    pool->Back(obj);
    EXPECT_EQ(obj->transform().parent(), &pool->transform());
    // The old parent must lose the object too, or destroying the board would take a pooled object
    // with it.
    EXPECT_TRUE(holder->transform().children().empty());
}

TEST_F(PoolManagerTest, EmptyOrUnknownPathAddsNothing)
{
    EXPECT_EQ(pool->Get(""), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "POOL MANAGER: path to an object is empty!");
    EXPECT_EQ(pool->CountFor(""), 0u);

    EXPECT_EQ(pool->Get("game/nothing"), nullptr);
    // Asked twice, because a null stored by the first miss could be counted or handed out by the
    // second.
    EXPECT_EQ(pool->Get("game/nothing"), nullptr);
    EXPECT_EQ(pool->CountFor("game/nothing"), 0u);
}

TEST_F(PoolManagerTest, ObjectsDestroyedElsewhereAreForgotten)
{
    GameObject* a = pool->Get("game/dice");
    GameObject* b = pool->Get("game/dice");
    pool->Back(a);
    // a is inactive and first in the list, so the pending destruction alone must rule it out.
    Destroy(a);
    // Still in the scene until the frame ends, but already promised to go: not handed out.
    GameObject* c = pool->Get("game/dice");
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    backend.Step();
    // Three objects were made; a is gone, b and c remain.
    EXPECT_EQ(pool->CountFor("game/dice"), 2u);
    pool->Back(c);
    EXPECT_EQ(pool->Get("game/dice"), c);
}

} // namespace
