// Frame step 6 headless: every camera's post-render hooks run after it is drawn, and a camera that
// asks for a read-back finds its target filled by the software renderer.
#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int SIZE = 16;

// Asks for a read-back in the frames it is told to, and notes what its hook saw.
class PostRenderProbe final : public Behaviour<PostRenderProbe> {
public:
    bool askEveryFrame = true;
    int calls = 0;
    std::vector<uint8_t> seen; // the target's pixels as the hook found them
    uint32_t seenVersion = 0;
    void Update() override
    {
        if (askEveryFrame)
            GetComponent<Camera>()->RequestReadBack();
    }
    void OnPostRender() override
    {
        ++calls;
        const RenderTexture& t = *GetComponent<Camera>()->targetTexture;
        seen = t.pixels;
        seenVersion = t.asset.version;
    }
};

class PostRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scene::SetActive(&scene);
        // The camera at the origin looks along +z at a 90-degree field: at distance 2 the view is
        // 4 units across, so a unit square there covers pixels 6..9 of 16 both ways.
        GameObject* camObject = scene.CreateObject("paint camera");
        camera = camObject->AddComponent<Camera>();
        camera->fieldOfView = 90.0f;
        camera->backgroundColor = Rgba(0, 0, 1, 1);
        camera->targetTexture = std::make_shared<RenderTexture>();
        camera->targetTexture->width = camera->targetTexture->height = SIZE;
        probe = camObject->AddComponent<PostRenderProbe>();
        square = Quad("square", {0, 0, 2}, Rgba(1, 0.5f, 0, 1));
    }
    void TearDown() override { Scene::SetActive(nullptr); }

    SpriteRenderer* Quad(const char* name, Vec3 position, Rgba color)
    {
        auto sprite = std::make_shared<Sprite>();
        sprite->width = sprite->height = 100; // one unit at 100 pixels per unit
        GameObject* go = scene.CreateObject(name);
        go->transform().SetPosition(position);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->color = color;
        return r;
    }
    static const uint8_t* At(const std::vector<uint8_t>& pixels, int x, int y)
    {
        return &pixels[(static_cast<size_t>(y) * SIZE + x) * 4];
    }
    static void ExpectPixel(const std::vector<uint8_t>& pixels, int x, int y, std::array<int, 4> want)
    {
        const uint8_t* p = At(pixels, x, y);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(p[c], want[static_cast<size_t>(c)], 1) << "pixel " << x << "," << y << " channel " << c;
    }

    Scene scene;
    HeadlessBackend backend{scene};
    Camera* camera = nullptr;
    PostRenderProbe* probe = nullptr;
    SpriteRenderer* square = nullptr;
};

TEST_F(PostRenderTest, SoftwareFillDrawsAPlainQuadOverTheBackground)
{
    // Colour times the material's tint, in the pixels whose centres it covers.
    square->material = std::make_shared<Material>();
    square->material->SetColor(ShaderProperty::Color, Rgba(0.5f, 1, 1, 1));
    backend.Step();
    ASSERT_EQ(probe->seen.size(), static_cast<size_t>(SIZE * SIZE * 4));
    const std::array<int, 4> quad = {128, 128, 0, 255}, background = {0, 0, 255, 255};
    for (int i = 6; i <= 9; ++i) {
        ExpectPixel(probe->seen, i, 7, quad);
        ExpectPixel(probe->seen, 7, i, quad);
    }
    for (const int outside : {5, 10}) {
        ExpectPixel(probe->seen, outside, 7, background);
        ExpectPixel(probe->seen, 7, outside, background);
    }
    ExpectPixel(probe->seen, 0, 0, background);
    ExpectPixel(probe->seen, SIZE - 1, SIZE - 1, background);
}

TEST_F(PostRenderTest, HigherSortingOrderBlendsOverEvenFromBehind)
{
    // Half-transparent green, farther away but sorted after the square: it blends over it.
    SpriteRenderer* veil = Quad("veil", {0, 0, 4}, Rgba(0, 1, 0, 0.5f));
    veil->sortingOrder = 1;
    backend.Step();
    ASSERT_FALSE(probe->seen.empty());
    ExpectPixel(probe->seen, 7, 7, {128, 191, 0, 255}); // over the square
    ExpectPixel(probe->seen, 1, 1, {0, 0, 255, 255});   // 2 units across at distance 4: pixels 6..9
    ExpectPixel(probe->seen, 5, 7, {0, 0, 255, 255});
    veil->sortingOrder = -1; // now the square covers it
    backend.Step();
    ExpectPixel(probe->seen, 7, 7, {255, 128, 0, 255});
}

TEST_F(PostRenderTest, HooksRunEveryFrameButTheTargetIsReadBackOnlyWhenAsked)
{
    probe->askEveryFrame = false;
    backend.Step();
    EXPECT_EQ(probe->calls, 1); // the hook runs headless, read-back or not
    EXPECT_TRUE(probe->seen.empty());
    EXPECT_EQ(backend.Software().Fills(), 0);

    camera->RequestReadBack(); // asked between frames: counts for the next one
    backend.Step();
    EXPECT_EQ(probe->calls, 2);
    ASSERT_FALSE(probe->seen.empty());
    const uint32_t filledVersion = probe->seenVersion;
    EXPECT_FALSE(camera->ReadBackRequested()); // taken by that frame

    square->color = Rgba(0, 1, 0, 1);
    backend.Step(); // not asked again: the pixels stay as they were read
    EXPECT_EQ(probe->calls, 3);
    EXPECT_EQ(probe->seenVersion, filledVersion);
    ExpectPixel(probe->seen, 7, 7, {255, 128, 0, 255});
    EXPECT_EQ(backend.Software().Fills(), 1);

    // A disabled camera is not drawn and its hooks do not run.
    camera->SetEnabled(false);
    backend.Step();
    EXPECT_EQ(probe->calls, 3);
}

} // namespace
