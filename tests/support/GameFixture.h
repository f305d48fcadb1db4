#pragma once
// The real game scene on the headless backend, with the log captured and the store in memory.
#include "AutoplayBot.h"
#include "BonusDriver.h"
#include "ScriptedRandom.h"
#include "board/Cell.h"
#include "board/LevelController.h"
#include "board/LevelData.h"
#include "board/TutorialManager.h"
#include "content/GameScene.h"
#include "game/Constants.h"
#include "game/GameManager.h"
#include "game/PoolManager.h"
#include "platform/engine/Device.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDevice.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the game; with consent already given the saved level starts in the first frame.
    void Boot(int storedLevel = 1, bool consent = true);
    // Quits and starts the game again on a fresh scene, backend and bot; the store and log stay.
    void Relaunch();
    GameManager& Game() { return *GameManager::Instance(); }
    LevelController& Level() { return *Game().GetLevelController(); }
    LevelData& Board() { return *Level().Board(); }
    // Steps until the board accepts a move (intro, reveal and animations done).
    bool WaitIdle(int maxFrames = 900);
    bool WaitHint(int maxFrames = 900);
    void Swipe(const Cell& cell, eSwipeDirection dir) { bot->Swipe(cell, dir); }
    // The won level's bonus, a step at a time (see BonusDriver).
    BonusDriver& Bonus()
    {
        if (!m_bonus)
            m_bonus = std::make_unique<BonusDriver>(bot->Painter(), *backend);
        return *m_bonus;
    }
    Cell* CellAt(int x, int y) { return Board().GetCell(GridPos(x, y)); }
    int TotalUnits();

    bool LogHas(const std::string& text) const;
    int LogCount(const std::string& text) const;
    void ClearLog() { log.clear(); }

    std::unique_ptr<Scene> scene;
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<AutoplayBot> bot;
    MemoryKeyValueStore* store = nullptr;
    std::vector<std::string> log;

private:
    std::unique_ptr<BonusDriver> m_bonus;
    void Launch();
    void Shutdown();
    int m_sink = 0;
};
