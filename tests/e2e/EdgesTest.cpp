// Clean edges: the same tilted, turned piece photographed without smoothing, with its outline
// smoothed and multisampled, and the backdrop's gradient dithered.
#include "ImageFile.h"

#include "content/Art.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/engine/Backdrop.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int WIDTH = 320, HEIGHT = 320;

// What the camera looks at: a piece, or a board tile.
std::shared_ptr<Mesh> g_subject;

void BuildPiece(Scene& scene)
{
    scene.CreateObject("backdrop")->AddComponent<Backdrop>()->material = Art::BackdropMaterial();
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetEulerAngles({60.0f, 0.0f, 0.0f});
    cam->transform().SetPosition(-cam->transform().forward() * 2.2f);
    cam->AddComponent<Camera>()->fieldOfView = 40.0f;
    GameObject* light = scene.CreateObject("light");
    light->transform().SetEulerAngles({55.0f, 25.0f, 0.0f});
    light->AddComponent<Light>();
    // Turned so that no edge runs along a pixel row or column: the staircase shows everywhere.
    GameObject* piece = scene.CreateObject("piece");
    piece->transform().SetEulerAngles({0.0f, 27.0f, 0.0f});
    auto* mesh = piece->AddComponent<MeshRenderer>();
    mesh->mesh = g_subject ? g_subject : Art::PieceMesh();
    mesh->material = Art::NumberMaterial(8); // deep violet on the light backdrop
    mesh->castShadows = false;
}

Image Photograph(eAntiAliasing mode, const std::string& name, std::shared_ptr<Mesh> subject = Art::PieceMesh())
{
    g_subject = std::move(subject);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path dir = fs::temp_directory_path() / ("ts_edges_e2e_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / (name + ".png")).string();
    DesktopOptions options;
    options.width = WIDTH;
    options.height = HEIGHT;
    options.frames = 2;
    options.fixedDeltaTime = 1.0f / 60.0f;
    options.antiAliasing = mode;
    options.captures = {{2, path}};
    EXPECT_EQ(RunDesktopGame(options, BuildPiece, [] {}), 0);
    Image image;
    EXPECT_TRUE(image.Load(path)) << path;
    if (!std::getenv("TS_E2E_KEEP")) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    return image;
}

float Luminance(const uint8_t* p) { return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]; }

// Pixels neither piece nor backdrop: where the piece's outline is blended into what lies behind.
// The lit violet stays below 150 and the backdrop above 215.
int BlendedPixels(const Image& image)
{
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float l = Luminance(image.At(x, y));
            count += l > 150.0f && l < 215.0f;
        }
    return count;
}

// The subject's own pixels, the blended ones counting for as much as they hold of it.
double Coverage(const Image& image)
{
    const float inside = Luminance(image.At(image.width / 2, image.height / 2));
    const float outside = Luminance(image.At(2, image.height / 2));
    double sum = 0.0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            sum += std::clamp((outside - Luminance(image.At(x, y))) / (outside - inside), 0.0f, 1.0f);
    return sum;
}

// How often the colour changes from one pixel to the next down a column of plain backdrop.
int ChangesDownTheLeftColumn(const Image& image)
{
    int changes = 0;
    for (int y = 1; y < image.height; ++y)
        changes += Luminance(image.At(2, y)) != Luminance(image.At(2, y - 1));
    return changes;
}

// Smoothed outlines (the software rasteriser's way) and multisampling (a GPU's, resolved into the
// window before the UI) both blend the outline; the piece inside it reads the same as unsmoothed.
TEST(EdgesE2E, SmoothedEdgesBlendThePieceIntoTheBackdrop)
{
    const Image hard = Photograph(eAntiAliasing::None, "hard");
    ASSERT_EQ(hard.width, WIDTH);
    const int hardBlend = BlendedPixels(hard);
    for (const eAntiAliasing mode : {eAntiAliasing::Edges, eAntiAliasing::Multisample}) {
        SCOPED_TRACE(mode == eAntiAliasing::Edges ? "smoothed outlines" : "multisampling");
        const Image smooth = Photograph(mode, "smooth");
        ASSERT_EQ(smooth.width, WIDTH);
        const int smoothBlend = BlendedPixels(smooth);
        // The outline is some 700 pixels long; smoothed, a good share of it is a mid-way blend,
        // hard next to none.
        EXPECT_GT(smoothBlend, 200) << "hard " << hardBlend;
        EXPECT_GT(smoothBlend, hardBlend * 4 + 50) << "hard " << hardBlend;
        const uint8_t* a = hard.At(WIDTH / 2, HEIGHT / 2);
        const uint8_t* b = smooth.At(WIDTH / 2, HEIGHT / 2);
        EXPECT_LE(ColorDistance(a, b[0], b[1], b[2]), 3);
    }
}

