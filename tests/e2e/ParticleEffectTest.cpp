#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

namespace {

class ParticleEffectTest : public ::testing::Test {
protected:
    void SetUp() override { Scene::SetActive(&scene); }
    void TearDown() override { Scene::SetActive(nullptr); }

    ParticleEffect* Make(bool playOnAwake = false)
    {
        GameObject* go = scene.CreateObject("fx");
        auto* fx = go->AddComponent<ParticleEffect>();
        // Adding the component already played it with the defaults (it is active): start clean.
        fx->Clear();
        fx->playOnAwake = playOnAwake;
        fx->startLifetimeMin = fx->startLifetimeMax = 0.5f;
        fx->duration = 1.0f;
        return fx;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(0.1f);
    }

    Scene scene;
};

TEST_F(ParticleEffectTest, ABurstLivesItsLifetimeThenTheEffectEnds)
{
    ParticleEffect* fx = Make();
    fx->burstCount = 12;
    fx->Play();
    EXPECT_EQ(fx->particleCount(), 12);
    Frames(4);
    EXPECT_EQ(fx->particleCount(), 12);
    Frames(1); // 0.5 s: their life is over
    EXPECT_EQ(fx->particleCount(), 0);
    Frames(6); // past the 1 s cycle without looping
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleEffectTest, LoopingBurstsEveryCycleAndRateAddsBetween)
{
    ParticleEffect* fx = Make();
    fx->looping = true;
    fx->burstCount = 5;
    fx->rateOverTime = 20.0f;
    fx->startLifetimeMin = fx->startLifetimeMax = 10.0f;
    fx->Play();
    Frames(10); // one full cycle: 5 at the start, 20 over the second, 5 for the next cycle
    EXPECT_NEAR(fx->particleCount(), 30, 1);
    EXPECT_TRUE(fx->isPlaying());
    fx->Stop();
    const int left = fx->particleCount();
    Frames(3);
    EXPECT_EQ(fx->particleCount(), left); // stopped: no new ones, the old ones live on
}

TEST_F(ParticleEffectTest, CapGravityAndDeactivation)
{
    ParticleEffect* fx = Make();
    fx->maxParticles = 8;
    fx->burstCount = 50;
    fx->gravity = 10.0f;
    fx->startSpeedMin = fx->startSpeedMax = 0.0f;
    fx->shapeRadius = 0.0f;
    fx->Play();
    EXPECT_EQ(fx->particleCount(), 8);
    Frames(2);
    for (const Particle& p : fx->particles())
        EXPECT_LT(p.position.y, -0.2f);
    fx->gameObject()->SetActive(false);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleEffectTest, ActivatingACopyPlaysIt)
{
    ParticleEffect* fx = Make(true);
    fx->burstCount = 3;
    fx->gameObject()->SetActive(false);
    GameObject* copy = scene.Instantiate(*fx->gameObject());
    auto* copyFx = copy->GetComponent<ParticleEffect>();
    EXPECT_EQ(copyFx->particleCount(), 0);
    copy->SetActive(true);
    EXPECT_EQ(copyFx->particleCount(), 3);
    Frames(1);
    EXPECT_EQ(copyFx->particleCount(), 3); // advanced by the scene's particle system, not lost
}

} // namespace
