// The renderer photographed through the real desktop backend (SDL offscreen video, llvmpipe):
// a known scene, captured, and checked pixel by pixel where the answer is known.
#include "ImageFile.h"
#include "Showcase.h"

#include "content/Art.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace {

// Runs the showcase scene once for the whole suite, four frames with a fixed time step, and saves
// frame 4 as a picture that the tests then measure. While the scene is being built, the set-up
// also projects the world points of interest to screen positions, because the camera is at hand
// there. The static members carry the picture, those positions and the probe's records to the
// tests. Set-up asserts nothing itself, so each test checks s_loaded before it touches a pixel.
// The tests only read this shared state and can run in any order.
class RendererE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The last argument 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The process id keeps test processes running side by side out of each other's folder.
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("ts_render_e2e_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        s_path = (dir / "showcase.png").string();
        DesktopOptions options;
        // The capture below names frame 4, so the run must last at least that long; the probe test
        // also counts on exactly 4 frames.
        options.frames = 4;
        options.fixedDeltaTime = 1.0f / 60.0f;
        options.captures = {{4, s_path}};
        if (const char* keep = std::getenv("TS_SHOWCASE_PNG"))
            options.captures.push_back({4, keep});
        s_exitCode = RunDesktopGame(
            options,
            [](Scene& scene) {
                BuildShowcase(scene, s_probe);
                // Projections are taken now: the showcase camera never moves.
                Camera* cam = Camera::Main();
                for (int row = 0; row < 4; ++row)
                    for (int col = 0; col < 4; ++col) {
                        // Pieces are stacked 0.2 apart from the board up, so a stack of 3 has its
                        // top at 0.6.
                        const float top = 0.2f * static_cast<float>(ShowcaseStackHeight(col, row));
                        s_tops[row * 4 + col] = cam->WorldToScreenPoint(ShowcaseSquare(col, row, top));
                        // Off the number: the label's rectangle reaches 0.25 from the centre along
                        // z, and this point lies 0.3 out, so it shows the piece's own colour.
                        s_corners[row * 4 + col] =
                            cam->WorldToScreenPoint(ShowcaseSquare(col, row, top) + Vec3(-0.32f, 0.0f, -0.3f));
                    }
                const Vec3 maskCentre = ShowcaseSquare(3, 3, 0.45f);
                s_maskCentre = cam->WorldToScreenPoint(maskCentre);
                // 0.3 units across the sprite: inside the red square, outside its 0.3-wide mask.
                s_maskOutside = cam->WorldToScreenPoint(maskCentre + Vec3(0.28f, 0, 0));
                // Squares are 1 unit apart, so 0.56 from the centre is just beyond the glow's own
                // square.
                s_glowEdge = cam->WorldToScreenPoint(ShowcaseSquare(2, 3, 0.0f) + Vec3(0.0f, 0.0f, 0.56f));
                s_screenWidth = Screen::width();
                s_screenHeight = Screen::height();
            },
            [] {});
        s_loaded = s_image.Load(s_path);
    }
    // The picture is read by then: its folder goes, so runs leave nothing behind.
    static void TearDownTestSuite()
    {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // tear-down.
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(s_path).parent_path(), ec);
    }

    static inline std::string s_path;
    static inline int s_exitCode = -1;
    static inline bool s_loaded = false;
    static inline Image s_image;
    static inline ShowcaseProbe s_probe;
    // Indexed by row * 4 + col. Entries 0 to 13 are the numbered stacks; 14 and 15 are the glow
    // and mask squares, which have none.
    static inline std::array<Vec3, 16> s_tops{}, s_corners{};
    static inline Vec3 s_maskCentre{}, s_maskOutside{}, s_glowEdge{};
    static inline int s_screenWidth = 0, s_screenHeight = 0;
};

