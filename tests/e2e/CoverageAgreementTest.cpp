// The paint coverage is counted on whatever draws the coverage camera's target: the GPU in the
// real game, the software fill headless. Both must count the same canvas the same, or a bot's
// run headless and a player's run on the desktop would end their paintings at different strokes.
#include "content/BrandArt.h"
#include "content/PaintArt.h"
#include "paint/PaintCamera.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FontLookup.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/PointerInput.h"
#include "platform/engine/Scene.h"
#include "platform/headless/SoftwareRenderer.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

int CountWhite(const RenderTexture& t)
{
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i + 3 < t.pixels.size(); i += 4)
        rgb.insert(rgb.end(), {t.pixels[i], t.pixels[i + 1], t.pixels[i + 2]});
    return PaintCamera::CountWhite(rgb);
}

TEST(CoverageAgreement, TheGpuAndTheSoftwareFillCountTheSameCanvas)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowConfig config;
    config.width = config.height = 64;
    config.hidden = true;
    DesktopWindow window;
    std::string error;
    ASSERT_TRUE(window.Open(config, error)) << error;
    Renderer renderer;
    ASSERT_TRUE(renderer.Init(FindFontFile(), error)) << error;
    renderer.SetScreenSize(64, 64);
    Scene scene;
    Scene::SetActive(&scene);
    PointerInput input;
    FrameDriver driver(scene, input, &renderer);

    // The coverage camera's view of the game: looking straight down on the canvas two units below,
    // where the silhouette lies in exact white and the paint is drawn inside its mask.
    GameObject* camObject = scene.CreateObject("coverage camera");
    camObject->transform().SetPosition({0.0f, 2.0f, 0.0f});
    camObject->transform().LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    auto* camera = camObject->AddComponent<Camera>();
    camera->fieldOfView = 30.0f;
    camera->backgroundColor = Rgba::Black();
    camera->targetTexture = std::make_shared<RenderTexture>();
    camera->targetTexture->width = camera->targetTexture->height = PaintCamera::SIZE;

    int firstShape = -1;
    for (const char* shape : {"heart", "star", "bolt", "crown", "leaf"}) {
        SCOPED_TRACE(shape);
        GameObject* canvas = scene.CreateObject("canvas");
        canvas->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        auto* silhouette = scene.CreateObject("shape", &canvas->transform())->AddComponent<SpriteRenderer>();
        silhouette->sprite = BrandArt::Silhouette(shape);
        auto* mask = scene.CreateObject("mask", &canvas->transform())->AddComponent<SpriteMask>();
        mask->sprite = BrandArt::Silhouette(shape);

        uint32_t seed = 17;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        int reference = -1;
        for (const int splats : {0, 25, 80, 400}) {
            while (static_cast<int>(canvas->transform().childCount()) < splats + 2) {
                GameObject* s = scene.CreateObject("splat", &canvas->transform());
                s->transform().SetLocalPosition({next() * 0.9f - 0.45f, next() * 0.9f - 0.45f, -0.005f});
                s->transform().SetLocalEulerAngles({0.0f, 0.0f, next() * 360.0f});
                s->transform().SetLocalScale(Vec3(0.15f + next() * 0.3f));
                auto* paint = s->AddComponent<SpriteRenderer>();
                paint->sprite = PaintArt::SplatSprite();
                paint->color = Rgba(0.9f, 0.22f, 0.48f, 1.0f);
                paint->sortingOrder = 1;
                paint->maskInteraction = eSpriteMaskInteraction::VisibleInsideMask;
            }
            camera->RequestReadBack();
            driver.Frame(1.0f / 60.0f);
            const int gpu = CountWhite(*camera->targetTexture);

            SoftwareRenderer software;
            software.BeginFrame(scene);
            software.DrawCamera(*camera, true);
            software.EndFrame(scene);
            const int cpu = CountWhite(*camera->targetTexture);

            if (reference < 0) {
                reference = gpu;
                if (firstShape < 0)
                    firstShape = gpu;
                // Every brand has about as much to paint: the first painting's count serves them all.
                EXPECT_NEAR(reference, firstShape, firstShape * 0.06);
            }
            // The silhouette is a good part of the view; edge pixels may round either way, no more.
            EXPECT_GT(reference, 700);
            EXPECT_LE(std::abs(gpu - cpu), std::max(3, reference / 100)) << splats << " splats: " << gpu << " " << cpu;
            EXPECT_EQ(gpu < 30, cpu < 30) << splats << " splats: " << gpu << " " << cpu;
        }
        scene.DestroyImmediate(canvas);
    }
    Scene::SetActive(nullptr);
}

} // namespace
