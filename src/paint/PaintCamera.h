#pragma once
// Decides when the canvas counts as painted. The camera on this object sees only the white shape
// to be painted and the paint on it, in a 64 x 64 target; while painting is on, every rendered
// frame is copied into a small RGB image, and on request the pixels still exactly white are
// counted. The first image of the first painting gives the reference count.
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

#include <cstdint>
#include <vector>

class Camera;
struct RenderTexture;

class PaintCamera final : public UniqueBehaviour<PaintCamera> {
public:
    static constexpr int SIZE = 64;

    // Coverage is reached when fewer white pixels than this remain.
    int REMAIN_PIXELS_THRESHOLD = 30;
    Event<> OnEndPixelsEvent;

    void StartPaint();
    void StopPaint();
    void CalculatePixels();
    // Percent of the reference white area still white; 0 when the reference holds no white at all.
    float Progress() const;
    int PixelsRemain() const { return m_pixelsRemain; }
    int WhitePixelsMax() const { return m_whitePixelsMax; }
    bool ArePixelsReady() const { return m_ArePixelsReady; }
    bool IsStarted() const { return m_started; }
    bool IsComplete() const { return m_complete; }
    // The last image read back, RGB, bottom row first.
    const std::vector<uint8_t>& Image() const { return m_tex; }

    // Takes one rendered image in (what the post-render hook does with the camera's target).
    void TakeImage(const RenderTexture& source);
    static int CountWhite(const std::vector<uint8_t>& rgb);

    void Start() override;
    void LateUpdate() override;
    void OnPostRender() override;

private:
    void CreateTexture();
    void CalculateMaxPixels();

    int m_pixelsRemain = 0;
    std::vector<uint8_t> m_tex;
    Ref<Camera> m_cam;
    bool m_complete = false;
    bool m_started = false;
    bool m_ArePixelsReady = false;
    int m_whitePixelsMax = 0;
    uint32_t m_readVersion = 0; // of the target, when it was last taken in
};
