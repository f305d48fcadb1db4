#pragma once
// A fresh scene, store, resource registry and log capture for every test of the game services.
#include "platform/engine/Device.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class ServiceTest : public ::testing::Test {
protected:
    ServiceTest()
    {
        Scene::SetActive(&scene);
        auto memory = std::make_unique<MemoryKeyValueStore>();
        store = memory.get();
        Service<IKeyValueStore>::Install(std::move(memory));
        // Nothing falls back to files unless a test points the root somewhere on purpose.
        m_previousRoot = Resources::AssetRoot();
        Resources::SetAssetRoot(std::filesystem::temp_directory_path() / "ts-game-tests-no-assets");
        m_sink = Log::AddSink([this](eLogLevel level, std::string_view line) {
            if (level == eLogLevel::Error)
                errors.emplace_back(line);
        });
    }
    ~ServiceTest() override
    {
        Log::RemoveSink(m_sink);
        Resources::Clear();
        Resources::SetAssetRoot(m_previousRoot);
        Service<IDevice>::Install(nullptr);
        Scene::SetActive(nullptr);
    }

    // The game's shipped assets folder in the source tree.
    static std::filesystem::path RepoAssets() { return TS_SOURCE_ASSETS_DIR; }

    Scene scene;
    HeadlessBackend backend{scene};
    MemoryKeyValueStore* store = nullptr;
    std::vector<std::string> errors;

private:
    std::filesystem::path m_previousRoot;
    int m_sink = 0;
};
