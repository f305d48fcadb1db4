/*
 * Registers lists of sorting layers and physics layers and reads them back as indices, names and
 * masks. The fixture hooks a sink into the log, so a test can count the warnings that refused
 * entries cause as well as look the names up. Both tables are reached without an object and
 * outlast a single test, which is why each test ends by registering empty lists. The last test
 * carries a failed lookup into a scene and checks it with a raycast.
 */
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The engine's two layer tables start with "Default" alone and hold what the game registers.
class LayerTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda writes into this fixture, so the token has to be kept and the sink removed
        // before the fixture is destroyed.
        m_sink = Log::AddSink([this](eLogLevel level, std::string_view line) {
            if (level == eLogLevel::Warning)
                warnings.emplace_back(line);
        });
    }
    void TearDown() override
    {
        Log::RemoveSink(m_sink);
        SortingLayers::Register({});
        Layers::Register({});
    }
    std::vector<std::string> warnings;

private:
    int m_sink = 0;
};

TEST_F(LayerTablesTest, SortingLayersDrawInRegisteredOrderAndUnknownOnesSortWithDefault)
{
    SortingLayers::Register({});
    EXPECT_EQ(SortingLayers::IndexOf("Default"), 0);
    EXPECT_EQ(SortingLayers::IndexOf("paint_overlay"), 0) << "nothing registered: everything is Default";

    // Places run Background 0, Default 1, splats 2, overlay 3. An unknown name takes Default's
    // place, which is 1 here and not a fixed 0.
    SortingLayers::Register({"Background", "Default", "splats", "", "overlay", "splats"});
    EXPECT_EQ(SortingLayers::IndexOf("Background"), 0);
    EXPECT_EQ(SortingLayers::IndexOf("Default"), 1);
    EXPECT_EQ(SortingLayers::IndexOf("splats"), 2);
    EXPECT_EQ(SortingLayers::IndexOf("overlay"), 3) << "the empty and the repeated name take no place";
    EXPECT_EQ(SortingLayers::IndexOf("no such layer"), 1);
    EXPECT_EQ(SortingLayers::IndexOf(""), 1);
    // The empty and the repeated entry account for both warnings, so looking up an unknown name
    // must stay silent.
    EXPECT_EQ(warnings.size(), 2u);

    // A table that leaves "Default" out gets it beneath everything; the old names are gone.
    SortingLayers::Register({"front", "back"});
    EXPECT_EQ(SortingLayers::IndexOf("Default"), 0);
    EXPECT_EQ(SortingLayers::IndexOf("front"), 1);
    EXPECT_EQ(SortingLayers::IndexOf("back"), 2);
    EXPECT_EQ(SortingLayers::IndexOf("overlay"), 0);
}

TEST_F(LayerTablesTest, PhysicsLayersKeepTheirIndicesAndRefuseWhatAMaskCannotHold)
{
    EXPECT_EQ(Layers::NameToLayer("Default"), Layers::Default);
    // Unlike a sorting layer, an unknown physics layer gives -1, which callers can tell from
    // Default's 0.
    EXPECT_EQ(Layers::NameToLayer("Cells"), -1);

    // Three of the ten entries are taken and seven refused. The first claim on an index or a name
    // wins, so "Cells" stays at 8 and 12 remains unnamed.
    Layers::Register({
        {8, "Cells"},
        {9, "Easel"},
        {31, "Top"},
        {0, "Zero"},     // Default's
        {32, "Beyond"},  // no bit for it
        {-1, "Below"},   // no bit for it
        {9, "Again"},    // index taken
        {12, "Cells"},   // name taken
        {13, "Default"}, // name taken
        {14, ""},
    });
    EXPECT_EQ(Layers::NameToLayer("Cells"), 8);
    EXPECT_EQ(Layers::NameToLayer("Easel"), 9);
    EXPECT_EQ(Layers::NameToLayer("Top"), 31);
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    for (const char* refused : {"Zero", "Beyond", "Below", "Again", ""})
        EXPECT_EQ(Layers::NameToLayer(refused), -1) << refused;
    EXPECT_STREQ(Layers::LayerToName(9), "Easel");
    EXPECT_STREQ(Layers::LayerToName(12), "");
    EXPECT_STREQ(Layers::LayerToName(32), "");
    EXPECT_STREQ(Layers::LayerToName(-1), "");
    EXPECT_EQ(warnings.size(), 7u);

    // 256 | 512 = 768. The unknown name has to be skipped, since its index of -1 is no valid
    // shift.
    EXPECT_EQ(Layers::GetMask({"Cells", "Easel", "Nope"}), (1 << 8) | (1 << 9));
    // Bit 31 is the sign bit of an int, hence the comparison as unsigned.
    EXPECT_EQ(static_cast<unsigned>(Layers::GetMask({"Top"})), 1u << 31);
    EXPECT_EQ(Layers::GetMask({"Nope", ""}), 0);

    // Registering again replaces the game's layers.
    Layers::Register({{10, "Paint"}});
    EXPECT_EQ(Layers::NameToLayer("Cells"), -1);
    EXPECT_EQ(Layers::NameToLayer("Paint"), 10);
}

TEST_F(LayerTablesTest, AnObjectPutOnAnUnknownLayerIsOnNoMask)
{
    Scene scene;
    Scene::SetActive(&scene);
    GameObject* box = scene.CreateObject("box");
    box->transform().SetPosition({0, 0, 3});
    // The box gets layer -1 while standing right in the ray's path, so only the layer can make the
    // ray miss. The same ray hits once the layer is Default.
    box->SetLayer(Layers::NameToLayer("never registered"));
    box->AddComponent<BoxCollider>();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({{0, 0, -1}, {0, 0, 1}}, hit, 100.0f));
    box->SetLayer(Layers::Default);
    EXPECT_TRUE(Physics::Raycast({{0, 0, -1}, {0, 0, 1}}, hit, 100.0f));
    Scene::SetActive(nullptr);
}

} // namespace
