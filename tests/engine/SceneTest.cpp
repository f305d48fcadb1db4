/*
 * Drives a Scene through a HeadlessBackend and checks when component callbacks fire, what lookups
 * return and what destruction removes. Hooks components append their label and an event to one
 * shared log, so the order of calls can be compared as a list; tests clear it just before the part
 * they examine. Creation, activation and reparenting take effect at once, whereas Start, Update
 * and the removal of destroyed objects wait for backend.Step().
 */
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Shared by all Hooks and longer-lived than the fixture, which is why SetUp has to clear it.
std::vector<std::string> g_log;

class Hooks : public Behaviour<Hooks> {
public:
    std::string label;
    explicit Hooks(std::string name = "") : label(std::move(name)) {}
    void OnEnable() override { g_log.push_back(label + "+"); }
    void OnDisable() override { g_log.push_back(label + "-"); }
    void Start() override { g_log.push_back(label + ":Start"); }
    void Update() override { g_log.push_back(label + ":Update"); }
};

// Adds a Hooks component to its own object during its first Update.
class Spawner : public Behaviour<Spawner> {
public:
    void Update() override
    {
        // The guard limits this to one component although Update runs every frame. "late" goes to
        // the constructor, so the label is already set when OnEnable logs "late+".
        if (!spawned)
            spawned = gameObject()->AddComponent<Hooks>("late");
    }
    Hooks* spawned = nullptr;
};

class Marker : public Behaviour<Marker> {};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        // Free functions such as FindObject and Destroy are given no scene, so the tests need an
        // active one.
        Scene::SetActive(&scene);
    }
    Scene scene;
    // Must stay declared after the scene: it is built from a reference to it, and members are
    // destroyed in reverse order.
    HeadlessBackend backend{scene};
};

TEST_F(SceneTest, ActivationCascadesThroughReparentingAndComponentEnable)
{
    GameObject* off = scene.CreateObject("off");
    off->SetActive(false);
    GameObject* on = scene.CreateObject("on");
    GameObject* item = scene.CreateObject("item", &on->transform());
    GameObject* leaf = scene.CreateObject("leaf", &item->transform());
    auto* hi = item->AddComponent<Hooks>("item");
    leaf->AddComponent<Hooks>("leaf");
    // Adding the components has already logged their OnEnable; only the changes below are of
    // interest.
    g_log.clear();

    item->transform().SetParent(&off->transform()); // into an inactive parent
    // The parent is told before its child. Neither object's own active flag was touched; only the
    // inherited state changed.
    EXPECT_EQ(g_log, (std::vector<std::string>{"item-", "leaf-"}));
    g_log.clear();
    item->transform().SetParent(&on->transform());
    EXPECT_EQ(g_log, (std::vector<std::string>{"item+", "leaf+"}));

    g_log.clear();
    hi->SetEnabled(false);
    hi->SetEnabled(false); // no second call
    on->SetActive(false);  // the disabled component gets nothing more
    on->SetActive(true);
    hi->SetEnabled(true);
    // Traced: disabling gives "item-" and the repeat nothing; switching the parent off and on
    // gives "leaf-" and "leaf+" only, because item is disabled; enabling it again gives "item+".
    EXPECT_EQ(g_log, (std::vector<std::string>{"item-", "leaf-", "leaf+", "item+"}));
}

TEST_F(SceneTest, ComponentsAddedDuringUpdateStartNextFrameBeforeTheirFirstUpdate)
{
    GameObject* go = scene.CreateObject("spawner");
    auto* spawner = go->AddComponent<Spawner>();
    // This frame runs the spawner's Update, which adds the component: OnEnable fires inside
    // AddComponent, the rest waits for the next frame.
    backend.Step();
    ASSERT_NE(spawner->spawned, nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"late+"})); // not started, not updated in the frame it appeared
    g_log.clear();
    backend.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"late:Start", "late:Update"}));

    // A component that is disabled before its first frame starts only once enabled.
    auto* later = scene.CreateObject("later")->AddComponent<Hooks>("d");
    later->SetEnabled(false);
    g_log.clear();
    backend.Step(2);
    // Counted rather than compared as a list, because the "late" component keeps logging an Update
    // each frame.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "d:Start"), 0);
    later->SetEnabled(true);
    g_log.clear();
    backend.Step();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "d:Start"), 1);
}

