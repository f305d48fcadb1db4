#pragma once
// Development aid: releasing the space key saves what the main camera sees to "screenshot.png" in
// the working directory, replacing the last one.
#include "platform/engine/GameObject.h"

#include <cstdint>
#include <memory>
#include <vector>

struct RenderTexture;

class CustomScreenCapture final : public UniqueBehaviour<CustomScreenCapture> {
public:
    static constexpr const char* FILE_NAME = "screenshot.png";

    struct Image {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba; // rows bottom to top
    };

    // Starts a capture: the main camera draws this frame into an off-screen target, and the file
    // is written once the frame has been drawn. False when there is no main camera.
    bool SaveScreenshotToFile();
    // The last image captured (empty before the first).
    const Image& Screenshot() const { return m_last; }

    void Update() override;

private:
    Routine Capture(std::shared_ptr<RenderTexture> target);

    Image m_last;
    bool m_capturing = false;
};
