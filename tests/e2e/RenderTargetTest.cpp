// A camera's render target on the GPU: read back only in frames that ask, freed once its camera
// and texture are gone, and kept whole from frame to frame by a camera that clears nothing.
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FontLookup.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/PointerInput.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A small off-screen window, the renderer and a scene drawn through a frame driver.
class RenderTargets : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowConfig config;
        config.width = config.height = 64;
        config.hidden = true;
        std::string error;
        ASSERT_TRUE(window.Open(config, error)) << error;
        renderer = std::make_unique<Renderer>();
        ASSERT_TRUE(renderer->Init(FindFontFile(), error)) << error;
        renderer->SetScreenSize(64, 64);
        Scene::SetActive(&scene);
        driver = std::make_unique<FrameDriver>(scene, input, renderer.get());
    }
    void TearDown() override { Scene::SetActive(nullptr); }

    DesktopWindow window;
    std::unique_ptr<Renderer> renderer;
    Scene scene;
    PointerInput input;
    std::unique_ptr<FrameDriver> driver;
};

TEST_F(RenderTargets, ReadBackOnlyWhenAskedAndFreedWithTheirTexture)
{
    GameObject* camObject = scene.CreateObject("target camera");
    auto* camera = camObject->AddComponent<Camera>();
    camera->backgroundColor = Rgba(1, 0, 0, 1);
    auto target = std::make_shared<RenderTexture>();
    target->width = target->height = 8;
    camera->targetTexture = target;

    driver->Frame(1.0f / 60.0f);
    EXPECT_EQ(renderer->RenderTargetCount(), 1u);
    EXPECT_TRUE(target->pixels.empty()) << "read back unasked";
    EXPECT_EQ(target->asset.version, 0u);

    camera->RequestReadBack();
    driver->Frame(1.0f / 60.0f);
    ASSERT_EQ(target->pixels.size(), 8u * 8u * 4u);
    EXPECT_EQ(target->pixels[0], 255);
    EXPECT_EQ(target->pixels[2], 0);
    EXPECT_EQ(target->asset.version, 1u);

    camera->backgroundColor = Rgba(0, 0, 1, 1);
    driver->Frame(1.0f / 60.0f); // drawn blue, not read: the last read stays
    EXPECT_EQ(target->pixels[0], 255);
    EXPECT_EQ(target->asset.version, 1u);

    // The camera goes at the end of this frame, the texture with it: the next frame frees it.
    scene.Destroy(camObject);
    target.reset();
    driver->Frame(1.0f / 60.0f);
    driver->Frame(1.0f / 60.0f);
    EXPECT_EQ(renderer->RenderTargetCount(), 0u);
}

// A camera 1 unit from a 2 x 2 unit square of view; sprites at z = 1 fill it or half of it.
std::shared_ptr<Sprite> WhiteSquare()
{
    auto texture = std::make_shared<Texture>();
    texture->name = "white square";
    texture->width = texture->height = 2;
    texture->rgba.assign(2 * 2 * 4, 255);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->width = sprite->height = 2;
    sprite->pixelsPerUnit = 1.0f;
    return sprite;
}

TEST_F(RenderTargets, ACameraThatClearsNothingKeepsItsPictureAndItsOldMasksDoNotLinger)
{
    auto* camera = scene.CreateObject("keeping camera")->AddComponent<Camera>();
    camera->fieldOfView = 90.0f;
    camera->clearColor = false;
    camera->clearDepth = false;
    camera->backgroundColor = Rgba(0, 1, 0, 1);
    auto target = std::make_shared<RenderTexture>();
    target->width = target->height = 8;
    camera->targetTexture = target;
    auto half = [&](const char* name, float x) {
        auto* mask = scene.CreateObject(name)->AddComponent<SpriteMask>();
        mask->sprite = WhiteSquare();
        mask->transform().SetPosition({x, 0.0f, 1.0f});
        mask->transform().SetLocalScale({0.5f, 1.0f, 1.0f});
        return mask;
    };
    SpriteMask* left = half("left mask", -0.5f);
    SpriteMask* right = half("right mask", 0.5f);
    right->SetEnabled(false);
    auto* paint = scene.CreateObject("paint")->AddComponent<SpriteRenderer>();
    paint->sprite = WhiteSquare();
    paint->transform().SetPosition({0.0f, 0.0f, 1.0f});
    paint->maskInteraction = eSpriteMaskInteraction::VisibleInsideMask;
    paint->SetEnabled(false);
    // Red, green and blue at column x of the middle row.
    auto pixel = [&](int x) {
        const uint8_t* p = &target->pixels[(4u * 8u + static_cast<size_t>(x)) * 4u];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };

    // A target's first drawing starts from the camera's background, not from whatever memory held.
    camera->RequestReadBack();
    driver->Frame(1.0f / 60.0f);
    ASSERT_EQ(target->pixels.size(), 8u * 8u * 4u);
    EXPECT_EQ(pixel(1), "0,255,0");
    EXPECT_EQ(pixel(6), "0,255,0");

    paint->SetEnabled(true);
    paint->color = Rgba(1, 0, 0, 1);
    camera->RequestReadBack();
    driver->Frame(1.0f / 60.0f);
    EXPECT_EQ(pixel(1), "255,0,0") << "painted inside the left mask";
    EXPECT_EQ(pixel(6), "0,255,0");

    // The left mask's stencil from the last frame must not let the blue in on the left.
    left->SetEnabled(false);
    right->SetEnabled(true);
    paint->color = Rgba(0, 0, 1, 1);
    camera->RequestReadBack();
    driver->Frame(1.0f / 60.0f);
    EXPECT_EQ(pixel(1), "255,0,0") << "the earlier picture is kept";
    EXPECT_EQ(pixel(6), "0,0,255");
}

} // namespace
