// The paint coverage's own costs: counting a 64 x 64 read-back, and the coverage camera drawing its
// view of the canvas and reading it back on the GPU, against the same frame without the read-back.
#if TS_HAS_GAME
#include "content/BrandArt.h"
#include "content/PaintArt.h"
#include "paint/PaintCamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#if TS_HAS_DESKTOP
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FontLookup.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/PointerInput.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"

#include <cstdlib>
#endif

namespace {

void BM_CoverageCount(benchmark::State& state)
{
    std::vector<uint8_t> image(static_cast<size_t>(PaintCamera::SIZE) * PaintCamera::SIZE * 3, 255);
    for (size_t i = 0; i < image.size(); i += 7)
        image[i] = 200; // some of it painted
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintCamera::CountWhite(image));
}
BENCHMARK(BM_CoverageCount);

// The coverage camera's view as the game has it: the white silhouette and the splats inside its mask.
void FillCanvas(Scene& scene, int splats)
{
    GameObject* canvas = scene.CreateObject("canvas");
    canvas->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    scene.CreateObject("shape", &canvas->transform())->AddComponent<SpriteRenderer>()->sprite =
        BrandArt::Silhouette("heart");
    scene.CreateObject("mask", &canvas->transform())->AddComponent<SpriteMask>()->sprite =
        BrandArt::Silhouette("heart");
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < splats; ++i) {
        GameObject* s = scene.CreateObject("splat", &canvas->transform());
        s->transform().SetLocalPosition({next() * 0.9f - 0.45f, next() * 0.9f - 0.45f, -0.005f});
        s->transform().SetLocalScale(Vec3(0.15f + next() * 0.3f));
        auto* paint = s->AddComponent<SpriteRenderer>();
        paint->sprite = PaintArt::SplatSprite();
        paint->color = Rgba(0.9f, 0.22f, 0.48f, 1.0f);
        paint->sortingOrder = 1;
        paint->maskInteraction = eSpriteMaskInteraction::VisibleInsideMask;
    }
}

#if TS_HAS_DESKTOP
// One frame of the coverage camera alone (its 64 x 64 picture), with and without the read-back
// and the count that follow it in the game.
void BM_CoverageCameraFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const bool readBack = state.range(1) != 0;
    WindowConfig config;
    config.width = config.height = 64;
    config.hidden = true;
    config.vsync = false;
    DesktopWindow window;
    std::string error;
    Renderer renderer;
    if (!window.Open(config, error) || !renderer.Init(FindFontFile(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer.SetScreenSize(64, 64);
    Scene scene;
    Scene::SetActive(&scene);
    PointerInput input;
    FrameDriver driver(scene, input, &renderer);
    GameObject* camObject = scene.CreateObject("coverage camera");
    camObject->transform().SetPosition({0.0f, 2.0f, 0.0f});
    camObject->transform().LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    auto* camera = camObject->AddComponent<Camera>();
    camera->fieldOfView = 30.0f;
    camera->backgroundColor = Rgba::Black();
    camera->targetTexture = std::make_shared<RenderTexture>();
    camera->targetTexture->width = camera->targetTexture->height = PaintCamera::SIZE;
    FillCanvas(scene, static_cast<int>(state.range(0)));
    std::vector<uint8_t> rgb(static_cast<size_t>(PaintCamera::SIZE) * PaintCamera::SIZE * 3);
    for (auto _ : state) {
        if (readBack)
            camera->RequestReadBack();
        driver.Frame(1.0f / 60.0f);
        if (readBack) {
            const std::vector<uint8_t>& px = camera->targetTexture->pixels;
            for (size_t i = 0, j = 0; j + 2 < rgb.size(); i += 4, j += 3) {
                rgb[j] = px[i];
                rgb[j + 1] = px[i + 1];
                rgb[j + 2] = px[i + 2];
            }
            benchmark::DoNotOptimize(PaintCamera::CountWhite(rgb));
        }
        glFinish(); // the GPU's share of the frame counts too
    }
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_CoverageCameraFrame)->ArgsProduct({{0, 300, 2000}, {0, 1}})->Unit(benchmark::kMillisecond);
#endif

} // namespace
#endif