TEST_F(SceneTest, LookupsSeeInactiveDescendantsOnlyWhenAsked)
{
    GameObject* root = scene.CreateObject("root");
    GameObject* mid = scene.CreateObject("mid", &root->transform());
    GameObject* leaf = scene.CreateObject("leaf", &mid->transform());
    auto* marker = leaf->AddComponent<Marker>();
    // Switches off the middle object only, so leaf is inactive through its ancestor while its own
    // flag stays on.
    mid->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), marker);
    std::vector<Marker*> all;
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all, std::vector<Marker*>{marker});
    EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Marker>(true), marker);
    EXPECT_EQ(scene.Find("leaf"), nullptr); // only active objects by name
    // The search upward begins at leaf itself and finds the marker there, even though leaf is
    // inactive at this point.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), marker);

    mid->SetActive(true);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), marker);
    EXPECT_EQ(FindObjectOfType<Marker>(), marker);
    EXPECT_EQ(FindObject("leaf"), leaf);
    // Unlike the searches through children, this looks at the object's own components only, and
    // the marker sits on leaf.
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
}

TEST_F(SceneTest, LookupsByTypeFollowComponentsAsTheyComeAndGoInCreationOrder)
{
    auto* a = scene.CreateObject("a")->AddComponent<Marker>();
    auto* b = scene.CreateObject("b")->AddComponent<Marker>();
    auto* hooks = scene.CreateObject("hooks")->AddComponent<Hooks>("h");
    // Uses a fresh vector on each call so that one search cannot mix with the results of an
    // earlier one.
    auto find = [&] {
        std::vector<Marker*> found;
        scene.FindObjectsOfType(found);
        return found;
    };
    EXPECT_EQ(find(), (std::vector<Marker*>{a, b}));

    // Made after the type was first looked for, by hand and by copy.
    auto* c = scene.CreateObject("c")->AddComponent<Marker>();
    // The copied object gets a Marker of its own, created after c, which puts it last in the list.
    GameObject* copy = scene.Instantiate(*a->gameObject());
    auto* d = copy->GetComponent<Marker>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(find(), (std::vector<Marker*>{a, b, c, d}));

    scene.Destroy(b->gameObject());
    // The cast asks for the component alone to go, while the line above takes b together with its
    // whole object. Both disappear from lookups after the next step.
    scene.Destroy(static_cast<Component*>(a));
    backend.Step();
    EXPECT_EQ(find(), (std::vector<Marker*>{c, d}));
    EXPECT_EQ(scene.FindObjectOfType<Marker>(), c);
    // Another type, and the base of all, are their own lists.
    std::vector<Hooks*> allHooks;
    scene.FindObjectsOfType(allHooks);
    EXPECT_EQ(allHooks, std::vector<Hooks*>{hooks});
    std::vector<Component*> everything;
    scene.FindObjectsOfType(everything);
    // Creation order holds across types: hooks was made before c and d. Transforms are not listed,
    // although the remaining objects have them.
    EXPECT_EQ(everything, (std::vector<Component*>{hooks, c, d}));
}

TEST_F(SceneTest, DestroyingAParentTakesItsChildrenAndComponentsCanGoAlone)
{
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", &parent->transform());
    auto* hc = child->AddComponent<Hooks>("child");
    auto* marker = parent->AddComponent<Marker>();
    // Refs turn empty when their target is destroyed, so survival can be asked without touching
    // the raw pointers.
    Ref<GameObject> childRef(child);
    Ref<Hooks> hooksRef(hc);
    Ref<Marker> markerRef(marker);
    const size_t before = scene.ObjectCount();

    Destroy(marker);
    backend.Step();
    EXPECT_FALSE(markerRef);
    EXPECT_EQ(parent->GetComponent<Marker>(), nullptr);
    EXPECT_TRUE(hooksRef);

    g_log.clear();
    Destroy(parent);
    Destroy(parent); // asking twice is harmless
    // Destroy only schedules the removal; the objects live on until the next step.
    EXPECT_TRUE(childRef);
    backend.Step();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(hooksRef);
    EXPECT_EQ(hooksRef.Get(), nullptr);
    EXPECT_TRUE(hooksRef == nullptr);
    // Two fewer for parent and child, each counted once despite the double request. The marker
    // destroyed earlier was a component and did not change the count.
    EXPECT_EQ(scene.ObjectCount(), before - 2);
    // Destruction still runs OnDisable on the child's component, as the last event logged.
    EXPECT_EQ(g_log.back(), "child-");
}

} // namespace
