#pragma once
// How far the game may run ahead of the rasteriser: one frame. While the driver draws the frame
// just sent, the game already works out the next; it waits only when it would get two ahead. A
// software rasteriser otherwise lets the game queue frame after frame, holding each one's
// buffers, and memory climbs.
#include "platform/render/Gl.h"

class FramePacer {
public:
    FramePacer() = default;
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;
    // Needs the context the frames went to still current: call Finish first where it may not be.
    ~FramePacer() { Finish(); }

    // After each frame's swap.
    void FrameSent();
    // Waits until every frame sent has been drawn.
    void Finish();

private:
    GLsync m_pending = nullptr;
};
