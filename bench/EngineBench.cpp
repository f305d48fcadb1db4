// The engine's per-frame cost with a busy scene: components updating and tweens advancing.
#include "platform/engine/Scene.h"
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

    explicit BusyScene(int components)
    {
        Scene::SetActive(&scene);
        GameObject* root = scene.CreateObject("root");
        for (int i = 0; i < components; ++i) {
            GameObject* go = scene.CreateObject("bobber", &root->transform());
            go->transform().SetLocalPosition({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)});
            go->AddComponent<Bobber>()->phase = static_cast<float>(i) * 0.01f;
        }
        backend.Step(); // past Start
    }
    ~BusyScene() { Scene::SetActive(nullptr); }
};

void BM_FrameUpdating1000Components(benchmark::State& state)
{
    BusyScene busy(COUNT);
    for (auto _ : state)
        busy.backend.Step();
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_FrameUpdating1000Components);

} // namespace