// The rounded square a tile's mesh names, as a plain polygon of many points: what the tile must
// look like, drawn by no cutting of the renderer's.
std::shared_ptr<Mesh> ExactTileShape(const Mesh& tile)
{
    constexpr int STEPS = 32;
    const float half = tile.roundedFace.x, radius = tile.roundedFace.y, straight = half - radius;
    float top = -1e9f;
    for (const Vertex& v : tile.vertices)
        top = std::max(top, v.position.y);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "exact_tile";
    const float signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= STEPS; ++s) {
            const float a = (static_cast<float>(c) + static_cast<float>(s) / STEPS) * PI * 0.5f;
            const Vec3 p(signs[c][0] * straight + std::cos(a) * radius, top,
                         signs[c][1] * straight + std::sin(a) * radius);
            mesh->vertices.push_back({p, Vec3(0, 1, 0), Vec2(0.0f)});
        }
    for (uint32_t i = 1; i + 1 < mesh->vertices.size(); ++i)
        mesh->indices.insert(mesh->indices.end(), {0, i + 1, i});
    return mesh;
}

// A tile is cut out of its own slightly larger mesh where it is drawn: smoothed, its edge blends
// into the backdrop as a piece's does, and hard or smoothed it covers what its rounded square does.
TEST(EdgesE2E, ATileIsCutToItsRoundedSquareWithASmoothEdge)
{
    const std::shared_ptr<Mesh> tile = Art::BoardTileMesh();
    ASSERT_GT(tile->roundedFace.x, 0.0f);
    const double exactArea = Coverage(Photograph(eAntiAliasing::None, "tile_exact", ExactTileShape(*tile)));
    // The tile fills about a third of the picture.
    EXPECT_GT(exactArea, WIDTH * HEIGHT * 0.2);
    EXPECT_LT(exactArea, WIDTH * HEIGHT * 0.5);
    const Image hard = Photograph(eAntiAliasing::None, "tile_hard", tile);
    ASSERT_EQ(hard.width, WIDTH);
    const int hardBlend = BlendedPixels(hard);
    // Its edge is some 800 pixels long: it may move by a fifth of a pixel, not by the mesh's margin
    // (about two pixels) or half of it.
    EXPECT_NEAR(Coverage(hard), exactArea, 150.0);
    for (const eAntiAliasing mode : {eAntiAliasing::Edges, eAntiAliasing::Multisample}) {
        SCOPED_TRACE(mode == eAntiAliasing::Edges ? "smoothed outlines" : "multisampling");
        const Image smooth = Photograph(mode, "tile_smooth", tile);
        ASSERT_EQ(smooth.width, WIDTH);
        EXPECT_GT(BlendedPixels(smooth), 200) << "hard " << hardBlend;
        EXPECT_GT(BlendedPixels(smooth), hardBlend * 4 + 50) << "hard " << hardBlend;
        EXPECT_NEAR(Coverage(smooth), exactArea, 150.0);
    }
}

TEST(EdgesE2E, TheBackdropGradientIsDitheredNotBanded)
{
    const Image image = Photograph(eAntiAliasing::Auto, "backdrop");
    ASSERT_EQ(image.height, HEIGHT);
    // Undithered, the gentle gradient changes level a handful of times from top to bottom.
    EXPECT_GT(ChangesDownTheLeftColumn(image), HEIGHT / 4);
}

} // namespace