// Rec. 709 weights: green counts most and blue least, and white gives 1.
float Luma(Rgba c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

TEST_F(RendererE2E, RunsAndCaptures)
{
    ASSERT_EQ(s_exitCode, 0);
    ASSERT_TRUE(s_loaded) << s_path;
    EXPECT_EQ(s_image.width, s_screenWidth);
    EXPECT_EQ(s_image.height, s_screenHeight);
}

TEST_F(RendererE2E, BackdropFillsTheEmptyScreen)
{
    ASSERT_TRUE(s_loaded);
    // The camera clears to magenta; the backdrop must cover all of it, corners included.
    const Rgba want = Art::BackdropColor();
    // Six points, each 2 pixels in from the top or bottom edge, at the left, middle and right,
    // clear of the board in the centre.
    for (int x : {2, s_image.width / 2, s_image.width - 3})
        for (int y : {2, s_image.height - 3}) {
            const uint8_t* p = s_image.At(x, y);
            EXPECT_LT(ColorDistance(p, int(want.r * 255), int(want.g * 255), int(want.b * 255)), 48)
                << "at " << x << "," << y << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
        }
}

TEST_F(RendererE2E, EveryStackWearsItsOwnNumberColour)
{
    ASSERT_TRUE(s_loaded);
    // Lighting shifts the colours, so no exact match is asked for. Each stack's pixel is compared
    // with all 14 number colours, and the nearest must be its own: index 3 must come out as the
    // colour of 8.
    for (int index = 0; index < 14; ++index) {
        const Rgba seen = s_image.ColorAt(s_corners[static_cast<size_t>(index)]);
        int best = -1;
        float bestDistance = std::numeric_limits<float>::max();
        for (int other = 0; other < 14; ++other) {
            const float d = LitDistance(seen, Art::NumberColor(1 << other));
            if (d < bestDistance) {
                bestDistance = d;
                best = other;
            }
        }
        EXPECT_EQ(best, index) << "stack of " << (1 << index) << " looks like " << (1 << best);
    }
}

TEST_F(RendererE2E, NeighbouringNumbersDifferInLightnessOnScreen)
{
    ASSERT_TRUE(s_loaded);
    // Stops at index 12, which compares 4096 with 8192, the last pair. Lightness must differ as
    // well as hue, so neighbours stay distinct without colour vision.
    for (int index = 0; index + 1 < 14; ++index) {
        const float a = Luma(s_image.ColorAt(s_corners[static_cast<size_t>(index)]));
        const float b = Luma(s_image.ColorAt(s_corners[static_cast<size_t>(index) + 1]));
        EXPECT_GT(std::fabs(a - b), 0.12f) << (1 << index) << " and " << (1 << (index + 1));
    }
}

TEST_F(RendererE2E, NumberLabelsAreDrawnOnTopOfTheirStacks)
{
    ASSERT_TRUE(s_loaded);
    for (int index = 0; index < 14; ++index) {
        const Rgba ink = Art::NumberTextColor(1 << index);
        const Vec3 centre = s_tops[static_cast<size_t>(index)];
        int inked = 0;
        // A window of 29 by 13 pixels round the stack's projected top. Glyph strokes may miss the
        // exact centre, so ink is counted over the window and more than 8 matching pixels are
        // enough.
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -14; dx <= 14; ++dx) {
                const uint8_t* p = s_image.AtClamped(centre + Vec3(dx, dy, 0));
                if (ColorDistance(p, int(ink.r * 255), int(ink.g * 255), int(ink.b * 255)) < 90)
                    ++inked;
            }
        EXPECT_GT(inked, 8) << "no label ink on the stack of " << (1 << index);
    }
}

