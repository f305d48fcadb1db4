/*
 * Loads brand collections from JSON text and checks both the resulting records and the errors
 * logged on the way. The text is registered as a resource and read back through Load, the same
 * call that reads the shipped file in the last test. Damage is contained at the level where it
 * occurs: a bad field falls back to its default, a bad entry becomes a default brand, and an
 * unusable collection becomes one white brand. The errors list comes from the base fixture and
 * gathers across loads until a test clears it.
 */
#include "paint/BrandData.h"
#include "ServiceFixture.h"
#include "content/GameResources.h"

#include <set>

namespace {

class BrandDataTest : public ServiceTest {
protected:
    // Registering again under the same name replaces the earlier text, which lets one test load
    // several collections in turn.
    BrandDataCollection LoadFrom(const std::string& text)
    {
        Resources::RegisterText("paint_brand/brandCollection", text);
        return BrandDataCollection::Load();
    }
    static void ExpectOneWhiteBrand(const BrandDataCollection& c)
    {
        // A failed ASSERT returns from this helper alone, not from the calling test; it is there
        // to keep data[0] from being read on an empty list.
        ASSERT_EQ(c.data.size(), 1u);
        EXPECT_EQ(c.data[0].Color, Rgba::White());
        EXPECT_EQ(c.data[0].BackgroundColor, Rgba::White());
        EXPECT_EQ(c.data[0].Silhouette, "");
    }
};

TEST_F(BrandDataTest, ReadsBrandsInOrder)
{
    const BrandDataCollection c = LoadFrom(R"({"data": [
        {"Brand": "One", "Color": "#ff0000", "BackgroundColor": "#00ff80", "DiceTexture": "dice_dots",
         "Silhouette": "silhouette_star"},
        {"Brand": "Two", "Silhouette": "silhouette_heart"}
    ]})");
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(c.data.size(), 2u);
    const BrandData& one = c.data[0];
    EXPECT_EQ(one.Brand, "One");
    EXPECT_EQ(one.Color, Rgba(1, 0, 0, 1));
    // The byte 80 in hex is 128, and 128/255 is slightly more than one half, so 0.5 would not
    // compare equal.
    EXPECT_EQ(one.BackgroundColor, Rgba(0, 1, 128.0f / 255.0f, 1));
    EXPECT_EQ(one.DiceTexture, "dice_dots");
    EXPECT_EQ(one.Silhouette, "silhouette_star");
    // Unset fields keep the record's defaults: white paint, no texture.
    const BrandData& two = c.data[1];
    EXPECT_EQ(two.Brand, "Two");
    EXPECT_EQ(two.Color, Rgba::White());
    EXPECT_EQ(two.BackgroundColor, Rgba::White());
    EXPECT_EQ(two.DiceTexture, "");
    EXPECT_EQ(two.Silhouette, "silhouette_heart");
}

TEST_F(BrandDataTest, UnreadableCollectionIsOneErrorAndOneWhiteBrand)
{
    // This case has to come before the loop, because LoadFrom registers a text and the resource
    // would then be found.
    ExpectOneWhiteBrand(BrandDataCollection::Load()); // nothing registered, no file
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("brandCollection.json"), std::string::npos) << errors[0];

    // Broken syntax, a root that is not an object, a missing list, an empty list and a list of the
    // wrong type all end the same way.
    for (const char* text : {"{\"data\": [", "[]", "{}", "{\"data\": []}", "{\"data\": {}}", "12"}) {
        errors.clear();
        ExpectOneWhiteBrand(LoadFrom(text));
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find("brandCollection.json"), std::string::npos) << errors[0];
    }
}

TEST_F(BrandDataTest, BadEntryKeepsItsPlaceWithDefaults)
{
    const BrandDataCollection c = LoadFrom(R"({"data": [
        7,
        {"Brand": "Two", "Color": "red", "BackgroundColor": 3, "Silhouette": ["x"]},
        {"Brand": "Three", "Color": "#0000ff"}
    ]})");
    // The number 7 is no brand, but it keeps index 0 so that the entries after it do not shift.
    ASSERT_EQ(c.data.size(), 3u);
    EXPECT_EQ(c.data[0].Brand, "");
    EXPECT_EQ(c.data[1].Brand, "Two");
    EXPECT_EQ(c.data[1].Color, Rgba::White());
    EXPECT_EQ(c.data[1].BackgroundColor, Rgba::White());
    EXPECT_EQ(c.data[1].Silhouette, "");
    EXPECT_EQ(c.data[2].Color, Rgba(0, 0, 1, 1));
    // One error for the entry that is not an object and three for the bad fields of the second;
    // its valid name is kept.
    ASSERT_EQ(errors.size(), 4u);
    for (const char* field : {"brand 0", "Color", "BackgroundColor", "Silhouette"}) {
        const bool named = std::any_of(errors.begin(), errors.end(),
                                       [&](const std::string& e) { return e.find(field) != std::string::npos; });
        EXPECT_TRUE(named) << field;
    }
}

TEST_F(BrandDataTest, ShippedCollectionHasDistinctCompleteBrands)
{
    Resources::SetAssetRoot(RepoAssets());
    RegisterGameResources();
    const BrandDataCollection c = BrandDataCollection::Load();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GE(c.data.size(), 4u);
    std::set<std::string> names, silhouettes;
    for (const BrandData& b : c.data) {
        // Every name leads to art the game has drawn.
        EXPECT_NE(Resources::LoadTexture(b.DiceTexture), nullptr) << b.Brand;
        EXPECT_NE(Resources::LoadSprite(b.Silhouette), nullptr) << b.Brand;
        // White is what a missing or unreadable colour falls back to, so any other paint shows
        // that the colour was really read.
        EXPECT_NE(b.Color, Rgba::White()) << b.Brand;
        EXPECT_NE(b.Color, b.BackgroundColor) << b.Brand;
        names.insert(b.Brand);
        silhouettes.insert(b.Silhouette);
    }
    // A set drops duplicates: four brands with two sharing a name would leave three names.
    EXPECT_EQ(names.size(), c.data.size());
    EXPECT_EQ(silhouettes.size(), c.data.size());
}

} // namespace
