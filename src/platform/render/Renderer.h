#pragma once
// Draws a scene with GLES 3.0: every enabled camera in depth order (backdrops, lit meshes, contact
// shades, then sprites, labels and particles sorted by sorting layer and order, with sprite masks
// through the stencil), off-screen targets read back for OnPostRender, and the screen-space UI.
// The desktop and web backends share it; it never changes the scene.
#include "platform/engine/Math.h"

#include <memory>
#include <string>

class Scene;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GLES 3 context. fontFile: a TrueType file the backend found.
    // False with a one-line reason in error.
    bool Init(const std::string& fontFile, std::string& error);
    // Draws every camera, calls OnPostRender on each camera's object, then the UI; leaves the
    // picture in the default framebuffer (fbWidth x fbHeight pixels).
    void RenderScene(Scene& scene, int fbWidth, int fbHeight);
    // Draw calls of the last frame, for benchmarks and tests.
    int DrawCalls() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