TEST_F(RendererE2E, SpriteMaskShowsTheSpriteOnlyInsideTheMask)
{
    ASSERT_TRUE(s_loaded);
    const uint8_t* inside = s_image.AtClamped(s_maskCentre);
    const uint8_t* outside = s_image.AtClamped(s_maskOutside);
    // The sprite's tint in bytes: 0.9 * 255 is about 230 and 0.1 * 255 about 26. The green
    // sprite's 26, 204, 51 below comes from 0.1, 0.8, 0.2 in the same way.
    EXPECT_LT(ColorDistance(inside, 230, 26, 26), 90)
        << int(inside[0]) << "," << int(inside[1]) << "," << int(inside[2]);
    EXPECT_GT(ColorDistance(outside, 230, 26, 26), 200) << int(outside[0]) << "," << int(outside[1]);
    // The green sprite outside the mask's range is drawn nowhere.
    for (const uint8_t* p : {inside, outside})
        EXPECT_GT(ColorDistance(p, 26, 204, 51), 200) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
}

TEST_F(RendererE2E, GlowTintsTheBoardAroundItsSquare)
{
    ASSERT_TRUE(s_loaded);
    const uint8_t* p = s_image.AtClamped(s_glowEdge);
    // Compares channels instead of a fixed colour, as the glow blends with whatever lies under it;
    // green must lead both red and blue by more than 40.
    EXPECT_GT(p[1], p[0] + 40) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    EXPECT_GT(p[1], p[2] + 40);
}

TEST_F(RendererE2E, OffscreenCameraIsReadBackBeforeItsPostRenderHook)
{
    ASSERT_TRUE(s_loaded);
    // One call for each of the 4 frames.
    EXPECT_EQ(s_probe.postRenderCalls, 4);
    ASSERT_EQ(s_probe.target->pixels.size(), 16u * 16u * 4u);
    // The camera looks straight at the masked red square.
    EXPECT_GT(s_probe.firstPixelRed, 150);
    // Row 8, column 8 of the 16 x 16 target, at byte 544. This camera clears to blue, so low blue
    // with high red means the sprite was drawn there. The texture can still be read after the run
    // because BuildShowcase keeps it in a static.
    const uint8_t* centre = &s_probe.target->pixels[(8 * 16 + 8) * 4];
    EXPECT_GT(centre[0], 150);
    EXPECT_LT(centre[2], 90);
}

TEST_F(RendererE2E, UiFillAndTextAreDrawnOverTheScene)
{
    ASSERT_TRUE(s_loaded);
    // The bar spans 10%..90% of the width, its top 120 reference pixels below the screen's top.
    const float scale = std::sqrt((s_image.width / 1080.0f) * (s_image.height / 1920.0f));
    // The bar is 60 high, so its middle is 30 below its top. Rows count from the bottom of the
    // picture: at 540 x 960 the scale is 0.5 and y is 960 - 75 = 885.
    const int y = s_image.height - static_cast<int>((120.0f + 30.0f) * scale);
    // The meter is half full over 10%..90% of the width, so the fill ends at 50%: 30% lies in the
    // fill and 70% in the bare bar.
    const uint8_t* filled = s_image.At(static_cast<int>(s_image.width * 0.3f), y);
    const uint8_t* empty = s_image.At(static_cast<int>(s_image.width * 0.7f), y);
    EXPECT_LT(ColorDistance(filled, 89, 191, 115), 30)
        << int(filled[0]) << "," << int(filled[1]) << "," << int(filled[2]);
    EXPECT_LT(ColorDistance(empty, 204, 214, 235), 30) << int(empty[0]) << "," << int(empty[1]) << "," << int(empty[2]);
    int ink = 0;
    // The caption's box starts 20 below the top and is 80 high, which puts its middle at 60. The
    // whole width is scanned, so the text's horizontal alignment does not matter.
    const int captionY = s_image.height - static_cast<int>(60.0f * scale);
    for (int x = 0; x < s_image.width; ++x)
        for (int dy = -8; dy <= 8; ++dy)
            if (ColorDistance(s_image.At(x, captionY + dy), 46, 48, 71) < 60)
                ++ink;
    EXPECT_GT(ink, 40) << "no caption text";
}

} // namespace
