/*
 * A capture spans the frame: the request points the main camera at an off-screen target, and a
 * routine waits for the frame's end, detaches the target, keeps the pixels as the last image and
 * writes them out as PNG.
 */
#include "ui/CustomScreenCapture.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/PngImage.h"

#include <fstream>

void CustomScreenCapture::Update()
{
    if (Input::GetKeyUp(eKey::Space))
        SaveScreenshotToFile();
}

bool CustomScreenCapture::SaveScreenshotToFile()
{
    // A request made while one is pending joins it, so the camera's target is not replaced
    // halfway.
    if (m_capturing)
        return true;
    Camera* cam = Camera::Main();
    if (!cam)
        return false;
    auto target = std::make_shared<RenderTexture>();
    target->width = cam->pixelWidth();
    target->height = cam->pixelHeight();
    cam->targetTexture = target;
    m_capturing = true;
    StartRoutine(Capture(std::move(target)));
    return true;
}

Routine CustomScreenCapture::Capture(std::shared_ptr<RenderTexture> target)
{
    // The camera draws into the target with the rest of this frame and is read back after.
    co_await EndOfFrame();
    m_capturing = false;
    // The main camera or its target may have changed during the wait; only the target set by this
    // capture is removed.
    if (Camera* cam = Camera::Main(); cam && cam->targetTexture == target)
        cam->targetTexture.reset();
    // Four bytes per pixel: 1920 x 1080 needs 8,294,400. Widening before multiplying keeps the
    // product out of int range limits.
    const size_t expected = static_cast<size_t>(target->width) * static_cast<size_t>(target->height) * 4;
    if (target->pixels.size() != expected || expected == 0) {
        Log::Warning("SCREENSHOT: nothing was drawn to capture");
        co_return;
    }
    // Stored before the file is written, so the image stays available even if writing fails.
    m_last = {target->width, target->height, std::move(target->pixels)};
    const std::vector<uint8_t> png = PngImage::Encode(m_last.width, m_last.height, m_last.rgba);
    std::ofstream out(FILE_NAME, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Flushing first lets the check below see errors from data still buffered.
    out.flush();
    if (!out)
        Log::Warning(std::string("SCREENSHOT: cannot write ") + FILE_NAME);
    else
        Log::Info(std::string("SCREENSHOT: saved ") + FILE_NAME);
}
