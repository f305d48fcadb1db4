/*
 * Hands PaintCamera prepared images and checks how it turns the white pixels left into a
 * percentage and an end event. StartPaint opens measuring, TakeImage supplies an image, and
 * CalculatePixels compares the latest one with a reference kept from the first image taken while
 * measuring. The ends counter records how often the event was raised. The last test lets the
 * camera and the software renderer produce the images instead.
 */
#include "paint/PaintCamera.h"
#include "ServiceFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"

namespace {

class PaintCameraTest : public ServiceTest {
protected:
    PaintCameraTest()
    {
        GameObject* go = scene.CreateObject("coverage");
        go->AddComponent<Camera>();
        coverage = go->AddComponent<PaintCamera>();
        coverage->OnEndPixelsEvent.Add([this] { ++ends; });
        backend.Step(); // Start
    }
    // A 64 x 64 read-back in which the first `white` pixels are exact white and the rest the colour.
    static RenderTexture Image(int white, std::array<uint8_t, 3> rest = {200, 40, 90})
    {
        RenderTexture t;
        t.width = t.height = PaintCamera::SIZE;
        // Four bytes a pixel, so 64 x 64 needs 16384 bytes; the loop below fills them row after
        // row as red, green, blue and alpha.
        t.pixels.resize(static_cast<size_t>(t.width) * t.height * 4);
        for (int i = 0; i < t.width * t.height; ++i) {
            uint8_t* p = &t.pixels[static_cast<size_t>(i) * 4];
            const bool isWhite = i < white;
            p[0] = isWhite ? 255 : rest[0];
            p[1] = isWhite ? 255 : rest[1];
            p[2] = isWhite ? 255 : rest[2];
            p[3] = 255;
        }
        return t;
    }
    PaintCamera* coverage = nullptr;
    int ends = 0;
};

TEST_F(PaintCameraTest, TheFirstImageIsTheReferenceAndOnlyExactWhiteCounts)
{
    coverage->CalculatePixels(); // before any image: nothing is counted
    EXPECT_FALSE(coverage->ArePixelsReady());
    EXPECT_EQ(ends, 0);
    coverage->TakeImage(Image(4096)); // not measuring: ignored
    EXPECT_FALSE(coverage->ArePixelsReady());

    coverage->StartPaint();
    coverage->TakeImage(Image(4096));
    EXPECT_EQ(coverage->WhitePixelsMax(), 4096);
    // Nearly white is painted: (255, 255, 254) and (254, 255, 255) do not count.
    coverage->TakeImage(Image(1000, {255, 255, 254}));
    coverage->CalculatePixels();
    EXPECT_EQ(coverage->PixelsRemain(), 1000);
    coverage->TakeImage(Image(1000, {254, 255, 255}));
    coverage->CalculatePixels();
    EXPECT_EQ(coverage->PixelsRemain(), 1000);
    // 1000 of 4096 is about 24.4 percent still white, so progress falls as painting advances.
    EXPECT_FLOAT_EQ(coverage->Progress(), 1000.0f / 4096.0f * 100.0f);
}

TEST_F(PaintCameraTest, CoverageEndsBelowThirtyOncePerPaintingAndTheReferenceStays)
{
    coverage->StartPaint();
    coverage->TakeImage(Image(1000));
    // Pairs of white pixels left and events raised so far. The limit is a pixel count, not a
    // percentage: 250 of 1000 is 25 percent and does not end the painting. 30 is still too many,
    // 29 ends it, and lower counts raise no second event.
    const int cases[][2] = {{250, 0}, {30, 0}, {29, 1}, {10, 1}, {0, 1}};
    for (const auto& c : cases) {
        coverage->TakeImage(Image(c[0]));
        coverage->CalculatePixels();
        EXPECT_EQ(ends, c[1]) << c[0] << " white left";
        if (c[0] == 250) {
            EXPECT_FLOAT_EQ(coverage->Progress(), 25.0f);
        }
    }
    coverage->StopPaint();
    // The next painting measures against the first one's reference, whatever its first image holds.
    coverage->StartPaint();
    coverage->TakeImage(Image(3000));
    EXPECT_EQ(coverage->WhitePixelsMax(), 1000);
    coverage->CalculatePixels();
    // Progress is not capped at 100: 3000 white pixels against the kept reference of 1000 give
    // 300.
    EXPECT_FLOAT_EQ(coverage->Progress(), 300.0f);
    coverage->TakeImage(Image(29));
    coverage->CalculatePixels();
    EXPECT_EQ(ends, 2); // armed again by StartPaint
}

TEST_F(PaintCameraTest, AReferenceWithoutWhiteEndsThePaintingAtOnce)
{
    coverage->StartPaint();
    // A reference of zero cannot be divided by, so progress has to be a plain 0. The event comes
    // from TakeImage itself, and the CalculatePixels call below must not raise it again.
    coverage->TakeImage(Image(0));
    EXPECT_EQ(coverage->WhitePixelsMax(), 0);
    EXPECT_EQ(ends, 1); // no painting step needed
    EXPECT_FLOAT_EQ(coverage->Progress(), 0.0f);
    coverage->CalculatePixels();
    EXPECT_EQ(ends, 1);
}

TEST_F(PaintCameraTest, TheCameraDrawsAndIsReadBackOnlyWhileMeasuring)
{
    Camera* cam = coverage->gameObject()->GetComponent<Camera>();
    // The target has the measured size and the background is white, so a frame that draws nothing
    // else reads back as 64 x 64 = 4096 white pixels.
    cam->targetTexture = std::make_shared<RenderTexture>();
    cam->targetTexture->width = cam->targetTexture->height = PaintCamera::SIZE;
    cam->backgroundColor = Rgba::White();
    coverage->StopPaint();
    backend.Step();
    // Stopping disables the camera component, which is why the frame passes without a fill.
    EXPECT_FALSE(cam->enabled());
    EXPECT_EQ(backend.Software().Fills(), 0);
    coverage->StartPaint();
    backend.Step(3);
    EXPECT_EQ(backend.Software().Fills(), 3);
    EXPECT_EQ(coverage->WhitePixelsMax(), 4096); // the white background, read in software
    coverage->StopPaint();
    backend.Step(2);
    // Still the three fills from the measured frames; the two frames after the stop added none.
    EXPECT_EQ(backend.Software().Fills(), 3);
}

} // namespace
