/*
 * Checks PrefabManager as a cache in front of Resources: the first successful request loads an
 * asset, and later requests for the same path reuse it even if something else has been registered
 * there since. What the caller receives depends on the kind: game objects are new instances,
 * materials are separate copies, and sprites are one shared object. For templates and sprites a
 * miss is not remembered, so an asset registered later is still found.
 */
#include "game/PrefabManager.h"
#include "ServiceFixture.h"

namespace {

class PrefabManagerTest : public ServiceTest {
protected:
    PrefabManagerTest() { prefabs = scene.CreateObject("prefabs")->AddComponent<PrefabManager>(); }

    // The object's name is the marker: it tells which of two templates registered under one path
    // an instance was made from.
    static GameObject* RegisterTemplate(const std::string& path, const std::string& name)
    {
        GameObject* templ = Resources::AssetScene().CreateObject(name);
        Resources::RegisterTemplate(path, templ);
        return templ;
    }
    // The name repeats the path so that a test can see which asset was loaded, and the colour
    // tells apart two materials registered under the same path.
    static std::shared_ptr<Material> RegisterMaterial(const std::string& path, Rgba color)
    {
        auto material = std::make_shared<Material>();
        material->name = path;
        material->SetColor("_Color", color);
        Resources::RegisterMaterial(path, material);
        return material;
    }

    PrefabManager* prefabs = nullptr;
};

TEST_F(PrefabManagerTest, GameObjectsAreNewInstancesOfTheTemplateLoadedOnce)
{
    GameObject* templ = RegisterTemplate("game/dice", "dice-a");
    GameObject* first = prefabs->GetGameObject("game/dice");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, templ);
    // The template lives in the asset scene, but the instance must land in the test scene, which
    // the fixture made the active one.
    EXPECT_EQ(&first->scene(), &scene);
    EXPECT_EQ(first->name(), "dice-a");

    // A later registration under the same path does not replace what was loaded.
    RegisterTemplate("game/dice", "dice-b");
    GameObject* second = prefabs->GetGameObject("game/dice");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->name(), "dice-a");
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrefabManagerTest, EmptyOrUnknownPathIsLoggedAndAnsweredWithNone)
{
    EXPECT_EQ(prefabs->GetGameObject(""), nullptr);
    EXPECT_EQ(prefabs->GetGameObject("game/nothing"), nullptr);
    // One line for each failed request, in order; an empty path has its own message and is not
    // looked up as an unknown one.
    EXPECT_EQ(errors, (std::vector<std::string>{"PREFAB MANAGER: path to an object is empty!",
                                                "PREFAB MANAGER: gameobject was'nt loaded: game/nothing"}));
    // A template registered after a miss is found on the next request.
    RegisterTemplate("game/nothing", "late");
    EXPECT_NE(prefabs->GetGameObject("game/nothing"), nullptr);
}

TEST_F(PrefabManagerTest, MaterialsAreDistinctCopiesOfOneLoadedMaterial)
{
    const auto original = RegisterMaterial("game/materials/number08", {1, 0, 0, 1});
    const auto a = prefabs->GetMaterial(8);
    // Cached: a replacement registered now is not picked up.
    RegisterMaterial("game/materials/number08", {0, 0, 1, 1});
    const auto b = prefabs->GetMaterial(8);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Even the first caller gets a copy and not the registered object, so recolouring it cannot
    // reach the cache.
    EXPECT_NE(a, original);
    EXPECT_EQ(a->name, "game/materials/number08");
    EXPECT_EQ(b->GetColor("_Color"), Rgba(1, 0, 0, 1));

    // Each copy belongs to its unit: changing one leaves the other and the cached one alone.
    a->SetColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(b->GetColor("_Color"), Rgba(1, 0, 0, 1));
    // This third copy is made after a turned green. It is still red, which shows that the cached
    // material itself was not changed.
    EXPECT_EQ(prefabs->GetMaterial(8)->GetColor("_Color"), Rgba(1, 0, 0, 1));
}

TEST_F(PrefabManagerTest, MaterialNumbersArePaddedToTwoDigits)
{
    const std::pair<int, const char*> cases[] = {{1, "game/materials/number01"},
                                                 {8, "game/materials/number08"},
                                                 {16, "game/materials/number16"},
                                                 {1024, "game/materials/number1024"}};
    // Padding adds a zero below ten and never shortens: 8 becomes 08, while 1024 keeps its four
    // digits.
    for (const auto& [number, path] : cases) {
        EXPECT_EQ(PrefabManager::MaterialPath(number), path);
        RegisterMaterial(path, {});
        const auto material = prefabs->GetMaterial(number);
        ASSERT_NE(material, nullptr) << path;
        EXPECT_EQ(material->name, path);
    }
    // No material was registered for number04, and the ones loaded above must not stand in for it.
    EXPECT_EQ(prefabs->GetMaterial(4), nullptr);
}

TEST_F(PrefabManagerTest, SpritesAreSharedAndLoadedOnce)
{
    auto sprite = std::make_shared<Sprite>();
    // Asking before registration shows that the miss leaves no null in the cache to hide the
    // sprite registered next.
    EXPECT_EQ(prefabs->GetSprite("sprites/canvas"), nullptr);
    Resources::RegisterSprite("sprites/canvas", sprite);
    EXPECT_EQ(prefabs->GetSprite("sprites/canvas"), sprite);
    Resources::RegisterSprite("sprites/canvas", std::make_shared<Sprite>());
    // Still the first sprite: the replacement is a different object, so comparing pointers is
    // enough to detect a reload.
    EXPECT_EQ(prefabs->GetSprite("sprites/canvas"), sprite);
}

} // namespace
