/*
 * Starts and stops the whole game for a scenario test. SetUp installs what outlives a launch, the
 * store and the log sink, and Launch makes what does not: scene, device, backend and bot. Relaunch
 * therefore keeps saved progress while the game itself starts afresh. Boot has to follow a launch
 * before the helpers that reach into the game can be used.
 */
#include "GameFixture.h"

void GameFixture::SetUp()
{
    auto memory = std::make_unique<MemoryKeyValueStore>();
    // The service takes ownership; this plain pointer stays valid until TearDown installs null.
    store = memory.get();
    Service<IKeyValueStore>::Install(std::move(memory));
    // A fixed seed, so the random sequence starts the same in each test.
    Random::Seed(12345);
    Resources::SetAssetRoot(TS_SOURCE_ASSETS_DIR);
    m_sink = Log::AddSink([this](eLogLevel level, std::string_view line) {
        log.push_back(std::string(Log::LevelName(level)) + ": " + std::string(line));
    });
    Launch();
}

void GameFixture::TearDown()
{
    // The scene goes first, while the store, device and log its objects may use are still there.
    Shutdown();
    Log::RemoveSink(m_sink);
    Service<IKeyValueStore>::Install(nullptr);
    Service<IDevice>::Install(nullptr);
    Random::Install(nullptr);
}

void GameFixture::Relaunch()
{
    Shutdown();
    Launch();
}

void GameFixture::Launch()
{
    scene = std::make_unique<Scene>();
    Scene::SetActive(scene.get());
    backend = std::make_unique<HeadlessBackend>(*scene);
    // The device's clock runs on game time, as a headless run's does.
    Service<IDevice>::Install(std::make_shared<HeadlessDevice>());
    backend->SetScreen(540, 960, 160.0f);
    bot = std::make_unique<AutoplayBot>(*backend);
}

// The bot drives the backend and the backend steps the scene, so they go in that order.
void GameFixture::Shutdown()
{
    // The bonus driver holds references to the bot's painter and to the backend, so it goes before
    // both.
    m_bonus.reset();
    bot.reset();
    backend.reset();
    scene.reset();
    Scene::SetActive(nullptr);
}

void GameFixture::Boot(int storedLevel, bool consent)
{
    // Stored before the scene is built, so the first frame already finds the level and the
    // consent.
    store->SetInt("user_level", storedLevel);
    store->SetInt("user_gdpr_accepted", consent ? 1 : 0);
    BuildGameScene(*scene);
    backend->Step();
}

bool GameFixture::WaitIdle(int maxFrames)
{
    return backend->StepUntil(
        [this] {
            // The controller and its board may not exist yet in early frames, so both are checked
            // before the state.
            LevelController* lc = Game().GetLevelController();
            return lc && lc->Board() && lc->State == eLevelState::WaitingForUser;
        },
        maxFrames);
}

bool GameFixture::WaitHint(int maxFrames)
{
    return backend->StepUntil([] { return TutorialManager::Instance()->HandIsShown(); }, maxFrames);
}

// Adds up the units' ids, not their number: ids 1, 2 and 2 give 5.
int GameFixture::TotalUnits()
{
    int total = 0;
    for (const Ref<Cell>& c : Board().Cells())
        for (const UnitPtr& u : c->UnitList())
            total += u->Id();
    return total;
}

bool GameFixture::LogHas(const std::string& text) const { return LogCount(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice counts once.
int GameFixture::LogCount(const std::string& text) const
{
    int n = 0;
    for (const std::string& line : log)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}
