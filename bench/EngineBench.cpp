// The engine's per-frame cost with a busy scene: components updating and tweens advancing.
#include "platform/engine/Scene.h"
#include "platform/engine/Tween.h"
#include "platform/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int COUNT = 1000;

// A typical small per-frame behaviour: reads the clock and nudges its transform.
class Bobber final : public Behaviour<Bobber> {
public:
    float phase = 0.0f;
    void Update() override
    {
        Vec3 p = transform().localPosition();
        p.y = std::sin(Time::time() * 2.0f + phase) * 0.1f;
        transform().SetLocalPosition(p);
    }
};

struct BusyScene {
    Scene scene;
    HeadlessBackend backend{scene};

    BusyScene(int components, int tweens)
    {
        Scene::SetActive(&scene);
        GameObject* root = scene.CreateObject("root");
        for (int i = 0; i < components; ++i) {
            GameObject* go = scene.CreateObject("bobber", &root->transform());
            const int row = i / 40; // whole rows of forty
            go->transform().SetLocalPosition({static_cast<float>(i % 40), 0.0f, static_cast<float>(row)});
            go->AddComponent<Bobber>()->phase = static_cast<float>(i) * 0.01f;
        }
        // Endless yoyo loops, so every frame of the measurement advances all of them.
        for (int i = 0; i < tweens; ++i) {
            GameObject* go = scene.CreateObject("mover", &root->transform());
            const int row = i / 40;
            const Vec3 start(static_cast<float>(i % 40), 1.0f, static_cast<float>(row));
            go->transform().SetLocalPosition(start);
            Tweens::Move(go->transform(), start + Vec3(0, 2, 0), 0.5f + static_cast<float>(i % 7) * 0.1f)
                .SetLoops(-1, eLoopType::Yoyo);
        }
        backend.Step(); // past Start
    }
    ~BusyScene() { Scene::SetActive(nullptr); }
};

void RunFrames(benchmark::State& state, int components, int tweens)
{
    BusyScene busy(components, tweens);
    for (auto _ : state)
        busy.backend.Step();
    state.SetItemsProcessed(state.iterations() * (components + tweens));
}

// The figure to watch: one frame with both kinds of work; the other two split it up.
void BM_Frame1000Tweens1000Components(benchmark::State& state) { RunFrames(state, COUNT, COUNT); }
void BM_Frame1000Components(benchmark::State& state) { RunFrames(state, COUNT, 0); }
void BM_Frame1000Tweens(benchmark::State& state) { RunFrames(state, 0, COUNT); }
BENCHMARK(BM_Frame1000Tweens1000Components);
BENCHMARK(BM_Frame1000Components);
BENCHMARK(BM_Frame1000Tweens);

} // namespace
