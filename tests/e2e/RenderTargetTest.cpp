// A camera's render target on the GPU: read back only in frames that ask, and freed once its
// camera and texture are gone.
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FontLookup.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/PointerInput.h"
#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

TEST(RenderTargets, ReadBackOnlyWhenAskedAndFreedWithTheirTexture)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowConfig config;
    config.width = config.height = 64;
    config.hidden = true;
    DesktopWindow window;
    std::string error;
    ASSERT_TRUE(window.Open(config, error)) << error;
    {
        Renderer renderer;
        ASSERT_TRUE(renderer.Init(FindFontFile(), error)) << error;
        renderer.SetScreenSize(64, 64);
        Scene scene;
        Scene::SetActive(&scene);
        PointerInput input;
        FrameDriver driver(scene, input, &renderer);

        GameObject* camObject = scene.CreateObject("target camera");
        auto* camera = camObject->AddComponent<Camera>();
        camera->backgroundColor = Rgba(1, 0, 0, 1);
        auto target = std::make_shared<RenderTexture>();
        target->width = target->height = 8;
        camera->targetTexture = target;

        driver.Frame(1.0f / 60.0f);
        EXPECT_EQ(renderer.RenderTargetCount(), 1u);
        EXPECT_TRUE(target->pixels.empty()) << "read back unasked";
        EXPECT_EQ(target->asset.version, 0u);

        camera->RequestReadBack();
        driver.Frame(1.0f / 60.0f);
        ASSERT_EQ(target->pixels.size(), 8u * 8u * 4u);
        EXPECT_EQ(target->pixels[0], 255);
        EXPECT_EQ(target->pixels[2], 0);
        EXPECT_EQ(target->asset.version, 1u);

        camera->backgroundColor = Rgba(0, 0, 1, 1);
        driver.Frame(1.0f / 60.0f); // drawn blue, not read: the last read stays
        EXPECT_EQ(target->pixels[0], 255);
        EXPECT_EQ(target->asset.version, 1u);

        // The camera goes at the end of this frame, the texture with it: the next frame frees it.
        scene.Destroy(camObject);
        target.reset();
        driver.Frame(1.0f / 60.0f);
        driver.Frame(1.0f / 60.0f);
        EXPECT_EQ(renderer.RenderTargetCount(), 0u);
        Scene::SetActive(nullptr);
    }
}

} // namespace
