/*
 * Checks the order in which component hooks run and what becomes of objects that are deactivated,
 * destroyed or cloned. Probe appends its label and the hook's name to one global list, which the
 * fixture clears before each test and the tests compare as a whole sequence. Some hooks run inside
 * AddComponent and SetActive themselves, while Start, Update and the deferred destruction wait for
 * backend.Step.
 */
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

class Probe : public Behaviour<Probe> {
public:
    // Read each time a hook runs, so a hook that comes before the assignment records a bare
    // ":Awake".
    const char* label = "";
    int updates = 0;
    void Awake() override { Record(":Awake"); }
    void OnEnable() override { Record(":OnEnable"); }
    void Start() override { Record(":Start"); }
    void Update() override
    {
        // Only the first update is recorded, which keeps the expected lists short however many
        // frames a test steps.
        if (updates++ == 0)
            Record(":Update");
    }
    void OnDisable() override { Record(":OnDisable"); }
    void OnDestroy() override { Record(":OnDestroy"); }

private:
    void Record(const char* hook) const { g_calls.push_back(std::string(label) + hook); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        Scene::SetActive(&scene);
    }
    Scene scene;
    // Declared after the scene it refers to, so it is built later and destroyed earlier.
    HeadlessBackend backend{scene};
};

TEST_F(LifecycleTest, StartRunsBeforeFirstUpdateAfterAllAwakes)
{
    GameObject* a = scene.CreateObject("a");
    a->AddComponent<Probe>()->label = "x"; // label set after Awake; the later hooks see it
    GameObject* b = scene.CreateObject("b");
    auto* pb = b->AddComponent<Probe>();
    pb->label = "b";
    backend.Step();
    // Awake and OnEnable come in pairs, one pair per AddComponent. Both Starts then run inside
    // Step before either Update.
    const std::vector<std::string> expected = {":Awake",  ":OnEnable", ":Awake",   ":OnEnable",
                                               "x:Start", "b:Start",   "x:Update", "b:Update"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndCascades)
{
    GameObject* parent = scene.CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = scene.CreateObject("child", &parent->transform());
    // Under an inactive parent AddComponent runs no hook, so the label is already set when Awake
    // finally comes.
    child->AddComponent<Probe>()->label = "c";
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    // A child switched off itself stays off when its parent comes back.
    g_calls.clear();
    // The child is already inactive through its parent, so this changes its own flag without a
    // second OnDisable.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndRefsGoNull)
{
    GameObject* go = scene.CreateObject("doomed");
    auto* p = go->AddComponent<Probe>();
    p->label = "d";
    Ref<GameObject> ref(go);
    Ref<Probe> pref(p);
    backend.Step();
    Destroy(go);
    // Destroy only marks the object. References hold until the end of the next Step, after which
    // go and p must not be used.
    EXPECT_TRUE(ref);
    EXPECT_EQ(scene.Find("doomed"), nullptr); // pending objects are not found
    g_calls.clear();
    backend.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"d:OnDisable", "d:OnDestroy"}));
}

TEST_F(LifecycleTest, InstantiateCopiesComponentStateAndRemapsInnerReferences)
{
    struct Holder : Behaviour<Holder> {
        int value = 0;
        Ref<GameObject> inner;
        Ref<GameObject> outer;
        // A copied Ref still names the original's object. Remapping turns those that point inside
        // the cloned tree to their copies and leaves the others alone, so both fields can be
        // passed without asking which is which.
        void RemapReferences(const CloneMap& map) override
        {
            map.Remap(inner);
            map.Remap(outer);
        }
    };
    GameObject* outside = scene.CreateObject("outside");
    GameObject* original = scene.CreateObject("orig");
    GameObject* child = scene.CreateObject("kid", &original->transform());
    auto* h = original->AddComponent<Holder>();
    h->value = 7;
    h->inner = child;
    h->outer = outside;
    original->transform().SetLocalPosition({1, 2, 3});

    GameObject* copy = Instantiate(*original);
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->value, 7);
    // The copy's inner must be its own "kid", found through the copy's transform, while outer is
    // still the shared outside object.
    EXPECT_EQ(hc->inner.Get(), copy->transform().Find("kid")->gameObject());
    EXPECT_NE(hc->inner.Get(), child);
    EXPECT_EQ(hc->outer.Get(), outside);
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
}

} // namespace
