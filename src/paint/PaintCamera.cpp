#include "paint/PaintCamera.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"

#include <algorithm>

void PaintCamera::Start()
{
    m_cam = gameObject()->GetComponent<Camera>();
    CreateTexture();
}

void PaintCamera::CreateTexture() { m_tex.assign(static_cast<size_t>(SIZE) * SIZE * 3, 0); }

void PaintCamera::StartPaint()
{
    m_complete = false;
    m_started = true;
    // The camera draws only while it measures: the rest of the time nobody looks at it.
    if (!m_cam)
        m_cam = gameObject()->GetComponent<Camera>();
    if (Camera* cam = m_cam.Get()) {
        cam->SetEnabled(true);
        cam->RequestReadBack();
    }
}

void PaintCamera::StopPaint()
{
    m_started = false;
    if (Camera* cam = m_cam.Get())
        cam->SetEnabled(false);
}

float PaintCamera::Progress() const
{
    if (m_whitePixelsMax <= 0)
        return 0.0f;
    return static_cast<float>(m_pixelsRemain) / static_cast<float>(m_whitePixelsMax) * 100.0f;
}

int PaintCamera::CountWhite(const std::vector<uint8_t>& rgb)
{
    int white = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        white += (rgb[i] == 255 && rgb[i + 1] == 255 && rgb[i + 2] == 255) ? 1 : 0;
    return white;
}

void PaintCamera::LateUpdate()
{
    // Reading a target back costs a wait on the GPU; only a measuring frame asks for it.
    if (m_started)
        if (Camera* cam = m_cam.Get())
            cam->RequestReadBack();
}

void PaintCamera::OnPostRender()
{
    if (!m_started)
        return;
    const Camera* cam = m_cam.Get();
    const RenderTexture* target = cam ? cam->targetTexture.get() : nullptr;
    // Only a frame that really read the target back brings a new image.
    if (!target || target->asset.version == m_readVersion)
        return;
    m_readVersion = target->asset.version;
    TakeImage(*target);
}

void PaintCamera::TakeImage(const RenderTexture& source)
{
    if (!m_started)
        return;
    if (m_tex.empty())
        CreateTexture();
    // The rectangle from (0, 0) with the source's size, clipped to the image: a target of another
    // size leaves the rest of the image as it was.
    const int w = std::min(source.width, SIZE), h = std::min(source.height, SIZE);
    if (source.pixels.size() < static_cast<size_t>(source.width) * static_cast<size_t>(source.height) * 4)
        return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* s = &source.pixels[(static_cast<size_t>(y) * static_cast<size_t>(source.width) + x) * 4];
            uint8_t* d = &m_tex[(static_cast<size_t>(y) * SIZE + x) * 3];
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    if (!m_ArePixelsReady) {
        CalculateMaxPixels();
        m_ArePixelsReady = true;
    }
    // A reference without a single white pixel can never be measured: the painting is over at once.
    if (m_whitePixelsMax == 0 && !m_complete)
        CalculatePixels();
}

void PaintCamera::CalculateMaxPixels()
{
    if (m_tex.empty())
        CreateTexture();
    m_whitePixelsMax = CountWhite(m_tex);
}

void PaintCamera::CalculatePixels()
{
    if (!m_ArePixelsReady)
        return;
    if (m_tex.empty())
        CreateTexture();
    m_pixelsRemain = CountWhite(m_tex);
    if (!m_complete && m_pixelsRemain < REMAIN_PIXELS_THRESHOLD) {
        m_complete = true;
        OnEndPixelsEvent.Raise();
    }
}
